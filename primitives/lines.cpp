#include "primitives/lines.hpp"

#include <utility>

#include "display/line_engine.hpp"
#include "foundation/arith16.hpp"
#include "platform/code_forms.hpp"
#include "primitives/clip.hpp"
#include "view/coordinates.hpp"

namespace vegadrv {

namespace {

// The native build cuts a line along an axis as a run, in fewer tests than
// the general cut; the 16-bit image cuts every line with ClipSegment, whose
// moves onto the window's edges are exact for such a line (its other
// coordinate never changes).
inline constexpr bool kAxisLinesCutAsRuns = platform::kFavoursSpeed;

// Starts a relative line: the start is the current position and the end,
// start plus the displacement, becomes the new current position. The line
// is cut to the window, mapped and drawn by the screen path it has become;
// a line that maps to one pixel is that pixel.
[[gnu::always_inline]] inline void DrawRelative(Driver& d, int16_t dx, int16_t dy, bool dashed) {
    const int16_t x0 = d.state.currentX, y0 = d.state.currentY;
    MoveCurrentBy(d.state, dx, dy);
    Segment s{x0, y0, d.state.currentX, d.state.currentY};
    if (kAxisLinesCutAsRuns && !dashed && dx == 0) {
        if (s.x0 < d.state.windowMinX || s.x0 > d.state.windowMaxX) return;
        if (!OrderAndCutRun(s.y0, s.y1, d.state.windowMinY, d.state.windowMaxY)) return;
    } else if (kAxisLinesCutAsRuns && !dashed && dy == 0) {
        if (s.y0 < d.state.windowMinY || s.y0 > d.state.windowMaxY) return;
        if (!OrderAndCutRun(s.x0, s.x1, d.state.windowMinX, d.state.windowMaxX)) return;
    } else if (!ClipSegment(d.state, s)) {
        return;
    }
    const ScreenPoint p = MapToScreen(d, s.x0, s.y0);
    const ScreenPoint q = MapToScreen(d, s.x1, s.y1);
    if (p.x == q.x && p.row == q.row) PlotPixel(d, p.x, p.row);
    else if (dashed) DrawScreenDashedLine(d, p.x, p.row, q.x, q.row);
    else DrawScreenLine(d, p.x, p.row, q.x, q.row);
}

// The 16-bit image's one front end for both kinds of line.
[[gnu::noinline]] void DrawRelativeShared(Driver& d, int16_t dx, int16_t dy, bool dashed) {
    DrawRelative(d, dx, dy, dashed);
}

template <bool kDashed>
void DrawKindRelative(Driver& d, int16_t dx, int16_t dy) {
    if constexpr (kAxisLinesCutAsRuns) DrawRelative(d, dx, dy, kDashed);
    else DrawRelativeShared(d, dx, dy, kDashed);
}

}  // namespace

void DrawLineRel(Driver& d, int16_t dx, int16_t dy) { DrawKindRelative<false>(d, dx, dy); }

void DrawLine(Driver& d, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    d.state.currentX = x1;
    d.state.currentY = y1;
    DrawLineRel(d, Wrap16(x2 - x1), Wrap16(y2 - y1));
}

void DrawDashedLineRel(Driver& d, int16_t dx, int16_t dy) { DrawKindRelative<true>(d, dx, dy); }

void DrawDashedLine(Driver& d, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    d.state.currentX = x1;
    d.state.currentY = y1;
    DrawDashedLineRel(d, Wrap16(x2 - x1), Wrap16(y2 - y1));
}

}  // namespace vegadrv
