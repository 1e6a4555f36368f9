// The driver of the 16-bit image and the C++ side of its entry glue.

#include "foundation/driver.hpp"
#include "entries/entry_table.hpp"

namespace vegadrv {

// The one driver, declared where the entry thunks name it. Its initial
// values are in the image, so no code runs before the first entry. Its state
// is at a symbol of its own (vegadrv16_state), and the state's size is one
// too: the MZ header records both for tools that read a running driver's
// state (the state comes first in a Driver).
constinit Driver ImageDriver{};

}  // namespace vegadrv

namespace vegadrv::real_mode {

static_assert(__builtin_offsetof(Driver, state) == 0);

[[gnu::used]] static void ExportStateSize() {
    asm volatile(".globl vegadrv16_state_bytes\n\t"
                 ".set vegadrv16_state_bytes, %c0" ::"i"(sizeof(DriverState)));
}

// The slot number that the load entry's glue passes.
inline constexpr uint16_t kLoadEntrySlot = 0xFFFF;

// Called by the glue (entry_glue.S) on the driver's own stack with DS = ES =
// SS = the data segment: runs slot `slot` on the parameters that the host
// pushed, the last of them at stackSegment:stackOffset. The result goes back
// as DX:AX. An entry that is not built yet does nothing and returns 0.
extern "C" [[gnu::regparm(3)]] uint32_t vegadrv16_dispatch(uint16_t slot, uint16_t stackOffset,
                                                            uint16_t stackSegment) {
    const int call = slot == kLoadEntrySlot ? kLoadEntryCall : slot;
    return CallEntry(ImageDriver, call, FarPtr{stackOffset, stackSegment});
}

}  // namespace vegadrv::real_mode
