#include "primitives/lines.hpp"

#include <utility>

#include "display/line_engine.hpp"
#include "foundation/arith16.hpp"
#include "primitives/clip.hpp"
#include "view/coordinates.hpp"

namespace vegadrv {

namespace {

// Maps a clipped solid line and draws it by the screen path it has become.
void DrawMapped(Driver& d, const Segment& s) {
    ScreenPoint p = MapToScreen(d, s.x0, s.y0);
    ScreenPoint q = MapToScreen(d, s.x1, s.y1);
    if (p.x == q.x && p.row == q.row) {
        PlotPixel(d, p.x, p.row);
        return;
    }
    if (p.x == q.x && p.row > q.row) std::swap(p, q);
    if (p.row == q.row && p.x > q.x) std::swap(p, q);
    DrawScreenLine(d, p.x, p.row, q.x, q.row);
}

// Starts a relative line: the start is the current position and the end,
// start plus the displacement, becomes the new current position.
inline Segment BeginRelative(Driver& d, int16_t dx, int16_t dy) {
    const int16_t x0 = d.state.currentX, y0 = d.state.currentY;
    MoveCurrentBy(d.state, dx, dy);
    return Segment{x0, y0, d.state.currentX, d.state.currentY};
}

}  // namespace

void DrawLineRel(Driver& d, int16_t dx, int16_t dy) {
    Segment s = BeginRelative(d, dx, dy);
    if (dx == 0) {
        if (s.x0 < d.state.windowMinX || s.x0 > d.state.windowMaxX) return;
        if (!OrderAndCutRun(s.y0, s.y1, d.state.windowMinY, d.state.windowMaxY)) return;
    } else if (dy == 0) {
        if (s.y0 < d.state.windowMinY || s.y0 > d.state.windowMaxY) return;
        if (!OrderAndCutRun(s.x0, s.x1, d.state.windowMinX, d.state.windowMaxX)) return;
    } else if (!ClipSegment(d.state, s)) {
        return;
    }
    DrawMapped(d, s);
}

void DrawLine(Driver& d, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    d.state.currentX = x1;
    d.state.currentY = y1;
    DrawLineRel(d, Wrap16(x2 - x1), Wrap16(y2 - y1));
}

void DrawDashedLineRel(Driver& d, int16_t dx, int16_t dy) {
    Segment s = BeginRelative(d, dx, dy);
    if (!ClipSegment(d.state, s)) return;
    const ScreenPoint p = MapToScreen(d, s.x0, s.y0);
    const ScreenPoint q = MapToScreen(d, s.x1, s.y1);
    if (p.x == q.x && p.row == q.row) PlotPixel(d, p.x, p.row);
    else DrawScreenDashedLine(d, p.x, p.row, q.x, q.row);
}

void DrawDashedLine(Driver& d, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    d.state.currentX = x1;
    d.state.currentY = y1;
    DrawDashedLineRel(d, Wrap16(x2 - x1), Wrap16(y2 - y1));
}

}  // namespace vegadrv
