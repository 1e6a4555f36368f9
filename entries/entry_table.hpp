#pragma once
// The 52 entries that the host reaches through the entry table, slot 0 first,
// each with its parameter list, result and the bytes it removes.

#include "foundation/entry_binding.hpp"
#include "foundation/image_layout.hpp"

namespace vegadrv {

extern const EntrySpec EntryTable[image::kEntryCount];
extern const EntrySpec LoadEntrySpec;

// The image's glue names the load entry's thunk after this slot number.
inline constexpr int kLoadEntryCall = image::kEntryCount;

// Reads an entry's parameters from the host's stack and runs it. `stackTop`
// is the address of the last word the host pushed (the first word above the
// far return address). Removing the parameters is the caller's part. (The
// 16-bit image's glue does this itself.)
uint32_t CallEntry(Driver& d, const EntrySpec& entry, FarPtr stackTop);

}  // namespace vegadrv
