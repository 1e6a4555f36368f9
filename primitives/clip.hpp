#pragma once
// Cutting world-space figures to the window, which is inclusive on all four
// sides. Every routine here reads only the window; the figures map what is
// left with MapToScreen.

#include <stdint.h>

#include "foundation/driver_state.hpp"

namespace vegadrv {

// Outcode bits of a point outside the window. Below and above exclude each
// other, as do right and left.
inline constexpr uint8_t kOutBelow = 8;  // Y past windowMaxY
inline constexpr uint8_t kOutAbove = 4;  // Y short of windowMinY
inline constexpr uint8_t kOutRight = 2;  // X past windowMaxX
inline constexpr uint8_t kOutLeft = 1;   // X short of windowMinX

// Outcode of a world point against the window; 0 inside or on an edge.
uint8_t Outcode(const DriverState& s, int16_t x, int16_t y);

struct Segment {
    int16_t x0, y0, x1, y1;
};

// Cohen-Sutherland: cuts the segment to the window; false when nothing of it
// is visible. The segment's ends may come back exchanged.
bool ClipSegment(const DriverState& s, Segment& seg);

// Cuts the run from a to b on one axis to [low, high]; false when a > b or the
// run misses that range. CutRunInline is the same cut for the native build's
// rectangle entries, which inline it; the 16-bit image calls CutRun alone.
[[gnu::always_inline]] inline bool CutRunInline(int16_t& a, int16_t& b, int16_t low, int16_t high) {
    if (a > b || a > high || b < low) return false;
    if (a < low) a = low;
    if (b > high) b = high;
    return true;
}
bool CutRun(int16_t& a, int16_t& b, int16_t low, int16_t high);

// CutRun for a run given in either order: its ends are ordered first.
bool OrderAndCutRun(int16_t& a, int16_t& b, int16_t low, int16_t high);

struct WorldRect {
    int16_t left, top, right, bottom;
};

// Cuts the rectangle to the window, X first; false when its corners are out of
// order in either axis or it misses the window. The corners are never swapped.
// CutRectWith cuts with the run cut given (CutRun or CutRunInline).
template <bool (*kCutRun)(int16_t&, int16_t&, int16_t, int16_t)>
inline bool CutRectWith(const DriverState& s, WorldRect& r) {
    return kCutRun(r.left, r.right, s.windowMinX, s.windowMaxX) && kCutRun(r.top, r.bottom, s.windowMinY, s.windowMaxY);
}
bool CutRect(const DriverState& s, WorldRect& r);

}  // namespace vegadrv
