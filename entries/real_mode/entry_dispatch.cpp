// The driver of the 16-bit image and what its entry glue takes from the core.

#include "foundation/driver.hpp"
#include "entries/entry_table.hpp"

namespace vegadrv {

// The one driver: its state and seam are static members of Driver here
// (foundation/driver.hpp), and ImageDriver, which the entry thunks hand to
// the entries, only names them. The initial values are in the image, so no
// code runs before the first entry. The state is at a symbol of its own
// (vegadrv16_state), and the state's size is one too: the MZ header records
// both for tools that read a running driver's state.
constinit DriverState Driver::state{};
constinit platform::Platform Driver::io{};
constinit Driver ImageDriver{};

}  // namespace vegadrv

namespace vegadrv::real_mode {

// Two sizes for the linker script: the state's, and the bytes at the top of
// the driver's stack where the glue puts a call's parameter words
// (EntryWords), as many as an entry takes at most.
[[gnu::used]] static void ExportSizes() {
    asm volatile(".globl vegadrv16_state_bytes\n\t"
                 ".set vegadrv16_state_bytes, %c0\n\t"
                 ".globl vegadrv16_entry_words_bytes\n\t"
                 ".set vegadrv16_entry_words_bytes, %c1" ::"i"(sizeof(DriverState)),
                 "i"(2 * kMaxEntryWords));
}

}  // namespace vegadrv::real_mode
