#include "host/session/x86_target.hpp"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "entries/entry_table.hpp"
#include "foundation/image_layout.hpp"
#include "host/session/host_error.hpp"
#include "host/session/mz_image.hpp"
#include "host/session/running_call.hpp"

namespace vegadrv::host {

namespace {

// Where the 16-bit link records its DriverState: data offset and size, in
// the MZ header after its fixed part.
constexpr size_t kStateOffsetField = 0x1C;
constexpr size_t kStateBytesField = 0x1E;

std::string Hex(uint32_t v, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*X", digits, v);
    return text;
}

uint16_t FileWord(const std::vector<uint8_t>& f, size_t at) {
    return at + 1 < f.size() ? static_cast<uint16_t>(f[at] | f[at + 1] << 8) : 0;
}

// The registers a host calls with: distinct values in everything the callee
// must keep, and the direction flag set on every other call.
machine::X86Registers HostRegisters(const machine::Machine& m, uint64_t call) {
    machine::X86Registers r;
    r.eax = 0xA5A50000;
    r.ebx = 0x1B2B3B4B;
    r.ecx = 0x1C2C3C4C;
    r.edx = 0xD5D50000;
    r.esi = 0x15253545;
    r.edi = 0x1D2D3D4D;
    r.ebp = 0x1A2A3A4A;
    r.esp = 0x57000000;
    r.ds = static_cast<uint16_t>(m.ss + 1);
    r.es = static_cast<uint16_t>(m.ss + 2);
    r.fs = static_cast<uint16_t>(m.ss + 3);
    r.gs = static_cast<uint16_t>(m.ss + 4);
    r.eflags = 0x0002 | (call % 2 ? machine::X86Registers::kDirectionFlag : 0);
    return r;
}

// What did not come back as it went in, or an empty text.
std::string Unkept(const machine::X86Registers& in, const machine::X86Registers& out) {
    std::string bad;
    auto check = [&](const char* name, uint32_t before, uint32_t after, int digits) {
        if (before != after) bad += std::string(bad.empty() ? "" : ", ") + name + " " + Hex(before, digits) + " -> " + Hex(after, digits);
    };
    check("EBX", in.ebx, out.ebx, 8);
    check("ECX", in.ecx, out.ecx, 8);
    check("ESI", in.esi, out.esi, 8);
    check("EDI", in.edi, out.edi, 8);
    check("EBP", in.ebp, out.ebp, 8);
    check("high half of ESP", in.esp >> 16, out.esp >> 16, 4);
    check("DS", in.ds, out.ds, 4);
    check("ES", in.es, out.es, 4);
    check("FS", in.fs, out.fs, 4);
    check("GS", in.gs, out.gs, 4);
    check("SS", in.ss, out.ss, 4);
    check("the direction flag", in.eflags & machine::X86Registers::kDirectionFlag,
          out.eflags & machine::X86Registers::kDirectionFlag, 1);
    return bad;
}

}  // namespace

std::unique_ptr<X86Target> X86Target::FromFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw HostError("cannot read the driver image " + path);
    std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), {});
    if (in.bad()) throw HostError("cannot read the driver image " + path);
    ParseMz(file);  // a bad file is refused before anything runs
    return std::make_unique<X86Target>(std::move(file));
}

FarCallOutcome X86Target::farCall(machine::Machine& m, FarPtr target) {
    // Which entry the host calls: offset 0 is the header's jump to LoadEntry,
    // any other offset one of the table's slots.
    const EntrySpec* entry = nullptr;
    if (target.offset == image::kJumpOffset) {
        entry = &LoadEntrySpec;
    } else {
        for (int k = 0; k < image::kEntryCount && entry == nullptr; ++k)
            if (m.readWord(FarPtr{static_cast<uint16_t>(image::kEntryTableOffset + 2 * k), target.segment}) == target.offset)
                entry = &EntryTable[k];
    }
    if (entry == nullptr) return FarCallOutcome{FarCallOutcome::Status::NoEntry, nullptr, 0};
    // The image's glue does nothing for an unbuilt slot; the host stops as it
    // does on the native core.
    if (entry->thunk == nullptr) return FarCallOutcome{FarCallOutcome::Status::NotBuilt, entry->name, 0};

    machine::X86Registers in = HostRegisters(m, callNumber_++);
    in.ss = m.ss;
    RunningCall& running = TheRunningCall();
    running = RunningCall{entry->name, target.segment, target.offset, callNumber_};
    cpu_->setTimeLimit(seconds_);
    const machine::X86CallResult r = cpu_->farCall(target, in, budget_);
    running.entry = nullptr;
    counts_.add(entry->name, r.instructions);
    if (!r.ok) throw HostError(std::string("x86 CPU, in ") + entry->name + ": " + r.error);
    const std::string unkept = Unkept(in, r.after);
    if (!unkept.empty()) throw HostError(std::string("entry ") + entry->name + " did not keep the host's registers: " + unkept);
    // An entry without a result leaves DX:AX as its code happens to: the host
    // has nothing to read there, so it gets 0, as from the native core.
    const uint32_t result = entry->result == ResultKind::None ? 0 : (r.after.edx & 0xFFFF) << 16 | (r.after.eax & 0xFFFF);
    return FarCallOutcome{FarCallOutcome::Status::Done, entry->name, result};
}

DriverState X86Target::state(machine::Machine& m, const LoadedImage& image) {
    const uint16_t offset = FileWord(file_, kStateOffsetField), bytes = FileWord(file_, kStateBytesField);
    if (bytes != sizeof(DriverState))
        throw HostError("the driver image records a DriverState of " + std::to_string(bytes) + " bytes, this host's has " +
                        std::to_string(sizeof(DriverState)));
    // The description pointer's segment is the data segment, as relocated.
    const uint16_t data = m.readWord(FarPtr{image::kDescriptionPointerOffset + 2, image.codeSegment});
    uint8_t raw[sizeof(DriverState)];
    for (size_t i = 0; i < sizeof raw; ++i) raw[i] = m.memory.read(FarPtr{static_cast<uint16_t>(offset + i), data}.linear());
    DriverState s;
    std::memcpy(static_cast<void*>(&s), raw, sizeof s);
    return s;
}

}  // namespace vegadrv::host
