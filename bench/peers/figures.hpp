#pragma once
// Geometry the peers share for the board's figures that they have no single
// primitive for: polygons in pixel units (a pixel's centre at +0.5), so that
// an aliased fill covers the pixels whose centres lie inside, and the arrow
// cursor's masks.

#include <stdint.h>

#include <vector>

#include "workloads.hpp"

namespace peers {

struct Point {
    double x, y;
};

// A trace's band (Op::Trace): the centre line's rectangle, its width made
// odd, its ends half a pixel beyond the end points.
std::vector<Point> TraceBand(const Prim& p);
// The half-width of a trace, and whether it gets round ends.
int TraceHalfWidth(const Prim& p);
bool TraceRoundEnds(const Prim& p);

// An arc band's outline (Op::ArcBand): the outer arc from the first ray to
// the second, then the inner arc back, on the side of the vertical through
// the centre where the rays lie.
std::vector<Point> ArcBandOutline(const Prim& p);

// The arrow cursor, 8 columns by 15 rows: where it covers the picture
// (`kArrowMask`, bit 7 the leftmost column) and where it is white
// (`kArrowShape`); the rest of what it covers is its black outline.
inline constexpr int kArrowRows = 15;
extern const uint8_t kArrowMask[kArrowRows];
extern const uint8_t kArrowShape[kArrowRows];

}  // namespace peers
