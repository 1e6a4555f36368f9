#pragma once
// Bold lines in world coordinates: three parallel solid lines one screen pixel
// apart, each clipped and mapped on its own by the solid line entries. Only
// zoom factors 1 and 2 draw bold; at any other zoom a bold line is the plain
// line. Both entries leave the current position at the line's unclipped end.

#include <stdint.h>

#include "foundation/driver.hpp"

namespace vegadrv {

void DrawBoldLine(Driver& d, int16_t x1, int16_t y1, int16_t x2, int16_t y2);
void DrawBoldLineRel(Driver& d, int16_t dx, int16_t dy);

}  // namespace vegadrv
