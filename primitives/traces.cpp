#include "primitives/traces.hpp"

#include "display/line_engine.hpp"
#include "foundation/arith16.hpp"
#include "primitives/lines.hpp"
#include "primitives/ovals.hpp"
#include "primitives/rects.hpp"
#include "primitives/span_table.hpp"

namespace vegadrv {

namespace {

inline int16_t Min16(int16_t a, int16_t b) { return a < b ? a : b; }
inline int16_t Max16(int16_t a, int16_t b) { return a > b ? a : b; }

// Within 16 bits with `spare` units left on either side.
inline bool InRange(int32_t v, int32_t spare) { return v >= -32768 + spare && v <= 32767 - spare; }

// n div l rounded: one more when twice the remainder reaches l.
inline uint32_t RoundDiv(uint32_t n, uint16_t l) {
    const uint32_t q = n / l, rem = n % l;
    return 2 * rem >= l ? q + 1 : q;
}

constexpr uint32_t kLongestSloped = 16384;

// Whether a +- o and b +- o all lie within 16 bits with `spare` units left,
// for o above -32768: the extremes are min(a, b) - |o| and max(a, b) + |o|,
// and the limits moved by |o| are 16-bit values.
inline bool CornersFit(int16_t a, int16_t b, int16_t o, int16_t spare) {
    const auto magnitude = static_cast<int16_t>(o < 0 ? -o : o);
    return Min16(a, b) >= Wrap16(-32768 + spare + magnitude) && Max16(a, b) <= Wrap16(32767 - spare - magnitude);
}

// Sets the offset and the corners from the ends; false when a corner leaves
// 16 bits with `spare` units left.
bool SetCorners(TraceShape& t, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t ox, int16_t oy,
                int16_t spare) {
    t.ox = ox;
    t.oy = oy;
    t.x[0] = Wrap16(x1 + ox);
    t.x[1] = Wrap16(x1 - ox);
    t.x[2] = Wrap16(x2 + ox);
    t.x[3] = Wrap16(x2 - ox);
    t.y[0] = Wrap16(y1 + oy);
    t.y[1] = Wrap16(y1 - oy);
    t.y[2] = Wrap16(y2 + oy);
    t.y[3] = Wrap16(y2 - oy);
    return CornersFit(x1, x2, ox, spare) && CornersFit(y1, y2, oy, spare);
}

// Adjacent 45-degree lines: k passes of four, the offset stepping from k down
// to 1, each pass covering the two diagonals on either side that its offset
// and half step reach, then the centre line. With offset 0 the one pass and
// the centre line draw the centre five times.
void DrawDiagonalBundle(Driver& d, const TraceShape& t, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    const int16_t sx = t.ox > 0 ? int16_t{-1} : t.ox < 0 ? int16_t{1} : int16_t{0};
    const int16_t sy = t.oy > 0 ? int16_t{-1} : t.oy < 0 ? int16_t{1} : int16_t{0};
    int16_t u = t.ox, v = t.oy;
    do {
        const int16_t ax = Wrap16(x1 - u), ay = Wrap16(y1 - v), bx = Wrap16(x2 - u), by = Wrap16(y2 - v);
        DrawLine(d, ax, Wrap16(ay - sy), Wrap16(bx - sx), by);
        DrawLine(d, ax, ay, bx, by);
        const int16_t cx = Wrap16(x1 + u), cy = Wrap16(y1 + v), ex = Wrap16(x2 + u), ey = Wrap16(y2 + v);
        DrawLine(d, Wrap16(cx + sx), cy, ex, Wrap16(ey + sy));
        DrawLine(d, cx, cy, ex, ey);
        u = Wrap16(u + sx);
        v = Wrap16(v + sy);
    } while (v != 0);
    DrawLine(d, x1, y1, x2, y2);
}

// The screen column of a span end. At zoom 1 a world unit is one pixel. At
// zoom z the coordinate model's rule, relative X div z, is carried on to the
// left of the window as floor division, so every world point of the span
// falls in the pixel column it is drawn in, and a span of the gathered world
// rows covers the screen area of the band at that zoom. (The outline is drawn
// as screen lines between the mapped corners, so away from zoom 1 it can
// stray one pixel from that area.) The span ends are cut to the screen's
// width afterwards, not to the window's.
int32_t SpanColumn(const DriverState& s, int16_t x) {
    const int32_t relative = int32_t{x} - s.windowMinX;
    const uint32_t z = s.zoomFactor <= 1 ? 1u : s.zoomFactor;
    // Floor division as an unsigned one: relative + 65536 z is not negative
    // and fits 32 bits, and its quotient is the floor plus 65536.
    const uint32_t biased = (static_cast<uint32_t>(relative) + (z << 16)) / z;
    return s.viewOriginX + static_cast<int32_t>(biased - 65536u);
}

// The convex band through the SpanTable: its four sides are walked into the
// table and every row that received points is drawn as one screen-space
// line. Entry i lies on screen row viewOriginY + i at every zoom (at zoom z it
// gathers the z world rows that screen row shows); rows above or below the
// screen are not drawn.
void ScanBand(Driver& d, const TraceShape& t) {
    SpanTable table(d);
    if (table.rows() == 0) return;
    // The sides p1-p3, p1-p2, p2-p4 and p3-p4, as corner indices.
    constexpr uint8_t kSides[4][2] = {{0, 2}, {0, 1}, {1, 3}, {2, 3}};
    for (const auto& side : kSides) table.walkEdge(t.x[side[0]], t.y[side[0]], t.x[side[1]], t.y[side[1]]);
    for (uint16_t i = 0; i < table.rows(); ++i) {
        const int32_t row = int32_t{d.state.viewOriginY} + i;
        if (row < 0) continue;
        if (row > kScreenMaxRow) break;
        const SpanRow span = table.row(i);
        if (span.empty()) continue;
        const int32_t left = SpanColumn(d.state, span.minX);
        if (left > kScreenMaxX) continue;
        const int32_t right = SpanColumn(d.state, span.maxX);
        if (right < 0) continue;
        DrawScreenLine(d, static_cast<int16_t>(left < 0 ? 0 : left), static_cast<int16_t>(row),
                       static_cast<int16_t>(right > kScreenMaxX ? kScreenMaxX : right), static_cast<int16_t>(row));
    }
}

void DrawBand(Driver& d, const TraceShape& t, int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t style) {
    if (t.kind == TraceClass::Diagonal || t.kind == TraceClass::Sloped) {
        int16_t minX = t.x[0], maxX = t.x[0], minY = t.y[0], maxY = t.y[0];
        for (int i = 1; i < 4; ++i) {
            minX = Min16(minX, t.x[i]);
            maxX = Max16(maxX, t.x[i]);
            minY = Min16(minY, t.y[i]);
            maxY = Max16(maxY, t.y[i]);
        }
        if (minX > d.state.windowMaxX || maxX < d.state.windowMinX || minY > LastFillableRow(d.state) ||
            maxY < d.state.windowMinY)
            return;
    }
    if (style == kTraceOutline) {
        // p1-p2, p1-p3, p4-p2 and p4-p3, as corner indices.
        constexpr uint8_t kOutline[4][2] = {{0, 1}, {0, 2}, {3, 1}, {3, 2}};
        for (const auto& line : kOutline) DrawLine(d, t.x[line[0]], t.y[line[0]], t.x[line[1]], t.y[line[1]]);
        return;
    }
    switch (t.kind) {
    case TraceClass::Horizontal:
    case TraceClass::Vertical:
        FillRect(d, Min16(t.x[0], t.x[3]), Min16(t.y[0], t.y[3]), Max16(t.x[0], t.x[3]), Max16(t.y[0], t.y[3]));
        break;
    case TraceClass::Diagonal: DrawDiagonalBundle(d, t, x1, y1, x2, y2); break;
    case TraceClass::Sloped: ScanBand(d, t); break;
    }
    // Filled circles of the half-width, the second end first.
    if (style == kTraceRoundEnds && t.h >= 2) {
        DrawOval(d, x2, y2, t.h, t.h, 1);
        DrawOval(d, x1, y1, t.h, t.h, 1);
    }
}

}  // namespace

uint16_t TraceLength(uint16_t ax, uint16_t ay) {
    const uint32_t sum = uint32_t{ax} * ax + uint32_t{ay} * ay;
    uint16_t g = ax > ay ? ax : ay;
    for (int round = 0; round < 8; ++round) {
        if (g == 0) g = 1;
        const uint32_t q = RoundDiv(sum, g);
        const uint16_t old = g;
        g = static_cast<uint16_t>(static_cast<uint16_t>(g + q) >> 1);
        if (g == old) break;
    }
    return g == 0 ? uint16_t{1} : g;
}

// Axis-aligned traces are drawn with run cuts and rectangle cuts, which take
// any extent, so only their corners must fit. Diagonal and sloped ones go
// through the general clipper, whose differences must fit: their corners
// keep one unit to spare for the bundle's half steps, and a sloped trace is
// at most 16384 long, the length up to which the square root and the
// offsets are exact.
bool ShapeTrace(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t width, TraceShape& t) {
    if (width < 0) return false;
    const uint16_t w = static_cast<uint16_t>(width | 1);
    t.h = static_cast<int16_t>(w >> 1);
    // The long sides lie h either side of the centre line; an axis-aligned
    // trace's ends share the other coordinate, so every class takes its
    // corners from the two ends.
    const int32_t dx = int32_t{x2} - x1, dy = int32_t{y2} - y1;
    int16_t ox = 0, oy = 0, spare = 0;
    if (dy == 0) {
        t.kind = TraceClass::Horizontal;
        oy = t.h;
    } else if (dx == 0) {
        t.kind = TraceClass::Vertical;
        ox = Wrap16(-t.h);
    } else {
        if (!InRange(dx, 1) || !InRange(dy, 1)) return false;
        spare = 1;
        const uint16_t ax = Distance(x1, x2), ay = Distance(y1, y2);
        // The offset's sizes along X and Y; its signs are those of dy and -dx.
        uint16_t mx, my;
        if (ax == ay) {
            t.kind = TraceClass::Diagonal;
            mx = my = static_cast<uint16_t>((uint32_t{w} * 7071u + 5000u) / 10000u >> 1);
        } else {
            t.kind = TraceClass::Sloped;
            if (uint32_t{ax} * ax + uint32_t{ay} * ay > kLongestSloped * kLongestSloped) return false;
            const uint16_t l = TraceLength(ax, ay);
            mx = static_cast<uint16_t>(RoundDiv(uint32_t{w} * ay, l) >> 1);
            my = static_cast<uint16_t>(RoundDiv(uint32_t{w} * ax, l) >> 1);
        }
        ox = static_cast<int16_t>(y2 > y1 ? mx : -mx);
        oy = static_cast<int16_t>(x2 < x1 ? my : -my);
    }
    return SetCorners(t, x1, y1, x2, y2, ox, oy, spare);
}

void DrawTrace(Driver& d, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t width, uint8_t style) {
    TraceShape t;
    if (ShapeTrace(x1, y1, x2, y2, width, t)) DrawBand(d, t, x1, y1, x2, y2, style);
    d.state.currentX = x2;
    d.state.currentY = y2;
}

void DrawTraceRel(Driver& d, int16_t dx, int16_t dy, int16_t width, uint8_t style) {
    DrawTrace(d, d.state.currentX, d.state.currentY, Wrap16(d.state.currentX + dx), Wrap16(d.state.currentY + dy),
              width, style);
}

}  // namespace vegadrv
