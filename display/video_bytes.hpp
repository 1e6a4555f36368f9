#pragma once
// Changing one byte of video memory in write mode 0, inline so that the
// window access compiles into the drawing loop.

#include <stdint.h>

#include "foundation/driver.hpp"

namespace vegadrv {

// Reads the byte (loading the latches from it) and writes `data` over it: the
// adapter combines `data` with the latches by the function select in the
// planes of the map mask.
[[gnu::always_inline]] inline void ModifyVideoByte(Driver& d, uint16_t offset, uint8_t data) {
    (void)d.io.readWindow(offset);
    d.io.writeWindow(offset, data);
}

}  // namespace vegadrv
