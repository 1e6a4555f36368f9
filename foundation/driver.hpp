#pragma once
// The driver: its state and its way to the outside, side by side. Every
// routine of the core takes the driver it works on, so that one process can
// run many; routines that only read the state take `const DriverState&`.

#include "foundation/driver_state.hpp"
#include "platform/platform.hpp"

namespace vegadrv {

// The 16-bit image has one driver: there its state is at a fixed address
// (entries/real_mode/entry_dispatch.cpp), so every routine reads the fields
// there and the driver it is handed is not even passed.
struct Driver {
#if defined(VEGADRV_REAL_MODE)
    static DriverState state asm("vegadrv16_state");
    static platform::Platform io;
#else
    DriverState state;
    platform::Platform io;
#endif
};

}  // namespace vegadrv
