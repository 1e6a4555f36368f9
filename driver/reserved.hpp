#pragma once

#include <stdint.h>

#include "foundation/driver.hpp"

namespace vegadrv {

// Slot 18: takes its three words and does nothing.
void Reserved18(Driver& d, uint16_t, uint16_t, uint16_t);

}  // namespace vegadrv
