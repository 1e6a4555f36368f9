#include "text/bitmap_transform.hpp"

#include "foundation/core_assert.hpp"
#include "foundation/far_advance.hpp"

namespace vegadrv {

namespace {

constexpr uint8_t kMirror = 4;
constexpr uint8_t kQuarterTurns = 3;
constexpr uint8_t kCounterClockwise = 1;
constexpr uint8_t kClockwise = 3;

constexpr uint32_t RowBytes(int32_t lastColumn) { return static_cast<uint32_t>(lastColumn / 8 + 1); }

// The product of the turned image's margins, taken to 32 bits, and the words
// cleared for it: a little more than the turned image, whatever the turn.
constexpr uint32_t ClearProduct(int32_t a, int32_t b) { return static_cast<uint32_t>((a + 9) * (b + 9)); }
constexpr uint32_t ClearedWords(uint32_t product) { return ((product / 8 + 1) / 2) + 1; }

// What is left to do after the mirror step: the quarter turns, with
// orientation 6 (mirrored top to bottom) left as the row-reversed copy alone.
constexpr uint8_t TurnOf(uint8_t orientation) {
    return (orientation & kMirror) ? static_cast<uint8_t>((orientation ^ 2) & kQuarterTurns) : orientation;
}

void SetBit(Driver& d, FarPtr area, uint32_t row, uint32_t column, uint32_t rowBytes) {
    const FarPtr at = FarAdvance(area, row * rowBytes + column / 8);
    d.io.writeByte(at, static_cast<uint8_t>(d.io.readByte(at) | (0x80u >> (column % 8))));
}

}  // namespace

bool CanTransformBitmap(const DriverState& s, int16_t lastColumn, int16_t lastRow, uint8_t orientation) {
    if (s.workBufferPtr.segment == 0 || lastColumn < 0 || lastRow < 0) return false;
    if ((orientation & kMirror) && RowBytes(lastColumn) * static_cast<uint32_t>(lastRow + 1) > kWorkAreaBytes)
        return false;
    if (TurnOf(orientation) == 0) return true;
    const uint32_t product = ClearProduct(lastColumn, lastRow);
    return product <= 0xFFFF && 2 * ClearedWords(product) <= kWorkAreaBytes;
}

void TransformBitmap(Driver& d, FarPtr& image, int16_t lastColumn, int16_t lastRow, uint8_t orientation) {
    VEGADRV_ASSERT(CanTransformBitmap(d.state, lastColumn, lastRow, orientation));
    const uint32_t a = static_cast<uint32_t>(lastColumn), b = static_cast<uint32_t>(lastRow);
    const uint32_t sb = RowBytes(lastColumn);

    // The mirror: the rows copied last first.
    if (orientation & kMirror) {
        const FarPtr copy = d.state.scratchPtr;
        for (uint32_t r = 0; r <= b; ++r)
            for (uint32_t k = 0; k < sb; ++k)
                d.io.writeByte(FarAdvance(copy, r * sb + k), d.io.readByte(FarAdvance(image, (b - r) * sb + k)));
        image = copy;
    }
    const uint8_t turn = TurnOf(orientation);
    if (turn == 0) return;

    const FarPtr area = d.state.workBufferPtr;
    const uint32_t words = ClearedWords(ClearProduct(lastColumn, lastRow));
    for (uint32_t w = 0; w < words; ++w) d.io.writeWord(FarAdvance(area, 2 * w), 0);

    // Every set source pixel sets its one bit of the turned image.
    const uint32_t db = b / 8 + 1;
    for (uint32_t r = 0; r <= b; ++r) {
        for (uint32_t k = 0; k < sb; ++k) {
            const uint8_t bits = d.io.readByte(FarAdvance(image, r * sb + k));
            for (uint32_t n = 0; n < 8 && bits != 0; ++n) {
                const uint32_t c = 8 * k + n;
                if (c > a) break;
                if ((bits & (0x80u >> n)) == 0) continue;
                if (turn == kCounterClockwise) SetBit(d, area, a - c, r, db);
                else if (turn == kClockwise) SetBit(d, area, c, b - r, db);
                else SetBit(d, area, b - r, a - c, sb);
            }
        }
    }
    image = area;
}

}  // namespace vegadrv
