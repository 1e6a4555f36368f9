#pragma once
// Host-supplied one-bit images: rows top to bottom without gaps, each a whole
// number of bytes, bit 7 of a byte its leftmost pixel, a set bit drawn in the
// current colour and raster function. One bit is one screen pixel at every
// zoom; the image's world extent, which is what is clipped, grows with the
// zoom. Clipping is by whole rows down and by whole bytes across, so up to 7
// pixels inside the window next to a clipped side are not drawn.

#include <stdint.h>

#include "foundation/driver.hpp"
#include "platform/far_ptr.hpp"

namespace vegadrv {

// Moves the current position by (dx, dy) to the image's top-left pixel and
// draws there `rows` rows of `bytesPerRow` bytes (1 to 128), as the image
// looks once turned and mirrored by `orientation` (0 to 7; 0 is the image as
// stored, and 1 to 7 read the source as lastRow + 1 rows of lastColumn div 8
// + 1 bytes and build the drawn image in the WorkBuffer). Sizes out of range,
// an orientation above 7, a zoom of 0, and a turned image that needs a
// WorkBuffer that is not there or does not hold it draw nothing.
void DrawBitmap(Driver& d, FarPtr image, int16_t rows, int16_t bytesPerRow, int16_t dx, int16_t dy,
                int16_t lastColumn, int16_t lastRow, uint8_t orientation);

}  // namespace vegadrv
