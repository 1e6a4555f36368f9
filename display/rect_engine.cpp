#include "display/rect_engine.hpp"

#include <type_traits>

#include "display/banks.hpp"
#include "display/frame_tables.hpp"
#include "display/line_engine.hpp"
#include "display/register_setups.hpp"
#include "display/row_steps.hpp"
#include "display/span_writer.hpp"
#include "display/video_bytes.hpp"
#include "foundation/core_assert.hpp"
#include "platform/code_forms.hpp"

namespace vegadrv {

namespace {

// The native build hands whole-width rows over as one run per bank and
// other rows whole, a call a bank, and has a loop for erasing and one for
// drawing; the 16-bit image writes every rectangle row by row in one loop,
// the complement a value. Both make the same accesses in the same order.
inline constexpr bool kBatchedRectRows = platform::kFavoursSpeed;

// A rectangle's edges: ints in the native build, words in the 16-bit image,
// whose compares and moves of them are shorter so.
using ScreenCoord = std::conditional_t<kBatchedRectRows, int, int16_t>;

struct ScreenRect {
    ScreenCoord left, top, right, bottom;
};

// Cuts the run from lo to hi on one axis to 0..max; false when it is out of
// order or misses that range.
inline bool CutToAxis(ScreenCoord& lo, ScreenCoord& hi, ScreenCoord max) {
    if (lo > hi || hi < 0 || lo > max) return false;
    if (lo < 0) lo = 0;
    if (hi > max) hi = max;
    return true;
}

// Cuts the rectangle to the screen; false when it is out of order or nothing
// of it is on the screen.
bool CutToScreen(ScreenRect& r) {
    return CutToAxis(r.left, r.right, kScreenMaxX) && CutToAxis(r.top, r.bottom, kScreenMaxRow);
}

// Rows as wide as the screen lie back to back in the window, so the rows of
// one bank are one run of whole bytes (in pieces that a run's count holds);
// the walk still steps into bank 1 where the row walk does.
template <bool kComplement>
void DrawWholeRows(Driver& d, const ScreenRect& r) {
    constexpr int kMaxRunRows = 0xFFFF / kBytesPerRow;
    uint16_t offset = AddressPixel(d, 0, static_cast<int16_t>(r.top));
    for (int row = r.top;;) {
        int last = row < kFirstBank1Row ? kFirstBank1Row - 1 : kScreenMaxRow;
        if (last > r.bottom) last = r.bottom;
        if (last > row + kMaxRunRows - 1) last = row + kMaxRunRows - 1;
        const uint16_t rows = static_cast<uint16_t>(last - row + 1);
        d.io.modifyWindowRun(offset, static_cast<uint16_t>(rows * kBytesPerRow), kComplement ? 0x00 : 0xFF);
        if (last == r.bottom) break;
        offset = NextRow(d, static_cast<uint16_t>(offset + (rows - 1) * kBytesPerRow));
        row = last + 1;
    }
}

// The rows from `offset` (the top row's first byte, its bank selected), in
// two parts when they meet bank 1, switched between them as the row walk
// does.
template <bool kComplement>
void DrawWholeRectRows(Driver& d, const ScreenRect& r, const SpanLayout& span, uint16_t offset) {
    const auto data = [](uint8_t mask) { return kComplement ? static_cast<uint8_t>(~mask) : mask; };
    const platform::RowBytes bytes{data(span.firstMask), data(0xFF), data(span.lastMask), span.fullBytes,
                                   span.firstMask != 0};
    const int rows = r.bottom - r.top + 1;
    if (r.top < kFirstBank1Row && r.bottom >= kFirstBank1Row) {
        const int above = kFirstBank1Row - r.top;
        d.io.modifyWindowRows(offset, static_cast<uint16_t>(above), bytes);
        SelectBank1(d);
        offset = static_cast<uint16_t>(offset + above * kBytesPerRow);  // the same column in bank 1
        d.io.modifyWindowRows(offset, static_cast<uint16_t>(rows - above), bytes);
        return;
    }
    d.io.modifyWindowRows(offset, static_cast<uint16_t>(rows), bytes);
}

// The 16-bit image's rows: each byte's data is its mask XOR `flip`. The
// native build names it only in the form it does not take.
[[maybe_unused]] void DrawRowsEachSpan(Driver& d, const ScreenRect& r, uint8_t flip) {
    const SpanLayout span = MakeSpanLayout(r.left, r.right);
    const bool lastFull = span.lastMask == 0xFF;
    const auto run = static_cast<uint16_t>(span.fullBytes + (lastFull ? 1 : 0));
    const auto firstData = static_cast<uint8_t>(span.firstMask ^ flip);
    const auto fullData = static_cast<uint8_t>(0xFF ^ flip);
    const auto lastData = static_cast<uint8_t>(span.lastMask ^ flip);
    uint16_t offset = AddressPixel(d, static_cast<int16_t>(r.left), static_cast<int16_t>(r.top));
    for (auto rows = static_cast<int16_t>(r.bottom - r.top);; --rows) {
        uint16_t at = offset;
        if (span.firstMask != 0) ModifyVideoByte(d, at++, firstData);
        d.io.modifyWindowRun(at, run, fullData);
        if (!lastFull) ModifyVideoByte(d, static_cast<uint16_t>(at + run), lastData);
        if (rows == 0) break;
        offset = NextRow(d, offset);
    }
}

// Every row of the rectangle, each byte read, then written with its mask, or
// with the mask's complement when kComplement (erasing with AND).
template <bool kComplement>
void DrawRows(Driver& d, const ScreenRect& r) {
    if constexpr (!kBatchedRectRows) {
        DrawRowsEachSpan(d, r, kComplement ? 0xFF : 0x00);
    } else if (r.left == 0 && r.right == kScreenMaxX) {
        DrawWholeRows<kComplement>(d, r);
    } else {
        // AddressPixel's work, inline: a small rectangle's call is mostly
        // its set-up.
        const SpanLayout span = MakeSpanLayout(r.left, r.right);
        SelectRowBank(d, r.top);
        DrawWholeRectRows<kComplement>(d, r, span,
                                       PixelOffset(static_cast<int16_t>(r.left), static_cast<int16_t>(r.top)));
    }
}

}  // namespace

void EraseScreenRect(Driver& d, int16_t left, int16_t top, int16_t right, int16_t bottom) {
    ScreenRect r{left, top, right, bottom};
    if (!CutToScreen(r)) return;
    SetupErase(d);
    DrawRows<true>(d, r);
    RestoreDefaultModes(d);
}

void InvertScreenRect(Driver& d, int16_t left, int16_t top, int16_t right, int16_t bottom) {
    ScreenRect r{left, top, right, bottom};
    if (!CutToScreen(r)) return;
    SetupXorFunction(d);
    EnableAllPlanes(d);
    DrawRows<false>(d, r);
    RestoreDefaultModes(d);
}

void DrawScreenRun(Driver& d, int16_t left, int16_t top, int16_t right, int16_t bottom) {
    VEGADRV_ASSERT(left == right || top == bottom);
    ScreenRect r{left, top, right, bottom};
    if (!CutToScreen(r)) return;
    if (r.top != r.bottom) WriteColumn(d, left, static_cast<int16_t>(r.top), static_cast<int16_t>(r.bottom));
    else DrawRows<false>(d, r);
}

void FillScreenRect(Driver& d, int16_t left, int16_t top, int16_t right, int16_t bottom) {
    ScreenRect r{left, top, right, bottom};
    if (r.left > r.right || r.top > r.bottom) return;
    // One column is a vertical line (or a single pixel) in the current colour.
    if (left == right) {
        DrawScreenLine(d, left, top, right, bottom);
        return;
    }
    if (!CutToScreen(r)) return;
    SetupDrawColor(d);
    DrawRows<false>(d, r);
}

}  // namespace vegadrv
