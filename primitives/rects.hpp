#pragma once
// Erased, filled and inverted rectangles in world coordinates: each entry
// clips its rectangle against the window, maps the corners to the screen and
// runs one of the screen-space cores.

#include <stdint.h>

#include "display/rect_engine.hpp"
#include "foundation/driver.hpp"

namespace vegadrv {

void EraseRect(Driver& d, int16_t x1, int16_t y1, int16_t x2, int16_t y2);
void FillRect(Driver& d, int16_t x1, int16_t y1, int16_t x2, int16_t y2);
void InvertRect(Driver& d, int16_t x1, int16_t y1, int16_t x2, int16_t y2);

// The shared front end: draws nothing when (x1, y1)-(x2, y2) is out of order
// or misses the window, else runs `core` on the mapped part inside the window.
void ClipAndMapRect(Driver& d, int16_t x1, int16_t y1, int16_t x2, int16_t y2, ScreenRectCore core);

}  // namespace vegadrv
