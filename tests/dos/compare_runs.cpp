/*
 * Walks the records of the call file once and stops at the first mismatch, returning text for the
 * person running the check. FirstDifference keeps three cursors: k for the results of both sides,
 * dumps for the native images and video for the byte position in the DOS video stream. A Load or
 * Call record uses up one result; a Dump record uses up one flag byte and, when that is set,
 * kDumpBytes of image. The cursors stay right only if both sides handled the same records in the
 * same order.
 */
#include "tests/dos/compare_runs.hpp"

#include <cstdio>

#include "entries/entry_table.hpp"
#include "host/session/entry_data_forms.hpp"

namespace vegadrv::dos {

namespace {

// Indexed by the bit number in RecordResult::faults, so the order is fixed by the DOS host and the
// length must match the loop in Registers.
constexpr const char* kRegisterNames[] = {"EBX", "ECX", "ESI", "EDI", "EBP", "DS",
                                          "ES",  "FS",  "GS",  "the direction flag", "SP"};

// Pads with zeros to at least `digits`; a larger value is printed whole, and 32 bits need at most
// eight digits of the buffer.
std::string Hex(uint32_t v, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*X", digits, v);
    return text;
}

// Low byte first, so 34 12 gives 0x1234. The caller must know that both bytes exist.
uint16_t WordAt(const std::vector<uint8_t>& b, size_t at) { return static_cast<uint16_t>(b[at] | b[at + 1] << 8); }

// For example, faults 0x0021 has bits 0 and 5 set and gives "EBX, DS".
std::string Registers(uint16_t faults) {
    std::string names;
    for (int bit = 0; bit < 11; ++bit)
        if (faults >> bit & 1) names += (names.empty() ? "" : ", ") + std::string(kRegisterNames[bit]);
    return names;
}

// The values handed back, field by field; segments are the host's own and
// are not compared.
std::string OutDifference(const host::CallStep& call, const RecordResult& d, const RecordResult& n) {
    // Entries can differ in the form of their result and out fields, so both tables are consulted
    // before anything is compared.
    const EntrySpec& spec = EntryTable[call.slot];
    const host::EntryDataForms* forms = host::DataFormsOf(spec.name);
    // With byteResult just the low byte counts: 0x1201 and 0x3401 both compare as 1.
    if (spec.result == ResultKind::Word) {
        const uint16_t mask = forms && forms->byteResult ? 0xFF : 0xFFFF;
        if ((d.ax & mask) != (n.ax & mask))
            return "result " + std::to_string(d.ax & mask) + " on DOS, " + std::to_string(n.ax & mask) + " emulated";
    } else if (spec.result == ResultKind::Far && d.ax != n.ax) {
        // dx, the segment half of a far result, may differ because each side loads at its own
        // address.
        return "result offset " + Hex(d.ax, 4) + " on DOS, " + Hex(n.ax, 4) + " emulated";
    }
    if (!forms) return {};
    for (int i = 0; i < forms->outCount; ++i) {
        // f.at counts from the start of its own parameter's block, while `out` holds the blocks of
        // the Out arguments end to end. The sizes of earlier Out arguments are added: after one
        // 4-byte block, a field at 2 is found at 6. Arguments of another kind add nothing.
        const host::OutField& f = forms->out[i];
        size_t at = f.at;
        for (int p = 0; p < f.param; ++p)
            if (call.args[static_cast<size_t>(p)].kind == host::CallArg::Kind::Out)
                at += static_cast<size_t>(host::OutBytes(spec.name, p));
        bool same = true;
        switch (f.kind) {
            case host::OutKind::Byte: same = d.out[at] == n.out[at]; break;
            case host::OutKind::Word:
            case host::OutKind::Far: same = WordAt(d.out, at) == WordAt(n.out, at); break;
            case host::OutKind::HexWord: break;  // a segment
        }
        if (!same) return std::string(f.name) + " differs: " + Hex(WordAt(d.out, at), 4) + " on DOS, " +
                          Hex(WordAt(n.out, at), 4) + " emulated";
    }
    if (d.readback != n.readback) return "the readback pointer was written on one side only";
    // Image rows are 128 bytes of eight pixels each: byte 300 is reported as row 2, x 352.
    for (size_t k = 0; k < d.readbackBytes.size() && k < n.readbackBytes.size(); ++k)
        if (d.readbackBytes[k] != n.readbackBytes[k])
            return "readback image byte " + std::to_string(k) + " (row " + std::to_string(k / 128) + ", x " +
                   std::to_string(k % 128 * 8) + "): " + Hex(d.readbackBytes[k], 2) + " on DOS, " +
                   Hex(n.readbackBytes[k], 2) + " emulated";
    return {};
}

// The block is five words long, so byte offset 4, the one left out of the list, is the table's
// segment.
std::string LoadDifference(const RecordResult& d, const RecordResult& n) {
    if (d.ax != n.ax) return "resident paragraphs " + Hex(d.ax, 4) + " on DOS, " + Hex(n.ax, 4) + " emulated";
    // driverCode, the table's offset, the signature, colors; the table's segment aside.
    for (size_t at : {size_t{0}, size_t{2}, size_t{6}, size_t{8}})
        if (WordAt(d.out, at) != WordAt(n.out, at))
            return "parameter block word " + std::to_string(at) + ": " + Hex(WordAt(d.out, at), 4) + " on DOS, " +
                   Hex(WordAt(n.out, at), 4) + " emulated";
    return {};
}

// Turns a dump position into a place on the screen. A dump holds bank 0 and then bank 1, each with
// four planes of 64 KB. Position 0x50080 is bank 1, plane 1, offset 0080, which is row 513, x 0.
// In bank 1 the visible rows 512-767 end at offset 0x8000.
std::string VideoPlace(size_t at) {
    const size_t bank = at / 0x40000, plane = at / 0x10000 % 4, offset = at % 0x10000;
    std::string place = "bank " + std::to_string(bank) + " plane " + std::to_string(plane) + " offset " +
                        Hex(static_cast<uint32_t>(offset), 4);
    if (bank == 0 || offset < 0x8000)
        place += " (row " + std::to_string(bank * 512 + offset / 128) + ", x " + std::to_string(offset % 128 * 8) + ")";
    else
        place += " (off-screen)";
    return place;
}

}  // namespace

std::string FirstDifference(const std::vector<Record>& records, const DosOutcome& dos, const ReplayOutcome& native,
                            CompareScope scope) {
    // Lets k index both lists below.
    if (dos.results.size() != native.results.size()) return "the two sides made different numbers of calls";
    size_t k = 0, dumps = 0, video = 0;
    for (const Record& r : records) {
        if (r.kind == RecordKind::Dump) {
            if (video >= dos.video.size()) return "VIDEO.BIN ends before dump " + std::to_string(dumps + 1);
            // A zero flag has no image after it in the stream; the native side shows the same
            // state as an empty vector.
            const bool graphics = dos.video[video++] != 0;
            const std::vector<uint8_t>& mine = native.dumps[dumps++];
            if (graphics != !mine.empty())
                return "at " + Describe(r) + " the display is in the adapter's mode on one side only (" +
                       (graphics ? "DOS" : "emulated") + ")";
            if (!graphics) continue;
            const size_t base = video;
            // Steps over the whole image even when half of it is compared, so that the next dump's
            // flag is read from the right place.
            video += kDumpBytes;
            if (dos.video.size() < video) return "VIDEO.BIN ends in dump " + std::to_string(dumps);
            // The first half is bank 0 with all its planes.
            const size_t end = scope.wholeScreen ? kDumpBytes : kDumpBytes / 2;
            for (size_t at = 0; at < end; ++at)
                if (dos.video[base + at] != mine[at])
                    return "video memory at " + Describe(r) + ", first at " + VideoPlace(at) + ": " +
                           Hex(dos.video[base + at], 2) + " on DOS, " + Hex(mine[at], 2) + " emulated";
            continue;
        }
        // Adapter and End records leave no result on either side, so k must not move for them.
        if (r.kind != RecordKind::Load && r.kind != RecordKind::Call) continue;
        const RecordResult& d = dos.results[k];
        const RecordResult& n = native.results[k];
        const std::string call = "call " + std::to_string(k + 1) + " (" + Describe(r) + ")";
        ++k;
        if (d.faults) return call + " did not keep the host's " + Registers(d.faults);
        if (scope.counts) {
            // The last slot is tested first, because accesses that were not classified would make
            // the other counts meaningless.
            if (d.counts[kCountCount - 1]) return call + ": the trace met port or window accesses it cannot classify";
            for (int c = 0; c < kCountCount - 1; ++c)
                if (d.counts[c] != n.counts[c])
                    return call + ": " + kCountNames[c] + " " + std::to_string(d.counts[c]) + " on DOS, " +
                           std::to_string(n.counts[c]) + " emulated";
        }
        const std::string what = r.kind == RecordKind::Load ? LoadDifference(d, n) : OutDifference(r.call, d, n);
        if (!what.empty()) return call + ": " + what;
    }
    // The text is kept for the whole run, not per call, so it can be compared only once all
    // records agree.
    if (dos.console != native.console)
        return "what the driver printed differs: \"" + dos.console + "\" on DOS, \"" + native.console + "\" emulated";
    return {};
}

}  // namespace vegadrv::dos
