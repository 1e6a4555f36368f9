#pragma once
// The driver: its state and its way to the outside, side by side. Every
// routine of the core takes the driver it works on, so that one process can
// run many; routines that only read the state take `const DriverState&`.

#include "foundation/driver_state.hpp"
#include "platform/platform.hpp"

namespace vegadrv {

struct Driver {
    DriverState state;
    platform::Platform io;
};

}  // namespace vegadrv
