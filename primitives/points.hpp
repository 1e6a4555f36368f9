#pragma once
// Single dots in world coordinates: one world point as an offset from the
// current position, and the host's point lists built on it.

#include <stdint.h>

#include "foundation/driver.hpp"

namespace vegadrv {

// Plots the world point current position + (dx, dy), each sum wrapping to 16
// bits, when it lies inside the window (edges included). The drawing
// registers must already be set up by PreparePixelWrites; the current
// position does not move.
void PlotPointRel(Driver& d, int16_t dx, int16_t dy);

// Plots the first pair of `list` as an absolute point, whatever the count,
// then the further pairs as offsets from it until `count` pairs are done or a
// pair (0, 0) ends the list. Leaves the current position as it found it.
void DrawPointList(Driver& d, int16_t count, FarPtr list);

}  // namespace vegadrv
