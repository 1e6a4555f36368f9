/*
 * Carries out a far call on the emulated stack and registers while the routine itself runs
 * natively. FarCall pushes the return address, follows a near jump at the target, maps the final
 * offset to a table row through EntryAtStub, runs that row's thunk and then pops the stack.
 */
#include "host/session/far_call.hpp"

#include "entries/entry_table.hpp"
#include "host/session/native_image.hpp"

namespace vegadrv::host {

namespace {
constexpr uint8_t kNearJump = 0xE9;
constexpr uint8_t kFarReturnPop = 0xCA;
constexpr uint16_t kReturnSegment = 0xF000;  // where the host "called from"
constexpr uint16_t kReturnOffset = 0xFFF0;

// Stubs lie kStubBytes apart, so an offset that falls inside one, or past the last, names no
// entry.
const EntrySpec* EntryAtStub(uint16_t offset, const EntrySpec* entries) {
    if (offset == kLoadEntryStub) return &LoadEntrySpec;
    if (offset < kFirstEntryStub || (offset - kFirstEntryStub) % kStubBytes != 0) return nullptr;
    const int k = (offset - kFirstEntryStub) / kStubBytes;
    return k < image::kEntryCount ? &entries[k] : nullptr;
}
}  // namespace

FarCallOutcome FarCall(machine::Machine& m, Driver& d, uint16_t segment, uint16_t offset, const EntrySpec* entries) {
    m.sp = static_cast<uint16_t>(m.sp - 2);
    m.writeWord(FarPtr{m.sp, m.ss}, kReturnSegment);
    m.sp = static_cast<uint16_t>(m.sp - 2);
    m.writeWord(FarPtr{m.sp, m.ss}, kReturnOffset);
    const uint16_t callerCs = m.cs;
    m.cs = segment;

    uint16_t ip = offset;
    // The displacement counts from the end of the 3-byte jump, modulo 65536: at offset 0 a
    // displacement of 0x20 leads to 0x23.
    if (m.readByte(FarPtr{ip, segment}) == kNearJump)
        ip = static_cast<uint16_t>(ip + 3 + m.readWord(FarPtr{static_cast<uint16_t>(ip + 1), segment}));

    FarCallOutcome outcome{FarCallOutcome::Status::NoEntry, nullptr, 0};
    const EntrySpec* entry = EntryAtStub(ip, entries);
    if (entry != nullptr) {
        outcome.entryName = entry->name;
        if (entry->thunk == nullptr) {
            outcome.status = FarCallOutcome::Status::NotBuilt;
        } else {
            outcome.status = FarCallOutcome::Status::Done;
            // The 4 skips the return address, so the pointer names the last word pushed.
            outcome.result = CallEntry(d, *entry, FarPtr{static_cast<uint16_t>(m.sp + 4), m.ss});
        }
    }

    // The far return: pop the return address and, for RETF n, the parameters.
    uint16_t removed = 0;
    if (outcome.status == FarCallOutcome::Status::Done && m.readByte(FarPtr{ip, segment}) == kFarReturnPop)
        removed = m.readWord(FarPtr{static_cast<uint16_t>(ip + 1), segment});
    m.sp = static_cast<uint16_t>(m.sp + 4 + removed);
    m.cs = callerCs;
    return outcome;
}

}  // namespace vegadrv::host
