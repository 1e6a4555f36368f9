#include "primitives/grid.hpp"

#include "display/line_engine.hpp"
#include "foundation/arith16.hpp"

namespace vegadrv {

namespace {

// The dots start + k * spacing, k = 0 .. count - 1, that lie in 0 .. last.
// Past the test of its start, every distance below fits 16 bits unsigned:
// the start is a 16-bit screen origin plus at most 32,767.
struct DotRange {
    uint16_t first, last;  // indices k, empty when first > last
};

DotRange OnScreen(int32_t start, uint16_t spacing, uint16_t count, int16_t last) {
    if (start > last) return {1, 0};
    // The first index at or past 0: ceiling(-start / spacing).
    uint16_t lo = 0;
    if (start < 0) lo = static_cast<uint16_t>(static_cast<uint16_t>(-start - 1) / spacing + 1);
    const auto hi = static_cast<uint16_t>(static_cast<uint16_t>(last - start) / spacing);
    return {lo, hi < count - 1 ? hi : static_cast<uint16_t>(count - 1)};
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
        // The number of dots, columns x rows, is odd when both are.
        for (uint8_t k = (columns & rows & 1) ? 1 : 2; k > 0; --k)
            WritePixel(d, static_cast<int16_t>(x0), static_cast<int16_t>(row0));
        return;
    }

    // Only the dots on the screen are visited; rows run downward, so the bank
    // changes at most once after the first dot's selection.
    const DotRange across = OnScreen(x0, p, columns, kScreenMaxX);
    const DotRange down = OnScreen(row0, p, rows, kScreenMaxRow);
    for (uint16_t i = down.first; i <= down.last; ++i) {
        const auto row = static_cast<int16_t>(row0 + i * p);
        for (uint16_t j = across.first; j <= across.last; ++j)
            WritePixel(d, static_cast<int16_t>(x0 + j * p), row);
    }
}

void DrawGrid(Driver& d, uint16_t step) { DrawGridOffset(d, step, 0, 0); }

}  // namespace vegadrv
