#include "display/bitmap_blit.hpp"

#include "display/banks.hpp"
#include "display/frame_tables.hpp"
#include "display/register_setups.hpp"
#include "display/row_steps.hpp"
#include "display/video_bytes.hpp"
#include "foundation/far_advance.hpp"

namespace vegadrv {

namespace {

constexpr int kLastColumnByte = kBytesPerRow - 1;
constexpr int kLastRow = kScreenRows - 1;

// Screen bytes `first` to `last` of one row, counted from the byte at
// `offset` that holds the row's first bit. Screen byte k takes image byte k
// shifted right by `shift` and, in its top bits, the bits that image byte
// k - 1 shifted out: the low byte of the two shifted together. The byte
// after the last image byte takes only the bits shifted out.
void WriteImageRow(Driver& d, FarPtr src, uint16_t offset, unsigned shift, int bytes, int first, int last) {
    unsigned pair = first > 0 ? d.io.readByte(FarAdvance(src, static_cast<uint32_t>(first - 1))) : 0;
    for (int k = first; k <= last; ++k) {
        pair = (pair << 8) | (k < bytes ? d.io.readByte(FarAdvance(src, static_cast<uint32_t>(k))) : 0u);
        ModifyVideoByte(d, static_cast<uint16_t>(offset + k), static_cast<uint8_t>(pair >> shift));
    }
}

}  // namespace

void BlitImageRows(Driver& d, FarPtr image, uint16_t stride, int16_t rows, int16_t bytes, int16_t x, int16_t row) {
    if (rows <= 0 || bytes <= 0) return;
    const unsigned shift = static_cast<unsigned>(x) & 7u;
    const int column = x >> 3;  // the screen byte of the first bit, rounded down
    const int screenBytes = bytes + (shift != 0);

    // The part of each row and the rows that lie on the screen.
    const int first = column < 0 ? -column : 0;
    const int last = screenBytes - 1 < kLastColumnByte - column ? screenBytes - 1 : kLastColumnByte - column;
    const int skipped = row < 0 ? -row : 0;
    const int top = row + skipped;
    const int bottom = row + rows - 1 < kLastRow ? row + rows - 1 : kLastRow;
    if (first > last || top > bottom) return;

    SetupDrawColor(d);
    FarPtr src = FarAdvance(image, static_cast<uint32_t>(skipped) * stride);
    // The row's start is stepped, not the first byte's offset, so that the
    // carry into bank 1 is found even when the first byte lies left of the
    // screen.
    SelectRowBank(d, top);
    uint16_t rowStart = RowOffset(top);
    for (int y = top;; ++y) {
        WriteImageRow(d, src, static_cast<uint16_t>(rowStart + column), shift, bytes, first, last);
        if (y == bottom) break;
        rowStart = NextRow(d, rowStart);
        src = FarStep(src, stride);
    }
}

}  // namespace vegadrv
