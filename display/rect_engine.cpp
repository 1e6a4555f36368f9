#include "display/rect_engine.hpp"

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

struct ScreenRect {
    int16_t left, top, right, bottom;
};

// Cuts the rectangle to the screen; false when it is out of order or nothing
// of it is on the screen. Each side is clamped first: a rectangle out of
// order stays out of order, and one beside the screen comes out of order.
bool CutToScreen(ScreenRect& r) {
    if (r.left < 0) r.left = 0;
    if (r.top < 0) r.top = 0;
    if (r.right > kScreenMaxX) r.right = kScreenMaxX;
    if (r.bottom > kScreenMaxRow) r.bottom = kScreenMaxRow;
    return r.left <= r.right && r.top <= r.bottom;
}

// Rows as wide as the screen lie back to back in the window, so the rows of
// one bank are one run of whole bytes (in pieces that a run's count holds);
// the walk still steps into bank 1 where the row walk does.
template <bool kComplement>
[[gnu::noinline]] void DrawWholeRows(Driver& d, const ScreenRect& r) {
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

// The bytes of MakeSpanLayout(left, right) as the seam's rows take them,
// each byte's data its mask or the mask's complement, without a branch: a
// small rectangle's ends change with every call. Everything follows from
// `end`, the right end's pixel counted from the left end's byte.
template <bool kComplement>
platform::RowBytes RowBytesOf(int left, int right) {
    const auto data = [](unsigned mask) { return static_cast<uint8_t>(kComplement ? ~mask : mask); };
    const int skipped = left & 7;
    const int end = skipped + (right - left);
    const bool oneByte = end < 8;
    const bool hasFirst = skipped != 0 && !oneByte;
    const unsigned firstMask = LeftEdgeMasks[skipped];
    const unsigned lastMask = RightEdgeMasks[end & 7] & (oneByte ? firstMask : 0xFFu);
    return {data(firstMask), data(0xFF), data(lastMask), static_cast<uint8_t>((end >> 3) - (hasFirst ? 1 : 0)),
            hasFirst};
}

// Rows that meet bank 1: the part above it, then bank 1 selected as the row
// walk does, then the rest.
[[maybe_unused, gnu::noinline]] void DrawRectRowsAcrossBank1(Driver& d, int top, int rows,
                                                             const platform::RowBytes& bytes, uint16_t offset) {
    const int above = kFirstBank1Row - top;
    d.io.modifyWindowRows(offset, static_cast<uint16_t>(above), bytes);
    SelectBank1(d);
    offset = static_cast<uint16_t>(offset + above * kBytesPerRow);  // the same column in bank 1
    d.io.modifyWindowRows(offset, static_cast<uint16_t>(rows - above), bytes);
}

// The rows from `offset` (the top row's first byte, its bank selected). The
// native rows' alone, inline in their one caller, the rare cases out of
// line so that the common one saves few registers.
[[maybe_unused, gnu::always_inline]] inline void DrawWholeRectRows(Driver& d, const ScreenRect& r,
                                                                  const platform::RowBytes& bytes, uint16_t offset) {
    const int rows = r.bottom - r.top + 1;
    // top < kFirstBank1Row <= bottom in one compare (top <= bottom): rarely
    // true, so the branch is foreseen where the two tests of top were not.
    if (static_cast<unsigned>(kFirstBank1Row - 1 - r.top) < static_cast<unsigned>(rows - 1))
        return DrawRectRowsAcrossBank1(d, r.top, rows, bytes, offset);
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
        SelectRowBankOnChange(d, r.top);
        DrawWholeRectRows(d, r, RowBytesOf<kComplement>(r.left, r.right),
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
    // One column is a vertical line (or a single pixel) in the current colour;
    // the cut finds any other rectangle out of order.
    if (left == right) {
        if (top <= bottom) DrawScreenLine(d, left, top, right, bottom);
        return;
    }
    ScreenRect r{left, top, right, bottom};
    if (!CutToScreen(r)) return;
    SetupDrawColor(d);
    DrawRows<false>(d, r);
}

}  // namespace vegadrv
