#include "primitives/ovals.hpp"

#include "display/line_engine.hpp"
#include "foundation/arith16.hpp"
#include "primitives/lines.hpp"
#include "primitives/points.hpp"
#include "primitives/traces.hpp"

namespace vegadrv {

namespace {

enum class Shape : int8_t { Circle = 0, Wide = 1, Tall = -1 };

inline bool Fits16(int32_t v) { return v >= -32768 && v <= 32767; }

// The second-order midpoint walk over one eighth of a circle of radius r:
// x runs up from 0, y down from r, with additions only. A decision of
// exactly 0 takes the diagonal step.
struct CircleWalk {
    int16_t x;
    int16_t y;
    int16_t decision;
    int16_t stepE;
    int16_t stepSE;

    explicit CircleWalk(int16_t r)
        : x(0), y(r), decision(Wrap16(1 - r)), stepE(1), stepSE(Wrap16(1 - 2 * r)) {}

    bool diagonalNext() const { return decision >= 0; }

    void step() {
        stepE = Wrap16(stepE + 2);
        if (decision < 0) {
            stepSE = Wrap16(stepSE + 2);
            decision = Wrap16(decision + stepE);
        } else {
            stepSE = Wrap16(stepSE + 4);
            decision = Wrap16(decision + stepSE);
            y = Wrap16(y - 1);
        }
        x = Wrap16(x + 1);
    }
};

// The eight points of one walk step, relative to the centre in the current
// position. An oval pushes the points of each half apart by its stretch along
// its longer axis: `sx` is the stretch of a wide oval, `sy` of a tall one,
// each 0 otherwise. Coinciding points are written each time.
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

// The rows at cy +- x, from cx - y to cx + y.
void DrawDiscRowsX(Driver& d, int16_t cx, int16_t cy, int16_t x, int16_t y) {
    DrawLine(d, Wrap16(cx - y), Wrap16(cy + x), Wrap16(cx + y), Wrap16(cy + x));
    DrawLine(d, Wrap16(cx - y), Wrap16(cy - x), Wrap16(cx + y), Wrap16(cy - x));
}

void DrawOutline(Driver& d, Shape shape, int16_t r, int16_t stretch) {
    const int16_t cx = d.state.currentX, cy = d.state.currentY;
    if (shape == Shape::Wide) {
        DrawDiscRowsX(d, cx, cy, r, stretch);  // the rows at cy +- r
    } else if (shape == Shape::Tall) {
        DrawLine(d, Wrap16(cx + r), Wrap16(cy - stretch), Wrap16(cx + r), Wrap16(cy + stretch));
        DrawLine(d, Wrap16(cx - r), Wrap16(cy - stretch), Wrap16(cx - r), Wrap16(cy + stretch));
    }
    // One set-up for the whole walk; every point is then one read and one
    // write of its byte.
    PreparePixelWrites(d);
    d.state.currentX = cx;
    d.state.currentY = cy;
    const int16_t sx = shape == Shape::Wide ? stretch : int16_t{0};
    const int16_t sy = shape == Shape::Tall ? stretch : int16_t{0};
    CircleWalk w(r);
    do {
        PlotOvalPoints(d, sx, sy, w.x, w.y);
        w.step();
    } while (w.x < w.y);
    if (w.x == w.y) PlotOvalPoints(d, sx, sy, w.x, w.y);
}

// The rows at cy +- y, from cx - x to cx + x, the row below the centre first.
void DrawDiscRowsY(Driver& d, int16_t cx, int16_t cy, int16_t x, int16_t y) {
    DrawLine(d, Wrap16(cx - x), Wrap16(cy + y), Wrap16(cx + x), Wrap16(cy + y));
    DrawLine(d, Wrap16(cx - x), Wrap16(cy - y), Wrap16(cx + x), Wrap16(cy - y));
}

// A disc as world rows through the line entry: the rows at cy +- x on every
// step, each row at cy +- y once at its full width, on the step just before
// y decreases. With x = 0 the centre row is drawn twice.
void DrawFilledCircle(Driver& d, int16_t cx, int16_t cy, int16_t r) {
    CircleWalk w(r);
    do {
        DrawDiscRowsX(d, cx, cy, w.x, w.y);
        if (w.diagonalNext()) DrawDiscRowsY(d, cx, cy, w.x, w.y);
        w.step();
    } while (w.x < w.y);
    if (w.x == w.y) DrawDiscRowsX(d, cx, cy, w.x, w.y);
}

}  // namespace

void DrawOval(Driver& d, int16_t cx, int16_t cy, int16_t hx, int16_t hy, uint8_t fill) {
    d.state.currentX = cx;
    d.state.currentY = cy;
    // Beyond these limits the walk's values or the shape's extent would leave
    // 16 bits.
    if (hx < 0 || hy < 0 || hx > kMostHalfSize || hy > kMostHalfSize) return;
    if (!Fits16(int32_t{cx} - hx) || !Fits16(int32_t{cx} + hx) || !Fits16(int32_t{cy} - hy) ||
        !Fits16(int32_t{cy} + hy))
        return;
    if (cx - hx > d.state.windowMaxX || cx + hx < d.state.windowMinX || cy - hy > d.state.windowMaxY ||
        cy + hy < d.state.windowMinY)
        return;
    const Shape shape = hx == hy ? Shape::Circle : hx > hy ? Shape::Wide : Shape::Tall;
    const int16_t r = hx < hy ? hx : hy;
    if (hx == 0 || hy == 0) return;
    const int16_t stretch = Wrap16((hx > hy ? hx : hy) - r);
    if (fill == 0) {
        DrawOutline(d, shape, r, stretch);
    } else if (shape == Shape::Circle) {
        DrawFilledCircle(d, cx, cy, r);
    } else {
        // A trace with round ends as wide as the oval's shorter axis.
        const int16_t width = Wrap16(2 * r + 1);
        if (shape == Shape::Wide)
            DrawTrace(d, Wrap16(cx - stretch), cy, Wrap16(cx + stretch), cy, width, kTraceRoundEnds);
        else
            DrawTrace(d, cx, Wrap16(cy - stretch), cx, Wrap16(cy + stretch), width, kTraceRoundEnds);
    }
}

void DrawOvalRel(Driver& d, int16_t dx, int16_t dy, int16_t hx, int16_t hy, uint8_t fill) {
    DrawOval(d, Wrap16(d.state.currentX + dx), Wrap16(d.state.currentY + dy), hx, hy, fill);
}

}  // namespace vegadrv
