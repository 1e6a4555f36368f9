#include "primitives/points.hpp"

#include "display/line_engine.hpp"
#include "foundation/arith16.hpp"
#include "view/coordinates.hpp"

namespace vegadrv {

namespace {

struct Pair {
    int16_t x, y;
};

inline Pair ReadPair(Driver& d, FarPtr at) {
    return Pair{static_cast<int16_t>(d.io.readWord(at)), static_cast<int16_t>(d.io.readWord(at + 2))};
}

// The next pair of a list. A list longer than 16,384 pairs passes the end of
// its segment: the pointer then moves on by a whole segment, so the pairs
// are read where the host laid them out, one after the other.
inline FarPtr NextPair(FarPtr at) {
    const FarPtr next = at + 4;
    if (next.offset < at.offset) return FarPtr{next.offset, static_cast<uint16_t>(at.segment + 0x1000)};
    return next;
}

}  // namespace

void PlotPointRel(Driver& d, int16_t dx, int16_t dy) {
    const int16_t x = Wrap16(d.state.currentX + dx);
    const int16_t y = Wrap16(d.state.currentY + dy);
    if (x > d.state.windowMaxX || y > d.state.windowMaxY || x < d.state.windowMinX || y < d.state.windowMinY) return;
    const ScreenPoint p = MapToScreen(d, x, y);
    WritePixel(d, p.x, p.row);
}

void DrawPointList(Driver& d, int16_t count, FarPtr list) {
    const int16_t savedX = d.state.currentX, savedY = d.state.currentY;
    const Pair first = ReadPair(d, list);
    d.state.currentX = first.x;
    d.state.currentY = first.y;
    PreparePixelWrites(d);
    PlotPointRel(d, 0, 0);
    FarPtr at = list;
    for (int32_t left = int32_t{count} - 1; left > 0; --left) {
        at = NextPair(at);
        const Pair p = ReadPair(d, at);
        if (p.x == 0 && p.y == 0) break;
        PlotPointRel(d, p.x, p.y);
    }
    d.state.currentX = savedX;
    d.state.currentY = savedY;
}

}  // namespace vegadrv
