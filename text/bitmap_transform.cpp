#include "text/bitmap_transform.hpp"

#include "display/frame_tables.hpp"
#include "foundation/core_assert.hpp"
#include "foundation/far_advance.hpp"

namespace vegadrv {

namespace {

constexpr uint8_t kMirror = 4;
constexpr uint8_t kQuarterTurns = 3;
constexpr uint8_t kCounterClockwise = 1;
constexpr uint8_t kHalfTurn = 2;
constexpr uint8_t kClockwise = 3;

constexpr uint16_t RowBytes(uint16_t lastColumn) { return static_cast<uint16_t>(lastColumn / 8 + 1); }

// The words cleared for the turned image, from the product of its margins:
// a little more than the turned image, whatever the turn.
constexpr uint16_t ClearedWords(uint16_t product) { return static_cast<uint16_t>(((product / 8 + 1) / 2) + 1); }

// The largest product whose cleared words fit the first half of the
// WorkBuffer; the words grow with the product.
constexpr uint16_t kMostClearProduct = 65527;
static_assert(2 * ClearedWords(kMostClearProduct) <= kWorkAreaBytes &&
              2 * ClearedWords(kMostClearProduct + 1) > kWorkAreaBytes);

// What is left to do after the mirror step: the quarter turns, with
// orientation 6 (mirrored top to bottom) left as the row-reversed copy alone.
constexpr uint8_t TurnOf(uint8_t orientation) {
    return (orientation & kMirror) ? static_cast<uint8_t>((orientation ^ 2) & kQuarterTurns) : orientation;
}

}  // namespace

bool CanTransformBitmap(const DriverState& s, int16_t lastColumn, int16_t lastRow, uint8_t orientation) {
    if (s.workBufferPtr.segment == 0 || lastColumn < 0 || lastRow < 0) return false;
    const auto a = static_cast<uint16_t>(lastColumn), b = static_cast<uint16_t>(lastRow);
    if ((orientation & kMirror) && static_cast<uint16_t>(b + 1) > kWorkAreaBytes / RowBytes(a)) return false;
    if (TurnOf(orientation) == 0) return true;
    // The margins a + 9 and b + 9, whose product is tested as a quotient.
    return static_cast<uint16_t>(b + 9) <= kMostClearProduct / static_cast<uint16_t>(a + 9);
}

// Every offset below stays under 64 KB: the images CanTransformBitmap takes
// hold at most 8 KB, and the turned one fits the 8 KB cleared for it.
void TransformBitmap(Driver& d, FarPtr& image, int16_t lastColumn, int16_t lastRow, uint8_t orientation) {
    VEGADRV_ASSERT(CanTransformBitmap(d.state, lastColumn, lastRow, orientation));
    const auto a = static_cast<uint16_t>(lastColumn), b = static_cast<uint16_t>(lastRow);
    const uint16_t sb = RowBytes(a);

    // The mirror: the rows copied last first.
    if (orientation & kMirror) {
        const FarPtr copy = d.state.scratchPtr;
        uint16_t to = 0;
        for (auto from = static_cast<uint16_t>(b * sb);; from = static_cast<uint16_t>(from - sb)) {
            for (uint16_t k = 0; k < sb; ++k, ++to)
                d.io.writeByte(FarStep(copy, to), d.io.readByte(FarStep(image, static_cast<uint16_t>(from + k))));
            if (from == 0) break;
        }
        image = copy;
    }
    const uint8_t turn = TurnOf(orientation);
    if (turn == 0) return;

    const FarPtr area = d.state.workBufferPtr;
    const uint16_t words = ClearedWords(static_cast<uint16_t>((a + 9) * (b + 9)));
    for (uint16_t w = 0; w < words; ++w) d.io.writeWord(FarStep(area, static_cast<uint16_t>(2 * w)), 0);

    // Every set source pixel sets its one bit of the turned image: the bit of
    // column `column` in row `row`, rows `stride` bytes apart. A quarter turn
    // puts a source row into one column; the half turn keeps rows as rows.
    const uint16_t db = static_cast<uint16_t>(b / 8 + 1);
    const uint16_t stride = turn == kHalfTurn ? sb : db;
    uint16_t from = 0;
    for (uint16_t r = 0; r <= b; ++r) {
        for (uint16_t c = 0; c <= a; c = static_cast<uint16_t>(c + 8)) {
            uint8_t bits = d.io.readByte(FarStep(image, from++));
            for (uint16_t n = c; bits != 0 && n <= a; ++n, bits = static_cast<uint8_t>(bits << 1)) {
                if ((bits & 0x80) == 0) continue;
                uint16_t row = static_cast<uint16_t>(b - r), column = static_cast<uint16_t>(a - n);
                if (turn == kCounterClockwise) row = column, column = r;
                else if (turn == kClockwise) column = row, row = n;
                const FarPtr at = FarStep(area, static_cast<uint16_t>(row * stride + column / 8));
                d.io.writeByte(at, static_cast<uint8_t>(d.io.readByte(at) | PixelMaskTable[column % 8]));
            }
        }
    }
    image = area;
}

}  // namespace vegadrv
