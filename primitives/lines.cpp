#include "primitives/lines.hpp"

#include <utility>

#include "display/line_engine.hpp"
#include "foundation/arith16.hpp"
#include "platform/code_forms.hpp"
#include "primitives/clip.hpp"
#include "view/coordinates.hpp"

namespace vegadrv {

namespace {

// The native build inlines a front end for each kind of line, with a cut of
// its own for a solid line along each axis; the 16-bit image shares one,
// the kind a value, and cuts such a line on both axes as runs.
inline constexpr bool kFrontEndPerKind = platform::kFavoursSpeed;

// Starts a relative line: the start is the current position and the end,
// start plus the displacement, becomes the new current position. The line
// is cut to the window, mapped and drawn by the screen path it has become;
// a line that maps to one pixel is that pixel.
[[gnu::always_inline]] inline void DrawRelative(Driver& d, int16_t dx, int16_t dy, bool dashed) {
    const int16_t x0 = d.state.currentX, y0 = d.state.currentY;
    MoveCurrentBy(d.state, dx, dy);
    Segment s{x0, y0, d.state.currentX, d.state.currentY};
    // A solid line along an axis is cut as a run, its other coordinate
    // tested against the window; in a window whose edges are out of order
    // along the line's axis this keeps the run between the edges, where the
    // general cut keeps nothing.
    const DriverState& w = d.state;
    if constexpr (kFrontEndPerKind) {
        if (!dashed && dx == 0) {
            if (s.x0 < w.windowMinX || s.x0 > w.windowMaxX) return;
            if (!OrderAndCutRun(s.y0, s.y1, w.windowMinY, w.windowMaxY)) return;
        } else if (!dashed && dy == 0) {
            if (s.y0 < w.windowMinY || s.y0 > w.windowMaxY) return;
            if (!OrderAndCutRun(s.x0, s.x1, w.windowMinX, w.windowMaxX)) return;
        } else if (!ClipSegment(w, s)) {
            return;
        }
    } else {
        // The run cut on both axes at once: the line's other coordinate is
        // a run of one.
        const bool runCut = !dashed && (dx == 0 || dy == 0);
        const auto orderAndCut = [](int16_t& a, int16_t& b, int16_t low, int16_t high) {
            if (a > b) std::swap(a, b);
            return CutRunInline(a, b, low, high);
        };
        if (runCut ? !orderAndCut(s.x0, s.x1, w.windowMinX, w.windowMaxX) ||
                         !orderAndCut(s.y0, s.y1, w.windowMinY, w.windowMaxY)
                   : !ClipSegment(w, s))
            return;
    }
    const ScreenPoint p = MapToScreen(d, s.x0, s.y0);
    const ScreenPoint q = MapToScreen(d, s.x1, s.y1);
    if (p.x == q.x && p.row == q.row) PlotPixel(d, p.x, p.row);
    else if (dashed) DrawScreenDashedLine(d, p.x, p.row, q.x, q.row);
    else DrawScreenLine(d, p.x, p.row, q.x, q.row);
}

// The 16-bit image's one front end for both kinds of line.
[[maybe_unused, gnu::noinline]] void DrawRelativeShared(Driver& d, int16_t dx, int16_t dy, bool dashed) {
    DrawRelative(d, dx, dy, dashed);
}

template <bool kDashed>
void DrawKindRelative(Driver& d, int16_t dx, int16_t dy) {
    if constexpr (kFrontEndPerKind) DrawRelative(d, dx, dy, kDashed);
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
