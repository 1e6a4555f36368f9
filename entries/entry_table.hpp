#pragma once
// The 52 entries that the host reaches through the entry table, slot 0 first,
// each with its parameter list, result and the bytes it removes.

#include "foundation/entry_binding.hpp"
#include "foundation/image_layout.hpp"

namespace vegadrv {

extern const EntrySpec EntryTable[image::kEntryCount];
extern const EntrySpec LoadEntrySpec;

// What a call needs of each entry, and no more: its thunk and its parameter
// words, the 52 slots first and the load entry last. The 16-bit image
// dispatches through this and leaves the full table out. Its code is one
// segment, so it names each thunk by its 16-bit code offset, half the bytes
// of a pointer; the link fills the offsets in (entry_table.cpp).
inline constexpr int kLoadEntryCall = image::kEntryCount;
struct EntryCalls {
    uint8_t words[image::kEntryCount + 1];
};
extern const EntryCalls EntryCallTable;
// The thunk of entry `call` of the EntryCallTable; while an entry is not
// built, one that does nothing and returns 0.
EntryThunk ThunkOf(int call);

// Reads an entry's parameters from the host's stack and runs it. `stackTop`
// is the address of the last word the host pushed (the first word above the
// far return address). Removing the parameters is the caller's part.
uint32_t CallEntry(Driver& d, const EntrySpec& entry, FarPtr stackTop);
// The same for entry `call` of the EntryCallTable.
uint32_t CallEntry(Driver& d, int call, FarPtr stackTop);

}  // namespace vegadrv
