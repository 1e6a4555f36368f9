#pragma once
// Erased, filled and inverted rectangles. The entries clip a world rectangle
// against the window, map its corners to the screen and run one of the three
// screen-space cores, which work a row at a time on whole bytes with edge masks.

#include <stdint.h>

#include "driver/driver.hpp"

namespace vegadrv {

void EraseRect(Driver& d, int16_t x1, int16_t y1, int16_t x2, int16_t y2);
void FillRect(Driver& d, int16_t x1, int16_t y1, int16_t x2, int16_t y2);
void InvertRect(Driver& d, int16_t x1, int16_t y1, int16_t x2, int16_t y2);

// Screen-space cores: (left, top, right, bottom), inclusive. A rectangle out
// of order draws nothing; the parts off the screen are cut away.
using ScreenRectCore = void (*)(Driver&, int16_t left, int16_t top, int16_t right, int16_t bottom);
void EraseScreenRect(Driver& d, int16_t left, int16_t top, int16_t right, int16_t bottom);    // value 0
void InvertScreenRect(Driver& d, int16_t left, int16_t top, int16_t right, int16_t bottom);   // value XOR 15
void FillScreenRect(Driver& d, int16_t left, int16_t top, int16_t right, int16_t bottom);     // current colour

// The shared front end: draws nothing when (x1, y1)-(x2, y2) is out of order
// or misses the window, else runs `core` on the mapped part inside the window.
void ClipAndMapRect(Driver& d, int16_t x1, int16_t y1, int16_t x2, int16_t y2, ScreenRectCore core);

}  // namespace vegadrv
