#pragma once
// Grid dots: single pixels laid out in world units with one spacing in X and
// Y, from the window's minimum corner (or a distance from it) to its far
// edges, in the current colour and raster function. The current position is
// neither read nor moved.

#include <stdint.h>

#include "foundation/driver.hpp"

namespace vegadrv {

void DrawGrid(Driver& d, uint16_t step);
void DrawGridOffset(Driver& d, uint16_t step, int16_t offsetX, int16_t offsetY);

}  // namespace vegadrv
