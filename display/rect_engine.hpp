#pragma once
// Erased, filled and inverted rectangles in screen space. Each core works a
// row at a time on whole bytes with edge masks.

#include <stdint.h>

#include "foundation/driver.hpp"

namespace vegadrv {

// The cores: (left, top, right, bottom), inclusive. A rectangle out
// of order draws nothing; the parts off the screen are cut away.
using ScreenRectCore = void (*)(Driver&, int16_t left, int16_t top, int16_t right, int16_t bottom);
void EraseScreenRect(Driver& d, int16_t left, int16_t top, int16_t right, int16_t bottom);    // value 0
void InvertScreenRect(Driver& d, int16_t left, int16_t top, int16_t right, int16_t bottom);   // value XOR 15
void FillScreenRect(Driver& d, int16_t left, int16_t top, int16_t right, int16_t bottom);     // current colour

// A row or a column of pixels in the current colour, cut to the screen,
// with the drawing registers as SetupDrawColor left them: the 16-bit image's
// lines along an axis. The ends come in order, and a column has left equal
// to right.
void DrawScreenRun(Driver& d, int16_t left, int16_t top, int16_t right, int16_t bottom);

}  // namespace vegadrv
