#pragma once
// The call file that the DOS host (vdhost.asm) replays, made from parsed
// scripts, and the results file it writes back. Both are little-endian.
//
// CALLS.BIN: "VGCALLS1", then records, each a kind byte:
//   0 end
//   1 LoadEntry: u16 host signature
//   2 call: u8 slot, u8 parameter count, u8 flags (1 = readback: after the
//     call, 16 KB from the far pointer that the last out value holds), then
//     per parameter u8 form: 0 word (u16), 1 data (u16 n, n bytes), 2 out
//     (u16 n: bytes the host fills with FFh and reads back)
//   3 adapter: u8 1 present, 0 absent (what the inquiry answers from now on)
//   4 dump: video memory to VIDEO.BIN
//
// RESULTS.BIN, per LoadEntry: u8 1, u16 AX, the 10-byte parameter block;
// per call: u8 2, u16 AX, u16 DX, each out value's bytes, for a readback
// u8 (1 when the pointer was written) and then 16 KB; after either: u16 the
// host registers not kept (bits: EBX ECX ESI EDI EBP DS ES FS GS DF SP) and
// nine u32 counts (ports; 3C4h, 3C5h, 3CEh, 3CFh; bank writes; window
// reads; window writes; accesses the trace could not classify).
//
// VIDEO.BIN, per dump: u8 1 when the display is in the adapter's mode, then
// bank 0 planes 0-3 and bank 1 planes 0-3, 64 KB each; u8 0 alone otherwise.

#include <stdint.h>

#include <string>
#include <vector>

#include "host/script/script.hpp"

namespace vegadrv::dos {

enum class RecordKind : uint8_t { End = 0, Load = 1, Call = 2, Adapter = 3, Dump = 4 };
inline constexpr uint8_t kReadbackFlag = 1;
inline constexpr size_t kReadbackBytes = 0x4000;
inline constexpr size_t kDumpBytes = 8 * 0x10000;
inline constexpr int kCountCount = 9;
inline constexpr const char* kCountNames[kCountCount] = {
    "port accesses", "3C4h accesses", "3C5h accesses", "3CEh accesses", "3CFh accesses",
    "bank-register writes", "window reads", "window writes", "unclassified accesses"};

struct Record {
    RecordKind kind;
    host::SourceLine where;  // the script line (none for an added dump or load)
    uint16_t signature = 0;  // Load
    host::CallStep call{0, {}};  // Call
    uint8_t flags = 0;
    bool present = true;  // Adapter
};

// What the conversion did with a step it could not pass on.
struct Note {
    host::SourceLine where;
    std::string text;
    bool refused;  // the script cannot run on DOS; otherwise only dropped
};

struct CallFile {
    std::vector<Record> records;
    std::vector<Note> notes;
    bool ok() const;
};

// Calls, loads and adapter presence pass on; the print, stats and trace
// directives are dropped (the host writes its own results); @set-pixels
// and @dos-largest are refused, since only the emulated PC can do them. A
// load with the default signature comes first when a call needs one, and a
// dump before every CloseDisplay and at the end.
CallFile MakeCallFile(const std::vector<host::Script>& scripts);

std::vector<uint8_t> EncodeCallFile(const std::vector<Record>& records);

// One record's results, from the DOS host or the emulated PC.
struct RecordResult {
    RecordKind kind = RecordKind::End;
    uint16_t ax = 0, dx = 0;
    std::vector<uint8_t> out;  // Load: the parameter block; Call: the out values
    bool readback = false;
    std::vector<uint8_t> readbackBytes;
    uint16_t faults = 0;
    uint32_t counts[kCountCount] = {};
};

// Reads RESULTS.BIN for these records (only the loads and calls have one);
// throws std::runtime_error when it ends early or does not fit.
std::vector<RecordResult> DecodeResults(const std::vector<Record>& records, const std::vector<uint8_t>& bytes);

// Bytes of out values a call's results hold.
size_t OutBytesOf(const host::CallStep& call);

// "FILE:LINE Name" of a record, for messages.
std::string Describe(const Record& r);

}  // namespace vegadrv::dos
