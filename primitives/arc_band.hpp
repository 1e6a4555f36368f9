#pragma once
// Filled arc bands: the part of the ring between radius r and r + w - 1
// around a centre that lies between two rays, given by one point on each.
// Both points lie on the same side of the vertical through the centre, and
// the band is drawn within that half of the plane, so it spans at most half a
// turn and every row crosses it in one run. Its two straight ends and its two
// arcs are recorded row by row into the SpanTable, and each row that received
// points is drawn as one world line.

#include <stdint.h>

#include "foundation/driver.hpp"

namespace vegadrv {

// The half of the plane a band is drawn in: the right one takes offsets
// X >= 0 from the centre, the left one X <= 0. None: the two points lie on
// opposite sides, and the band is not drawn.
enum class BandSide : uint8_t { None, Right, Left };

// The side of the directions a and b (offsets from the centre). A direction
// on the vertical through the centre follows the other one; when both lie on
// it, the left half is taken if a lies below b, else the right half.
BandSide BandSideOf(int16_t ax, int16_t ay, int16_t bx, int16_t by);

// The X offset of the circle of radius r at row offset y on the band's side:
// the rounded root of r^2 - y^2, negated on the left. At least 1 in
// magnitude, also where the circle meets the vertical.
int16_t ArcX(BandSide side, int16_t y, int16_t r);

struct BandPoint {
    int16_t x, y;
};

// The four corners as offsets from the centre, inner (radius r) and outer
// (radius ro) in the directions a and b. Only the row offset is scaled from
// the direction; the X offset is taken from the circle on the band's side, so
// every corner lies on its circle and on that side.
struct BandCorners {
    BandPoint ai, bi, ao, bo;
};
BandCorners BandCornersOf(BandSide side, int16_t ax, int16_t ay, int16_t bx, int16_t by, int16_t r, int16_t ro);

// The entry. The width is made odd; a radius <= 0, points on opposite sides
// or a ring whose bounding square misses the window draw nothing. The current
// position is left at the right end of the last row drawn, or unchanged when
// no row is drawn.
void FillArcBand(Driver& d, int16_t cx, int16_t cy, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t r,
                 int16_t w);

}  // namespace vegadrv
