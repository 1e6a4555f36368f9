/*
 * Plays the records in order on a single HostSession, so driver state and video memory carry over
 * from call to call. Adapter records change the emulated BIOS, Dump records copy video memory, and
 * Load and Call records each add one RecordResult. Bus counts come from the difference between a
 * snapshot taken before the record and the counters after it. The layout of results and dumps is
 * the one FirstDifference indexes, so the two must change together.
 */
#include "tests/dos/native_replay.hpp"

#include <stdexcept>

#include "entries/entry_table.hpp"
#include "host/session/entry_data_forms.hpp"
#include "host/script/script_parser.hpp"
#include "host/session/call_data.hpp"
#include "host/session/host_error.hpp"
#include "host/session/host_session.hpp"

namespace vegadrv::dos {

namespace {

// Port accesses by port, which the adapter's counters keep by register.
struct PortCounts final : machine::BusTraceSink {
    // Slots in port order: the sequencer's index and data ports, then the graphics controller's.
    uint32_t byPort[4] = {};
    void record(const machine::BusOp& op) override {
        if (op.kind != machine::BusOpKind::PortWrite && op.kind != machine::BusOpKind::PortRead) return;
        switch (op.address) {
            case 0x3C4: ++byPort[0]; break;
            case 0x3C5: ++byPort[1]; break;
            case 0x3CE: ++byPort[2]; break;
            case 0x3CF: ++byPort[3]; break;
            default: break;
        }
    }
};

// Subtracts in 64 bits and then narrows, so running totals may pass 32 bits as long as one call's
// share does not.
uint32_t Delta(uint64_t after, uint64_t before) { return static_cast<uint32_t>(after - before); }

// FirstDifference compares slot by slot, so this order must match the DOS host's and kCountNames:
// all ports, the four single ports, bank writes, window reads, window writes.
void FillCounts(RecordResult& r, const machine::BusCounters& before, const machine::BusCounters& after,
                const PortCounts& ports) {
    r.counts[0] = Delta(after.portAccesses, before.portAccesses);
    for (int i = 0; i < 4; ++i) r.counts[1 + i] = ports.byPort[i];
    r.counts[5] = Delta(after.bankWrites, before.bankWrites);
    r.counts[6] = Delta(after.windowReads, before.windowReads);
    r.counts[7] = Delta(after.windowWrites, before.windowWrites);
}

// The offset wraps within 16 bits before the segment is added, as in real mode: 1000:FFFF plus 1
// reads linear 0x10000, not 0x20000.
uint8_t ReadLinear(machine::Machine& m, FarPtr p, uint16_t plus) {
    return m.memory.read((uint32_t{p.segment} << 4) + static_cast<uint16_t>(p.offset + plus));
}

}  // namespace

ReplayOutcome ReplayNative(const std::vector<Record>& records) {
    host::HostSession session;
    machine::Machine& m = session.machine();
    PortCounts ports;
    // The adapter keeps a pointer to this local, which is destroyed before the session; both ways
    // out below therefore clear it.
    m.adapter.trace = &ports;
    // The same block is given to PlaceCall for every call, so out values are copied into the
    // result before the next record.
    const FarPtr arena = session.allocate(static_cast<uint16_t>(host::kMaxCallData));
    ReplayOutcome out;
    try {
        for (const Record& r : records) {
            const machine::BusCounters before = m.adapter.counters;
            // Assigned in place, so the adapter's pointer stays valid while the counts return to
            // zero.
            ports = PortCounts{};
            RecordResult res;
            res.kind = r.kind;
            switch (r.kind) {
                // Leaving by continue skips FillCounts and the push, so this record gets no
                // result.
                case RecordKind::Adapter: m.bios.adapterPresent = r.present; continue;
                case RecordKind::Dump: {
                    // Stays empty outside the extended mode, which the comparison takes as "no
                    // image". Otherwise the bytes go in by bank, plane and offset, the order
                    // VideoPlace decodes.
                    std::vector<uint8_t> video;
                    if (m.bios.mode == machine::VideoBios::kExtendedMode) video.reserve(kDumpBytes);
                    for (int bank = 0; bank < 2 && m.bios.mode == machine::VideoBios::kExtendedMode; ++bank)
                        for (int plane = 0; plane < 4; ++plane)
                            for (uint32_t offset = 0; offset < 0x10000; ++offset)
                                video.push_back(m.adapter.planeByte(plane, bank, static_cast<uint16_t>(offset)));
                    out.dumps.push_back(std::move(video));
                    continue;
                }
                case RecordKind::End: continue;
                case RecordKind::Load: {
                    const host::LoadResult l = session.load(r.signature);
                    res.ax = l.residentParagraphs;
                    // These five words are stored low byte first, giving the ten bytes that
                    // LoadDifference reads by offset.
                    const uint16_t block[5] = {l.driverCode, l.entryTablePtr.offset, l.entryTablePtr.segment,
                                               r.signature, l.colors};
                    for (uint16_t w : block) {
                        res.out.push_back(static_cast<uint8_t>(w));
                        res.out.push_back(static_cast<uint8_t>(w >> 8));
                    }
                    break;
                }
                case RecordKind::Call: {
                    const EntrySpec& spec = EntryTable[r.call.slot];
                    const host::PlacedCall placed = host::PlaceCall(session, spec, r.call, arena);
                    const uint32_t result = session.call(r.call.slot, placed.words);
                    // A result of 0x12345678 becomes ax 0x5678 and dx 0x1234; for a far pointer
                    // these are offset and segment.
                    res.ax = static_cast<uint16_t>(result);
                    res.dx = static_cast<uint16_t>(result >> 16);
                    FarPtr lastOut{0, 0};
                    for (int i = 0; i < spec.paramCount; ++i) {
                        if (r.call.args[static_cast<size_t>(i)].kind != host::CallArg::Kind::Out) continue;
                        // After the loop this is the last Out argument, the one the readback step
                        // below relies on.
                        lastOut = placed.pointers[static_cast<size_t>(i)];
                        const int n = host::OutBytes(spec.name, i);
                        for (int k = 0; k < n; ++k) res.out.push_back(ReadLinear(m, lastOut, static_cast<uint16_t>(k)));
                    }
                    // The last Out argument holds a far pointer to the image, offset word first.
                    // FFFF:FFFF means that no image was handed back, and then no bytes are read.
                    if (r.flags & kReadbackFlag) {
                        const FarPtr image{m.readWord(lastOut), m.readWord(lastOut + 2)};
                        res.readback = !(image.offset == 0xFFFF && image.segment == 0xFFFF);
                        if (res.readback)
                            for (size_t k = 0; k < kReadbackBytes; ++k)
                                res.readbackBytes.push_back(ReadLinear(m, image, static_cast<uint16_t>(k)));
                    }
                    break;
                }
            }
            // Reached by Load and Call only. The reads above go straight to main memory, not
            // through a driver call.
            FillCounts(res, before, m.adapter.counters, ports);
            out.results.push_back(std::move(res));
        }
    } catch (const host::HostError& e) {
        m.adapter.trace = nullptr;
        // Results gathered so far are dropped: a replay that stops early gives the caller nothing
        // to compare.
        throw std::runtime_error(std::string("the emulated PC: ") + e.what());
    }
    m.adapter.trace = nullptr;
    // Taken once at the end, so it holds the text of the whole replay.
    out.console = m.console;
    return out;
}

}  // namespace vegadrv::dos
