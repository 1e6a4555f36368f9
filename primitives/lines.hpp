#pragma once
// Solid and dashed lines in world coordinates. Each entry moves the current
// position to the line's unclipped end, clips the line against the window,
// maps what is left to the screen and draws it there.

#include <stdint.h>

#include "foundation/driver.hpp"

namespace vegadrv {

void DrawLine(Driver& d, int16_t x1, int16_t y1, int16_t x2, int16_t y2);
void DrawLineRel(Driver& d, int16_t dx, int16_t dy);
void DrawDashedLine(Driver& d, int16_t x1, int16_t y1, int16_t x2, int16_t y2);
void DrawDashedLineRel(Driver& d, int16_t dx, int16_t dy);

}  // namespace vegadrv
