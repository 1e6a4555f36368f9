#pragma once
// One-bit images onto the screen. Every set bit becomes a pixel in the
// current colour and raster function, every clear bit leaves its pixel as it
// was: whole bytes are written with the image byte as data, after a read that
// loads the latches, so the raster function does the masking. In each image
// byte bit 7 is the leftmost pixel. A start that is not on a byte boundary
// shifts every row across one more screen byte.

#include <stdint.h>

#include "foundation/driver.hpp"
#include "platform/far_ptr.hpp"

namespace vegadrv {

// Draws `rows` rows of `bytes` image bytes with the first bit at screen
// (x, row), rows going down the screen; image row k + 1 starts `stride` bytes
// after row k. The drawing registers are programmed once. Screen bytes off
// the screen (rows outside 0-767, bytes left of column 0 or right of 1023)
// are skipped, so that a view mapped partly off the screen never reaches into
// other rows or into off-screen memory.
void BlitImageRows(Driver& d, FarPtr image, uint16_t stride, int16_t rows, int16_t bytes, int16_t x, int16_t row);

// The rows follow each other without gaps.
inline void BlitBitmapRows(Driver& d, FarPtr image, int16_t rows, int16_t bytes, int16_t x, int16_t row) {
    BlitImageRows(d, image, static_cast<uint16_t>(bytes), rows, bytes, x, row);
}

}  // namespace vegadrv
