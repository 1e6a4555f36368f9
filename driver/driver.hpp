#pragma once
// The driver: its state and its way to the outside. Every routine of the core
// takes the driver it works on, so that one process can run many.

#include "driver/driver_state.hpp"
#include "platform/platform.hpp"

namespace vegadrv {

struct Driver : DriverState {
    platform::Platform io;
};

}  // namespace vegadrv
