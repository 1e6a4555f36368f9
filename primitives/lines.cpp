#include "primitives/lines.hpp"

#include <utility>

#include "display/line_engine.hpp"
#include "view/coordinates.hpp"

namespace vegadrv {

namespace {

constexpr uint8_t kBelow = 8, kAbove = 4, kRight = 2, kLeft = 1;

struct Segment {
    int16_t x0, y0, x1, y1;
};

inline int16_t Wrap(int v) { return static_cast<int16_t>(v); }

// a + (b * c) / e with 16-bit differences, a 32-bit product and a quotient
// truncated toward zero to 16 bits.
inline int16_t Interpolate(int16_t a, int16_t b, int16_t c, int16_t e) {
    return Wrap(a + static_cast<int16_t>(int32_t{b} * int32_t{c} / int32_t{e}));
}

// Cohen-Sutherland: cuts the segment to the window; false when nothing of it
// is visible. The segment's ends may come back exchanged.
//
// Each end moves at most twice, once onto a row edge and once onto a column
// edge, so a line whose extents fit in 16 bits is done after four moves. A
// line whose extents do not fit computes wrapped points that can circle the
// window for ever; after the fourth move such a line is given up undrawn.
bool ClipToWindow(const Driver& d, Segment& s) {
    constexpr int kMostMoves = 4;
    uint8_t endCode = Outcode(d, s.x1, s.y1);
    for (int moves = 0;; ++moves) {
        uint8_t startCode = Outcode(d, s.x0, s.y0);
        if ((startCode & endCode) != 0) return false;
        if (startCode == 0 && endCode == 0) return true;
        if (startCode == 0) {
            std::swap(s.x0, s.x1);
            std::swap(s.y0, s.y1);
            startCode = endCode;
            endCode = 0;
        }
        if (moves == kMostMoves) return false;
        const int16_t dx = Wrap(s.x1 - s.x0), dy = Wrap(s.y1 - s.y0);
        if (startCode & kBelow) {
            s.x0 = Interpolate(s.x0, dx, Wrap(d.state.windowMaxY - s.y0), dy);
            s.y0 = d.state.windowMaxY;
        } else if (startCode & kAbove) {
            s.x0 = Interpolate(s.x0, dx, Wrap(d.state.windowMinY - s.y0), dy);
            s.y0 = d.state.windowMinY;
        } else if (startCode & kRight) {
            s.y0 = Interpolate(s.y0, dy, Wrap(d.state.windowMaxX - s.x0), dx);
            s.x0 = d.state.windowMaxX;
        } else {
            s.y0 = Interpolate(s.y0, dy, Wrap(d.state.windowMinX - s.x0), dx);
            s.x0 = d.state.windowMinX;
        }
    }
}

// Orders a run along one axis and cuts it to [low, high]; false when it
// misses that range.
inline bool ClampRun(int16_t& a, int16_t& b, int16_t low, int16_t high) {
    if (a > b) std::swap(a, b);
    if (a > high || b < low) return false;
    if (a < low) a = low;
    if (b > high) b = high;
    return true;
}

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
    const Segment s{d.state.currentX, d.state.currentY, Wrap(d.state.currentX + dx), Wrap(d.state.currentY + dy)};
    d.state.currentX = s.x1;
    d.state.currentY = s.y1;
    return s;
}

}  // namespace

uint8_t Outcode(const Driver& d, int16_t x, int16_t y) {
    uint8_t code = 0;
    if (y > d.state.windowMaxY) code = kBelow;
    else if (y < d.state.windowMinY) code = kAbove;
    if (x > d.state.windowMaxX) code |= kRight;
    else if (x < d.state.windowMinX) code |= kLeft;
    return code;
}

void DrawLineRel(Driver& d, int16_t dx, int16_t dy) {
    Segment s = BeginRelative(d, dx, dy);
    if (dx == 0) {
        if (s.x0 < d.state.windowMinX || s.x0 > d.state.windowMaxX) return;
        if (!ClampRun(s.y0, s.y1, d.state.windowMinY, d.state.windowMaxY)) return;
    } else if (dy == 0) {
        if (s.y0 < d.state.windowMinY || s.y0 > d.state.windowMaxY) return;
        if (!ClampRun(s.x0, s.x1, d.state.windowMinX, d.state.windowMaxX)) return;
    } else if (!ClipToWindow(d, s)) {
        return;
    }
    DrawMapped(d, s);
}

void DrawLine(Driver& d, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    d.state.currentX = x1;
    d.state.currentY = y1;
    DrawLineRel(d, Wrap(x2 - x1), Wrap(y2 - y1));
}

void DrawDashedLineRel(Driver& d, int16_t dx, int16_t dy) {
    Segment s = BeginRelative(d, dx, dy);
    if (!ClipToWindow(d, s)) return;
    const ScreenPoint p = MapToScreen(d, s.x0, s.y0);
    const ScreenPoint q = MapToScreen(d, s.x1, s.y1);
    if (p.x == q.x && p.row == q.row) PlotPixel(d, p.x, p.row);
    else DrawScreenDashedLine(d, p.x, p.row, q.x, q.row);
}

void DrawDashedLine(Driver& d, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    d.state.currentX = x1;
    d.state.currentY = y1;
    DrawDashedLineRel(d, Wrap(x2 - x1), Wrap(y2 - y1));
}

}  // namespace vegadrv
