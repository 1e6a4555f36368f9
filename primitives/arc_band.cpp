#include "primitives/arc_band.hpp"

#include <utility>

#include "foundation/arith16.hpp"
#include "primitives/int_sqrt.hpp"
#include "primitives/lines.hpp"
#include "primitives/span_table.hpp"

namespace vegadrv {

namespace {

inline int32_t Abs32(int32_t v) { return v < 0 ? -v : v; }

// x^2 + y^2 of 16-bit offsets: at most 2^31, so it fits unsigned 32 bits.
inline uint32_t SquaredLength(int16_t x, int16_t y) {
    return static_cast<uint32_t>(int32_t{x} * x) + static_cast<uint32_t>(int32_t{y} * y);
}

// One band being recorded into the table: offsets from the centre become
// world points, each wrapping to 16 bits.
class BandFill {
public:
    BandFill(Driver& d, int16_t cx, int16_t cy, BandSide side) : d_(d), table_(d), cx_(cx), cy_(cy), side_(side) {}

    // A straight end between two corners, one point per step along the axis
    // of the larger difference. The other coordinate is interpolated with the
    // half step added and the quotient truncated toward zero, so where the
    // product is negative it rounds toward the first point's side.
    //
    // The two corners of an end share their sign in X (both on the band's
    // side, each at most 32767 from the vertical) and in Y (the same
    // direction scaled to two radii), so both differences fit 15 bits and
    // every product fits 31.
    void walkEdge(BandPoint a, BandPoint b) {
        int32_t xa = a.x, ya = a.y, xb = b.x, yb = b.y;
        if (Abs32(xb - xa) <= Abs32(yb - ya)) {
            if (ya > yb) {
                std::swap(xa, xb);
                std::swap(ya, yb);
            }
            const int32_t dxs = xb - xa;
            const int32_t dys = yb == ya ? 1 : yb - ya;
            for (int32_t y = ya; y <= yb; ++y) record(xa + (dxs * (y - ya) + (dys >> 1)) / dys, y);
        } else {
            if (xa > xb) {
                std::swap(xa, xb);
                std::swap(ya, yb);
            }
            const int32_t dxs = xb - xa, dys = yb - ya;
            for (int32_t x = xa; x <= xb; ++x) record(x, ya + (dys * (x - xa) + (dxs >> 1)) / dxs);
        }
    }

    // The side's arc of radius r from row offset ya to yb: one point a row,
    // since within one half of the plane the circle crosses each row once.
    void walkArc(int16_t ya, int16_t yb, int16_t r) {
        const int32_t from = ya < yb ? ya : yb, to = ya < yb ? yb : ya;
        for (int32_t y = from; y <= to; ++y) {
            const auto row = static_cast<int16_t>(y);
            record(ArcX(side_, row, r), row);
        }
    }

    // Every row that received points inside the window's X bounds becomes
    // one DrawLine from its minimum to its maximum, which clips it to the
    // window and maps it at the current zoom. At zoom z an entry gathers the
    // z world rows of one screen row, and its line is drawn on the first of
    // them: one line a screen row, so the band covers every screen pixel its
    // world rows reach, and in XOR mode no two lines of one row cancel.
    void drawRows() {
        for (uint16_t i = 0; i < table_.rows(); ++i) {
            const SpanRow span = table_.row(i);
            if (span.minX > d_.state.windowMaxX || span.maxX < d_.state.windowMinX) continue;
            const int16_t row = table_.worldRow(i);
            DrawLine(d_, span.minX, row, span.maxX, row);
        }
    }

private:
    void record(int32_t x, int32_t y) { table_.record(Wrap16(cx_ + x), Wrap16(cy_ + y)); }

    Driver& d_;
    SpanTable table_;
    int16_t cx_, cy_;
    BandSide side_;
};

}  // namespace

BandSide BandSideOf(int16_t ax, int16_t ay, int16_t bx, int16_t by) {
    if (ax > 0) return bx >= 0 ? BandSide::Right : BandSide::None;
    if (ax < 0) return bx <= 0 ? BandSide::Left : BandSide::None;
    if (bx < 0) return BandSide::Left;
    if (bx > 0) return BandSide::Right;
    return ay > by ? BandSide::Left : BandSide::Right;
}

int16_t ArcX(BandSide side, int16_t y, int16_t r) {
    // Within the ring |y| <= r; a larger |y| wraps to a large N, whose root is
    // still some value from 1 to 32767.
    const auto n = static_cast<uint32_t>(int32_t{r} * r - int32_t{y} * y);
    const auto root = static_cast<int16_t>(IntSqrt(n));
    return side == BandSide::Left ? static_cast<int16_t>(-root) : root;
}

BandCorners BandCornersOf(BandSide side, int16_t ax, int16_t ay, int16_t bx, int16_t by, int16_t r, int16_t ro) {
    const uint16_t la = IntSqrt(SquaredLength(ax, ay));
    const uint16_t lb = IntSqrt(SquaredLength(bx, by));
    const auto corner = [side](int16_t v, int16_t radius, uint16_t length) {
        const int16_t y = ScaleRounded(v, static_cast<uint16_t>(radius), length);
        return BandPoint{ArcX(side, y, radius), y};
    };
    return BandCorners{corner(ay, r, la), corner(by, r, lb), corner(ay, ro, la), corner(by, ro, lb)};
}

void FillArcBand(Driver& d, int16_t cx, int16_t cy, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t r,
                 int16_t w) {
    w = static_cast<int16_t>(w | 1);
    if (r <= 0) return;
    const int16_t ro = Wrap16(r + w - 1);
    if (ro <= 0) return;
    const DriverState& s = d.state;
    if (Wrap16(cx - ro) > s.windowMaxX || Wrap16(cx + ro) < s.windowMinX || Wrap16(cy - ro) > s.windowMaxY ||
        Wrap16(cy + ro) < s.windowMinY)
        return;

    const int16_t ax = Wrap16(x1 - cx), ay = Wrap16(y1 - cy);
    const int16_t bx = Wrap16(x2 - cx), by = Wrap16(y2 - cy);
    const BandSide side = BandSideOf(ax, ay, bx, by);
    if (side == BandSide::None) return;
    const BandCorners c = BandCornersOf(side, ax, ay, bx, by, r, ro);

    BandFill band(d, cx, cy, side);
    band.walkEdge(c.ai, c.ao);
    band.walkEdge(c.bi, c.bo);
    band.walkArc(c.ai.y, c.bi.y, r);
    band.walkArc(c.ao.y, c.bo.y, ro);
    band.drawRows();
}

}  // namespace vegadrv
