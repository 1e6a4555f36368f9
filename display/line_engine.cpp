#include "display/line_engine.hpp"

#include <utility>

#include "display/banks.hpp"
#include "display/frame_tables.hpp"
#include "display/rect_engine.hpp"
#include "display/register_setups.hpp"
#include "display/row_steps.hpp"
#include "display/span_writer.hpp"
#include "display/video_bytes.hpp"
#include "foundation/core_assert.hpp"
#include "platform/code_forms.hpp"

namespace vegadrv {

namespace {

// The native build hands a walk over the seam whole where both its ends lie
// on the screen (the adapter runs it without a batch in between) and a
// clipped walk's pixels in batches, and keeps a walk of its own for every
// kind of line; the 16-bit image writes each pixel as one walk for every
// sloped line reaches it, and hands a line along an axis to the rectangle
// engine's cut and rows, which there is both less code and fewer
// instructions. Both make the same accesses in the same order.
inline constexpr bool kBatchedLineWalk = platform::kFavoursSpeed;

inline int Abs(int v) { return v < 0 ? -v : v; }
inline int Max(int a, int b) { return a > b ? a : b; }
inline int Min(int a, int b) { return a < b ? a : b; }

// A clipped walk hands its pixels over the seam in batches: each entry is a
// byte read and then written with its mask, as ModifyVideoByte does. A walk
// flushes its batch before every bank switch, when it is full and at the
// end, so the accesses keep their order around the bank register's writes.
// The count and the bank stay in the walk's locals: the batch's byte stores
// could alias anything in memory.
constexpr uint16_t kBatchSize = 64;

// Hands the queued pixels over; the new count, 0.
inline uint16_t Flush(Driver& d, const platform::WindowByte* batch, uint16_t queued) {
    if (queued != 0) d.io.modifyWindowBytes(batch, queued);
    return 0;
}

// Four pixels' masks for the seam's walks, pixel k's in byte k: the dash
// pattern's from phase 0, or `mask` alone for a solid walk.
constexpr uint32_t kDashMasks = uint32_t{DashPattern[0]} | uint32_t{DashPattern[1]} << 8 |
                                uint32_t{DashPattern[2]} << 16 | uint32_t{DashPattern[3]} << 24;

// The masks of a walk resumed `skipped` pixels later.
constexpr uint32_t RotateMasks(uint32_t masks, unsigned skipped) {
    const unsigned bits = 8 * (skipped & 3);
    return bits == 0 ? masks : (masks >> bits) | (masks << (32 - bits));
}

// A column from `row` down, `count` rows, whose first byte is at `offset`
// in the bank selected for `row`: handed over whole, in two parts when it
// meets bank 1, the bank switched between them as a batched walk does. A
// template, so that the 16-bit image, which never calls it, never has it.
template <typename DriverType>
void WholeColumn(DriverType& d, uint16_t offset, int row, int count, uint32_t masks) {
    if (row < kFirstBank1Row && row + count > kFirstBank1Row) {
        const int above = kFirstBank1Row - row;
        d.io.modifyWindowColumn(offset, static_cast<uint16_t>(above), masks);
        SelectBank1(d);
        offset = static_cast<uint16_t>(offset + above * kBytesPerRow);  // the same column in bank 1
        d.io.modifyWindowColumn(offset, static_cast<uint16_t>(count - above), RotateMasks(masks, static_cast<unsigned>(above)));
        return;
    }
    d.io.modifyWindowColumn(offset, static_cast<uint16_t>(count), masks);
}

// A walk handed over whole, in two parts when it meets the other bank,
// switched in between. A template for the same reason as WholeColumn.
template <typename DriverType>
void HandOverWalk(DriverType& d, platform::LineWalk walk) {
    d.io.modifyWindowLine(walk);
    if (walk.count != 0) {
        SelectRowBank(d, walk.row);
        d.io.modifyWindowLine(walk);
    }
}

// One row from x1 to x2 (x1 <= x2, both on the screen).
void Span(Driver& d, int x1, int x2, int row) {
    const uint16_t offset = AddressPixel(d, static_cast<int16_t>(x1), static_cast<int16_t>(row));
    WriteSpan(d, offset, MakeSpanLayout(x1, x2));
}

// One column from row1 down to row2 (row1 <= row2, both on the screen),
// handed over whole.
void Column(Driver& d, int x, int row1, int row2) {
    const uint16_t offset = AddressPixel(d, static_cast<int16_t>(x), static_cast<int16_t>(row1));
    WholeColumn(d, offset, row1, row2 - row1 + 1, PixelMaskTable[x & 7] * 0x01010101u);
}

// An exact diagonal, walked downward (both ends on the screen).
void Diagonal(Driver& d, int x1, int row1, int x2, int row2) {
    if (row2 < row1) {
        std::swap(x1, x2);
        std::swap(row1, row2);
    }
    // Along the rows with an error term that always turns: x steps at every row.
    SelectRowBank(d, row1);
    HandOverWalk(d, platform::LineWalk{PixelOffset(0, row1), static_cast<int16_t>(x1), static_cast<int16_t>(row1),
                                       1, 0, 0, static_cast<int16_t>(x2 - x1 == row2 - row1 ? 1 : -1), 0,
                                       static_cast<uint16_t>(row2 - row1 + 1), 0, false, 0xFFFFFFFFu});
}

enum class Major { X, Rows };

// The Bresenham walk below for a line with both ends on the screen, handed
// over whole: the adapter steps the error term (the minor step chosen
// without a branch) and stops where the row meets the other bank. kStraight
// is a line along one axis (a dashed one: solid ones are spans and
// columns), whose minor coordinate never steps: a row of pixels or a column.
template <Major kMajor, bool kDashed, bool kStraight>
void WalkOnScreen(Driver& d, int a, int b, int a2, int e, int straight, int diagonal, int minorStep) {
    constexpr bool kAlongX = kMajor == Major::X;
    const int row = kAlongX ? b : a;
    const int x = kAlongX ? a : b;
    SelectRowBank(d, row);
    const uint16_t rowOffset = PixelOffset(0, row);
    const auto count = static_cast<uint16_t>(a2 - a + 1);
    if constexpr (kStraight) {
        const auto offset = static_cast<uint16_t>(rowOffset + (x >> 3));
        if constexpr (kAlongX) d.io.modifyWindowPixelRow(offset, static_cast<uint8_t>(x & 7), count, kDashMasks);
        else WholeColumn(d, offset, row, count, kDashMasks & (PixelMaskTable[x & 7] * 0x01010101u));
    } else {
        HandOverWalk(d, platform::LineWalk{rowOffset, static_cast<int16_t>(x), static_cast<int16_t>(row),
                                           static_cast<int16_t>(e), static_cast<int16_t>(straight),
                                           static_cast<int16_t>(diagonal), static_cast<int16_t>(minorStep),
                                           static_cast<uint16_t>(minorStep * kBytesPerRow), count, 0, kAlongX,
                                           kDashed ? kDashMasks : 0xFFFFFFFFu});
    }
}

// Bresenham along the major axis, in increasing order of it: left to right
// along X, downward along the rows. The minor coordinate steps only when the
// error term is strictly positive, so both end orders give the same pixels.
// kDashed masks each pixel with the dash phase; kClipped skips the pixels off
// the screen (the ends may lie anywhere) and stops once the walk has left it
// for good.

template <Major kMajor, bool kDashed, bool kClipped>
void Walk(Driver& d, int x1, int row1, int x2, int row2) {
    constexpr bool kAlongX = kMajor == Major::X;
    constexpr int kMajorMax = kAlongX ? kScreenMaxX : kScreenMaxRow;
    constexpr int kMinorMax = kAlongX ? kScreenMaxRow : kScreenMaxX;
    int a1 = kAlongX ? x1 : row1, b1 = kAlongX ? row1 : x1;
    int a2 = kAlongX ? x2 : row2, b2 = kAlongX ? row2 : x2;
    const int da = Abs(a2 - a1), db = Abs(b2 - b1);
    const int straight = 2 * db, diagonal = 2 * db - 2 * da;
    int e = 2 * db - da;
    if (a1 > a2) {
        std::swap(a1, a2);
        std::swap(b1, b2);
    }
    const int minorStep = b1 <= b2 ? 1 : -1;
    // Unclipped, every pixel lies between the two ends on the screen.
    VEGADRV_ASSERT(kClipped || (OnScreen(x1, row1) && OnScreen(x2, row2)));
    d.state.currentBank = kUnknownBank;
    if constexpr (!kClipped) {
        if (kDashed && db == 0) WalkOnScreen<kMajor, kDashed, true>(d, a1, b1, a2, e, straight, diagonal, minorStep);
        else WalkOnScreen<kMajor, kDashed, false>(d, a1, b1, a2, e, straight, diagonal, minorStep);
        return;
    }
    uint8_t bank = kUnknownBank;
    uint8_t phase = 0;
    platform::WindowByte batch[kBatchSize];
    uint16_t queued = 0;
    for (int a = a1, b = b1;;) {
        const int x = kAlongX ? a : b, row = kAlongX ? b : a;
        uint8_t mask = PixelMaskTable[x & 7];
        if constexpr (kDashed) {
            mask = static_cast<uint8_t>(mask & DashPattern[phase]);
            phase = static_cast<uint8_t>((phase + 1) & 3);
        }
        if (!kClipped || OnScreen(x, row)) {
            if (BankOfRow(row) != bank) {
                queued = Flush(d, batch, queued);
                bank = BankOfRow(row);
                SelectRowBank(d, row);
            }
            batch[queued] = {TestedPixelOffset(x, row), mask};
            if (++queued == kBatchSize) queued = Flush(d, batch, queued);
        }
        if (a >= a2) break;
        ++a;
        const bool minor = e > 0;  // chosen without a branch: the pattern is hard to predict
        b += minor ? minorStep : 0;
        e += minor ? diagonal : straight;
        if (kClipped && (a > kMajorMax || (minorStep > 0 ? b > kMinorMax : b < 0))) break;
    }
    Flush(d, batch, queued);
}

// The 16-bit image's walk for every sloped line, solid or dashed: the walk
// above with the kind of line and its major axis as values, each pixel
// written as the walk reaches it. The dash pattern turns a byte every pixel;
// a solid line's is all ones.
//
// With both ends on the screen the pixel's byte offset and mask step with
// it, and the bank changes where a row step carries into bank 1 or borrows
// back into bank 0; each major axis has a loop of its own, as a test of the
// axis at every pixel would cost two instructions there. Otherwise each
// pixel is tested and addressed on its own, in one loop for both axes, and
// the walk stops once it has left the screen for good.
inline uint32_t DashBits(bool dashed) { return dashed ? 0x0000FFFFu : 0xFFFFFFFFu; }
inline uint32_t NextDash(uint32_t bits) { return bits >> 8 | bits << 24; }

// One pixel to the right, or to the left, within the row.
inline void StepRight(uint16_t& offset, uint16_t& mask) {
    mask = static_cast<uint16_t>(mask >> 1);
    if (mask == 0) {
        mask = 0x80;
        ++offset;
    }
}
inline void StepLeft(uint16_t& offset, uint16_t& mask) {
    mask = static_cast<uint16_t>(mask << 1);
    if (mask == 0x100) {
        mask = 0x01;
        --offset;
    }
}

// An exact diagonal walks along X where either end is off the screen (the
// clipped walk's axis) or the line is dashed (the pattern's axis), and along
// the rows otherwise, downward, as the native build's diagonal does.
[[maybe_unused]] void EachPixelLine(Driver& d, int16_t x1, int16_t row1, int16_t x2, int16_t row2, bool dashed) {
    // Both X lie on the screen when their bits together do: 1023 is all ones.
    const bool clipped = static_cast<uint16_t>(x1 | x2) > kScreenMaxX || static_cast<uint16_t>(row1) > kScreenMaxRow ||
                         static_cast<uint16_t>(row2) > kScreenMaxRow;
    // The extents, taken as words: ends off the screen may lie 65,535 apart,
    // and the error terms take 32 bits.
    const int dx = static_cast<uint16_t>(x2 > x1 ? x2 - x1 : x1 - x2);
    const int dy = static_cast<uint16_t>(row2 > row1 ? row2 - row1 : row1 - row2);
    const bool alongX = dx > dy || (dx == dy && (dashed || clipped));
    // The native build's walks forget the bank first; its diagonal does not.
    if (alongX || dx != dy) d.state.currentBank = kUnknownBank;
    // a is the major coordinate, b the minor one.
    int16_t a1 = x1, b1 = row1, a2 = x2, b2 = row2;
    if (!alongX) {
        std::swap(a1, b1);
        std::swap(a2, b2);
    }
    const int da = alongX ? dx : dy, db = alongX ? dy : dx;
    const int straight = 2 * db, diagonal = 2 * db - 2 * da;
    int e = 2 * db - da;
    if (a1 > a2) {
        std::swap(a1, a2);
        std::swap(b1, b2);
    }
    const bool minorUp = b1 > b2;
    uint32_t dash = DashBits(dashed);
    if (clipped) {
        const int16_t aMax = alongX ? kScreenMaxX : kScreenMaxRow, bMax = alongX ? kScreenMaxRow : kScreenMaxX;
        for (int16_t a = a1, b = b1;;) {
            if (static_cast<uint16_t>(a) <= static_cast<uint16_t>(aMax) &&
                static_cast<uint16_t>(b) <= static_cast<uint16_t>(bMax)) {
                const int16_t x = alongX ? a : b, row = alongX ? b : a;
                SelectRowBank(d, row);
                ModifyVideoByte(d, TestedPixelOffset(x, row), static_cast<uint8_t>(PixelMaskTable[x & 7] & dash));
            }
            dash = NextDash(dash);
            if (a >= a2) break;
            ++a;
            if (e > 0) {
                b = static_cast<int16_t>(minorUp ? b - 1 : b + 1);
                e += diagonal;
            } else {
                e += straight;
            }
            if (a > aMax || (minorUp ? b < 0 : b > bMax)) break;
        }
        return;
    }
    // On the screen the terms fit in 16 bits. The mask is a word, which any
    // register holds.
    auto e16 = static_cast<int16_t>(e);
    const auto straight16 = static_cast<int16_t>(straight), diagonal16 = static_cast<int16_t>(diagonal);
    const int16_t x = alongX ? a1 : b1, row = alongX ? b1 : a1;
    uint16_t offset = AddressPixel(d, x, row);
    uint16_t mask = PixelMaskTable[x & 7];
    auto left = static_cast<int16_t>(da);
    if (alongX) {
        for (;; --left) {
            ModifyVideoByte(d, offset, static_cast<uint8_t>(mask & dash));
            if (left == 0) break;
            dash = NextDash(dash);
            StepRight(offset, mask);
            if (e16 > 0) {
                e16 = static_cast<int16_t>(e16 + diagonal16);
                offset = minorUp ? RowUp(d, offset) : NextRow(d, offset);
            } else {
                e16 = static_cast<int16_t>(e16 + straight16);
            }
        }
        return;
    }
    for (;; --left) {
        ModifyVideoByte(d, offset, static_cast<uint8_t>(mask & dash));
        if (left == 0) break;
        dash = NextDash(dash);
        offset = NextRow(d, offset);
        if (e16 > 0) {
            e16 = static_cast<int16_t>(e16 + diagonal16);
            if (minorUp) StepLeft(offset, mask);
            else StepRight(offset, mask);
        } else {
            e16 = static_cast<int16_t>(e16 + straight16);
        }
    }
}

template <bool kDashed, bool kClipped>
void WalkAlongX(Driver& d, int x1, int row1, int x2, int row2) {
    Walk<Major::X, kDashed, kClipped>(d, x1, row1, x2, row2);
}

template <bool kDashed, bool kClipped>
void WalkAlongRows(Driver& d, int x1, int row1, int x2, int row2) {
    Walk<Major::Rows, kDashed, kClipped>(d, x1, row1, x2, row2);
}

}  // namespace

void PreparePixelWrites(Driver& d) { SetupDrawColor(d); }

void WritePixel(Driver& d, int16_t x, int16_t row) {
    if (!OnScreen(x, row)) return;
    ModifyVideoByte(d, AddressPixel(d, x, row), PixelMaskTable[x & 7]);
}

void WriteColumn(Driver& d, int16_t x, int16_t row1, int16_t row2) {
    uint16_t offset = AddressPixel(d, x, row1);
    const uint8_t mask = PixelMaskTable[x & 7];
    for (auto rows = static_cast<int16_t>(row2 - row1);; --rows) {
        ModifyVideoByte(d, offset, mask);
        if (rows == 0) break;
        offset = NextRow(d, offset);
    }
}

void PlotPixel(Driver& d, int16_t x, int16_t row) {
    SetupDrawColor(d);
    WritePixel(d, x, row);
}

void DrawScreenLine(Driver& d, int16_t x1, int16_t row1, int16_t x2, int16_t row2) {
    SetupDrawColor(d);
    int ax = x1, arow = row1, bx = x2, brow = row2;
    if constexpr (!kBatchedLineWalk) {
        if (arow == brow || ax == bx) {
            if (ax > bx) std::swap(ax, bx);
            if (arow > brow) std::swap(arow, brow);
            DrawScreenRun(d, static_cast<int16_t>(ax), static_cast<int16_t>(arow), static_cast<int16_t>(bx),
                          static_cast<int16_t>(brow));
            return;
        }
    }
    if (arow == brow) {
        if (ax > bx) std::swap(ax, bx);
        if (arow < 0 || arow > kScreenMaxRow || bx < 0 || ax > kScreenMaxX) return;
        Span(d, Max(ax, 0), Min(bx, kScreenMaxX), arow);
        return;
    }
    if (ax == bx) {
        if (arow > brow) std::swap(arow, brow);
        if (ax < 0 || ax > kScreenMaxX || brow < 0 || arow > kScreenMaxRow) return;
        Column(d, ax, Max(arow, 0), Min(brow, kScreenMaxRow));
        return;
    }
    if constexpr (!kBatchedLineWalk) {
        EachPixelLine(d, static_cast<int16_t>(ax), static_cast<int16_t>(arow), static_cast<int16_t>(bx),
                      static_cast<int16_t>(brow), false);
    } else {
        const int dx = Abs(bx - ax), dy = Abs(brow - arow);
        if (!OnScreen(ax, arow) || !OnScreen(bx, brow)) {
            // An exact diagonal walked along X gives the same pixels.
            if (dx >= dy) WalkAlongX<false, true>(d, ax, arow, bx, brow);
            else WalkAlongRows<false, true>(d, ax, arow, bx, brow);
            return;
        }
        if (dx > dy) WalkAlongX<false, false>(d, ax, arow, bx, brow);
        else if (dx < dy) WalkAlongRows<false, false>(d, ax, arow, bx, brow);
        else Diagonal(d, ax, arow, bx, brow);
    }
}

void DrawScreenDashedLine(Driver& d, int16_t x1, int16_t row1, int16_t x2, int16_t row2) {
    SetupDrawColor(d);
    if constexpr (!kBatchedLineWalk) {
        EachPixelLine(d, x1, row1, x2, row2, true);
    } else {
        const bool clipped = !OnScreen(x1, row1) || !OnScreen(x2, row2);
        if (Abs(x2 - x1) >= Abs(row2 - row1)) {
            if (clipped) WalkAlongX<true, true>(d, x1, row1, x2, row2);
            else WalkAlongX<true, false>(d, x1, row1, x2, row2);
        } else {
            if (clipped) WalkAlongRows<true, true>(d, x1, row1, x2, row2);
            else WalkAlongRows<true, false>(d, x1, row1, x2, row2);
        }
    }
}

}  // namespace vegadrv
