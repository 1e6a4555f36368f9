#pragma once
// Solid and dashed lines in world coordinates. Each entry moves the current
// position to the line's unclipped end, clips the line against the window,
// maps what is left to the screen and draws it there.

#include <stdint.h>

#include "foundation/driver.hpp"
#include "primitives/clip.hpp"

namespace vegadrv {

void DrawLine(Driver& d, int16_t x1, int16_t y1, int16_t x2, int16_t y2);
void DrawLineRel(Driver& d, int16_t dx, int16_t dy);
void DrawDashedLine(Driver& d, int16_t x1, int16_t y1, int16_t x2, int16_t y2);
void DrawDashedLineRel(Driver& d, int16_t dx, int16_t dy);

// Outcode (primitives/clip.hpp) for a caller that holds the driver.
inline uint8_t Outcode(const Driver& d, int16_t x, int16_t y) { return Outcode(d.state, x, y); }

}  // namespace vegadrv
