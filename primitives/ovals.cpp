#include "primitives/ovals.hpp"

#include "display/line_engine.hpp"
#include "foundation/arith16.hpp"
#include "primitives/lines.hpp"
#include "primitives/points.hpp"
#include "primitives/traces.hpp"

namespace vegadrv {

namespace {

// The midpoint walk over one eighth of a circle of radius r: x runs up from
// 0, y down from r. A decision of exactly 0 takes the diagonal step. The
// decision gains 2u + 3, where u is x before the step along X and x - y
// after the diagonal one: the second-order walk's increments 2x + 3 and
// 2(x - y) + 5, taken from x and y.
struct CircleWalk {
    int16_t x;
    int16_t y;
    int16_t decision;

    explicit CircleWalk(int16_t r) : x(0), y(r), decision(Wrap16(1 - r)) {}

    bool diagonalNext() const { return decision >= 0; }

    [[gnu::always_inline]] void step() {
        int16_t u = x;
        if (decision >= 0) {
            y = Wrap16(y - 1);
            u = Wrap16(u - y);
        }
        decision = Wrap16(decision + 2 * u + 3);
        x = Wrap16(x + 1);
    }
};

// The eight points of one walk step, relative to the centre in the current
// position. An oval pushes the points of each half apart by its stretch
// (sx, sy) along its longer axis. Coinciding points are written each time.
void PlotOvalPoints(Driver& d, int16_t sx, int16_t sy, int16_t a, int16_t b) {
    const int16_t ax = Wrap16(a + sx), bx = Wrap16(b + sx), ay = Wrap16(a + sy), by = Wrap16(b + sy);
    const int16_t nax = Wrap16(-ax), nbx = Wrap16(-bx), nay = Wrap16(-ay), nby = Wrap16(-by);
    PlotPointRel(d, ax, by);
    PlotPointRel(d, bx, ay);
    PlotPointRel(d, bx, nay);
    PlotPointRel(d, nbx, nay);
    PlotPointRel(d, nbx, ay);
    PlotPointRel(d, ax, nby);
    PlotPointRel(d, nax, nby);
    PlotPointRel(d, nax, by);
}

// The rows at cy + dy and cy - dy, in that order, from cx - half to cx + half.
void DrawDiscRows(Driver& d, int16_t cx, int16_t cy, int16_t dy, int16_t half) {
    DrawLine(d, Wrap16(cx - half), Wrap16(cy + dy), Wrap16(cx + half), Wrap16(cy + dy));
    DrawLine(d, Wrap16(cx - half), Wrap16(cy - dy), Wrap16(cx + half), Wrap16(cy - dy));
}

// An oval's stretch lies along its longer axis: `sx` is that of a wide oval,
// `sy` that of a tall one, each 0 otherwise (both for a circle). Its two
// straight sides run r either side of the centre, across the stretch.
void DrawOutline(Driver& d, int16_t cx, int16_t cy, int16_t r, int16_t sx, int16_t sy) {
    if (sx != 0) {
        DrawDiscRows(d, cx, cy, r, sx);
    } else if (sy != 0) {
        DrawLine(d, Wrap16(cx + r), Wrap16(cy - sy), Wrap16(cx + r), Wrap16(cy + sy));
        DrawLine(d, Wrap16(cx - r), Wrap16(cy - sy), Wrap16(cx - r), Wrap16(cy + sy));
    }
    // One set-up for the whole walk; every point is then one read and one
    // write of its byte.
    PreparePixelWrites(d);
    d.state.currentX = cx;
    d.state.currentY = cy;
    // Every step with x < y, and the last one where x reaches y.
    for (CircleWalk w(r);;) {
        PlotOvalPoints(d, sx, sy, w.x, w.y);
        if (w.x >= w.y) break;
        w.step();
        if (w.x > w.y) break;
    }
}

// A disc as world rows through the line entry: the rows at cy +- x on every
// step, each row at cy +- y once at its full width, on the step just before
// y decreases. With x = 0 the centre row is drawn twice.
void DrawFilledCircle(Driver& d, int16_t cx, int16_t cy, int16_t r) {
    for (CircleWalk w(r);;) {
        DrawDiscRows(d, cx, cy, w.x, w.y);
        if (w.x >= w.y) break;
        if (w.diagonalNext()) DrawDiscRows(d, cx, cy, w.y, w.x);
        w.step();
        if (w.x > w.y) break;
    }
}

}  // namespace

void DrawOval(Driver& d, int16_t cx, int16_t cy, int16_t hx, int16_t hy, uint8_t fill) {
    d.state.currentX = cx;
    d.state.currentY = cy;
    // Beyond these limits the walk's values or the shape's extent would leave
    // 16 bits. Within the half-sizes' limits the centre's are 16-bit values,
    // and so is the extent within those.
    if (hx < 0 || hy < 0 || hx > kMostHalfSize || hy > kMostHalfSize) return;
    if (cx < Wrap16(-32768 + hx) || cx > Wrap16(32767 - hx) || cy < Wrap16(-32768 + hy) || cy > Wrap16(32767 - hy))
        return;
    if (Wrap16(cx - hx) > d.state.windowMaxX || Wrap16(cx + hx) < d.state.windowMinX ||
        Wrap16(cy - hy) > d.state.windowMaxY || Wrap16(cy + hy) < d.state.windowMinY)
        return;
    if (hx == 0 || hy == 0) return;
    const int16_t r = hx < hy ? hx : hy;
    const int16_t sx = Wrap16(hx - r), sy = Wrap16(hy - r);
    if (fill == 0) {
        DrawOutline(d, cx, cy, r, sx, sy);
    } else if ((sx | sy) == 0) {
        DrawFilledCircle(d, cx, cy, r);
    } else {
        // A trace with round ends as wide as the oval's shorter axis.
        DrawTrace(d, Wrap16(cx - sx), Wrap16(cy - sy), Wrap16(cx + sx), Wrap16(cy + sy), Wrap16(2 * r + 1),
                  kTraceRoundEnds);
    }
}

void DrawOvalRel(Driver& d, int16_t dx, int16_t dy, int16_t hx, int16_t hy, uint8_t fill) {
    DrawOval(d, Wrap16(d.state.currentX + dx), Wrap16(d.state.currentY + dy), hx, hy, fill);
}

}  // namespace vegadrv
