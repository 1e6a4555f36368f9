#pragma once
// Circles and stadium-shaped ovals in world coordinates, outlined or filled.
// An oval with different half-sizes is two straight sides along its longer
// axis joined by half circles whose radius is the smaller half-size.

#include <stdint.h>

#include "foundation/driver.hpp"

namespace vegadrv {

// Half-sizes run from 1 to kMostHalfSize. A larger or negative one, or a
// centre whose shape's extent passes 16 bits, draws nothing.
inline constexpr int16_t kMostHalfSize = 16383;

// Centre (cx, cy), half-sizes hx and hy, outline when `fill` is 0. The current
// position ends at the centre, except after a filled shape: a filled circle
// leaves it at the right end of the last row drawn, a filled oval at the far
// end of its straight part.
void DrawOval(Driver& d, int16_t cx, int16_t cy, int16_t hx, int16_t hy, uint8_t fill);
// DrawOval with the centre given relative to the current position.
void DrawOvalRel(Driver& d, int16_t dx, int16_t dy, int16_t hx, int16_t hy, uint8_t fill);

}  // namespace vegadrv
