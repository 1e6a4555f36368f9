#include "primitives/grid.hpp"

#include "display/line_engine.hpp"
#include "foundation/arith16.hpp"

namespace vegadrv {

namespace {

// The dots first + k * spacing, k = 0 .. count - 1, that lie in 0 .. last.
struct DotRange {
    int32_t first, last;  // indices k, empty when first > last
};

DotRange OnScreen(int32_t start, uint16_t spacing, uint16_t count, int32_t last) {
    if (start > last) return {0, -1};
    const int32_t p = spacing;
    const int32_t lo = start >= 0 ? 0 : (-start + p - 1) / p;
    const int32_t hi = (last - start) / p;
    return {lo, hi < count - 1 ? hi : count - 1};
}

// The number of dots along one axis from `offset` to the window's far edge,
// or 0 when the offset lies past it. The distance is taken in 16 bits.
uint16_t DotCount(int16_t min, int16_t max, int16_t offset, uint16_t step) {
    const int16_t length = Wrap16(max - min - offset);
    if (length < 0) return 0;
    return static_cast<uint16_t>(static_cast<uint16_t>(length) / step + 1);
}

}  // namespace

void DrawGridOffset(Driver& d, uint16_t step, int16_t offsetX, int16_t offsetY) {
    const DriverState& s = d.state;
    const uint16_t z = s.zoomFactor;
    // A step or zoom of 0 would divide by zero, and a negative offset puts
    // the first dot outside the window: no grid.
    if (step == 0 || z == 0 || offsetX < 0 || offsetY < 0) return;
    const uint16_t columns = DotCount(s.windowMinX, s.windowMaxX, offsetX, step);
    if (columns == 0) return;
    const uint16_t rows = DotCount(s.windowMinY, s.windowMaxY, offsetY, step);
    if (rows == 0) return;

    // The screen spacing is the step truncated to whole pixels and added up
    // dot by dot, so a grid whose step the zoom does not divide falls short of
    // its world points toward the far edges, and never passes the window's
    // screen image.
    const uint16_t p = static_cast<uint16_t>(step / z);
    const int32_t x0 = s.viewOriginX + static_cast<uint16_t>(offsetX) / z;
    const int32_t row0 = s.viewOriginY + static_cast<uint16_t>(offsetY) / z;
    PreparePixelWrites(d);

    if (p == 0) {
        // Every dot falls on the first one. Two writes of one pixel leave it
        // as one write (OR) or as it was (XOR) would, so an odd number of dots
        // costs one write and an even number two, however fine the grid.
        const uint32_t dots = uint32_t{columns} * rows;
        for (uint32_t k = (dots & 1) ? 1 : 2; k > 0; --k)
            WritePixel(d, static_cast<int16_t>(x0), static_cast<int16_t>(row0));
        return;
    }

    // Only the dots on the screen are visited; rows run downward, so the bank
    // changes at most once after the first dot's selection.
    const DotRange across = OnScreen(x0, p, columns, kScreenMaxX);
    const DotRange down = OnScreen(row0, p, rows, kScreenMaxRow);
    const auto firstX = static_cast<int16_t>(x0 + across.first * p);
    auto row = static_cast<int16_t>(row0 + down.first * p);
    for (int32_t i = down.last - down.first; i >= 0; --i, row = static_cast<int16_t>(row + p)) {
        auto x = firstX;
        for (int32_t j = across.last - across.first; j >= 0; --j, x = static_cast<int16_t>(x + p))
            WritePixel(d, x, row);
    }
}

void DrawGrid(Driver& d, uint16_t step) { DrawGridOffset(d, step, 0, 0); }

}  // namespace vegadrv
