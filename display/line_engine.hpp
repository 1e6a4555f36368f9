#pragma once
// Pixels and lines in screen coordinates, in the current colour and raster
// function. Each routine programs the drawing registers once (SetupDrawColor)
// and changes video memory by reading a byte and writing the bits to draw.
//
// Screen X runs 0-1023 and rows 0-767. Pixels outside the screen are never
// written: a point outside is skipped, an axis-aligned line is cut to the
// screen and a sloped line draws only its pixels that lie on the screen.

#include <stdint.h>

#include "foundation/driver.hpp"

namespace vegadrv {

inline constexpr int16_t kScreenMaxX = 1023;
inline constexpr int16_t kScreenMaxRow = 767;

// Mask of each dash phase: two pixels drawn, two skipped.
inline constexpr uint8_t DashPattern[4] = {0xFF, 0xFF, 0x00, 0x00};

[[gnu::always_inline]] inline bool OnScreen(int x, int row) {
    return x >= 0 && x <= kScreenMaxX && row >= 0 && row <= kScreenMaxRow;
}

void PlotPixel(Driver& d, int16_t x, int16_t row);
void PreparePixelWrites(Driver& d);
// Sets one pixel with the registers as PreparePixelWrites left them.
void WritePixel(Driver& d, int16_t x, int16_t row);

// One column from row1 down to row2 (row1 <= row2, both on the screen), a
// pixel at a time, with the registers as PreparePixelWrites left them. The
// step from row 511 to row 512 wraps the offset into bank 1.
void WriteColumn(Driver& d, int16_t x, int16_t row1, int16_t row2);

// A solid line, both ends included. A horizontal line may come with either
// end first, and so may a vertical one.
void DrawScreenLine(Driver& d, int16_t x1, int16_t row1, int16_t x2, int16_t row2);
// A dashed line; the pattern starts at the end with the smaller X (lines
// mainly along X) or the smaller row (lines mainly along the rows).
void DrawScreenDashedLine(Driver& d, int16_t x1, int16_t row1, int16_t x2, int16_t row2);

}  // namespace vegadrv
