#pragma once
// Turned and mirrored one-bit images, built in the WorkBuffer. The source is
// the host's image of lastRow + 1 rows of lastColumn div 8 + 1 bytes. Bits 0
// and 1 of the orientation count quarter turns counter-clockwise as seen on
// the screen, bit 2 mirrors the image left to right before it is turned.
// The first 8 KB of the WorkBuffer receive turned images, the second 8 KB the
// row-reversed copy that every mirrored orientation starts from; an image
// built there is valid until the next user of the WorkBuffer.

#include <stdint.h>

#include "foundation/driver.hpp"
#include "platform/far_ptr.hpp"

namespace vegadrv {

// Bytes in each half of the WorkBuffer, where one built image must fit.
inline constexpr uint16_t kWorkAreaBytes = 0x2000;

// True when orientation (1 to 7) of this source can be built: there is a
// WorkBuffer, the source is not empty, the row-reversed copy fits its half and
// the turned image with the area cleared for it fits the first half.
bool CanTransformBitmap(const DriverState& s, int16_t lastColumn, int16_t lastRow, uint8_t orientation);

// Builds the image of `orientation` and points `image` at it. Only for a
// source that CanTransformBitmap accepts.
void TransformBitmap(Driver& d, FarPtr& image, int16_t lastColumn, int16_t lastRow, uint8_t orientation);

}  // namespace vegadrv
