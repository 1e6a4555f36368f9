#include "text/bitmap_image.hpp"

#include "display/bitmap_blit.hpp"
#include "foundation/arith16.hpp"
#include "foundation/far_advance.hpp"
#include "text/bitmap_transform.hpp"
#include "view/coordinates.hpp"

namespace vegadrv {

namespace {

constexpr int16_t kMostBytesPerRow = 128;
constexpr uint8_t kLastOrientation = 7;

// The image rows (or pixels) cut by a side that an overhang of v world units
// passes: ceiling(v / zoom) when v > 0, else 0, looked up as the mapping of
// v + zoom - 1, which is v itself at zoom 1.
int16_t CutBy(Driver& d, int16_t v) {
    if (v <= 0) return 0;
    return ScreenOffset(d, Wrap16(v + d.state.zoomFactor - 1));
}

// The screen offset of a window-relative coordinate of either sign, a
// negative one truncated toward zero.
int16_t SignedOffset(Driver& d, int16_t v) {
    return v < 0 ? Wrap16(-ScreenOffset(d, Wrap16(-v))) : ScreenOffset(d, v);
}

// Points `image` at the image to draw: the host's own for orientation 0,
// else the one built in the WorkBuffer. False, with nothing built, when the
// turned image cannot be built or the drawn image as the host describes it
// would reach past the half of the WorkBuffer that holds it.
bool PrepareImage(Driver& d, FarPtr& image, int16_t rows, int16_t bytesPerRow, int16_t lastColumn, int16_t lastRow,
                  uint8_t orientation) {
    if (orientation == 0) return true;
    if (static_cast<uint16_t>(rows) > kWorkAreaBytes / static_cast<uint16_t>(bytesPerRow)) return false;
    if (!CanTransformBitmap(d.state, lastColumn, lastRow, orientation)) return false;
    TransformBitmap(d, image, lastColumn, lastRow, orientation);
    return true;
}

}  // namespace

void DrawBitmap(Driver& d, FarPtr image, int16_t rows, int16_t bytesPerRow, int16_t dx, int16_t dy,
                int16_t lastColumn, int16_t lastRow, uint8_t orientation) {
    MoveCurrentBy(d.state, dx, dy);
    const DriverState& s = d.state;
    const uint16_t z = s.zoomFactor;
    if (z == 0 || rows <= 0 || bytesPerRow <= 0 || bytesPerRow > kMostBytesPerRow || orientation > kLastOrientation)
        return;

    // (x, y): the world position of the top-left pixel; the extent is taken
    // in 16 bits, like every sum below.
    const int16_t x = s.currentX, y = s.currentY;
    const int16_t width = Wrap16(8 * bytesPerRow * z);
    const int16_t height = Wrap16(rows * z);
    if (x > s.windowMaxX || y > s.windowMaxY || Wrap16(x + width) < s.windowMinX || Wrap16(y + height) < s.windowMinY)
        return;

    const int16_t bottomCut = CutBy(d, Wrap16(y + height - 1 - s.windowMaxY));
    const int16_t topCut = CutBy(d, Wrap16(s.windowMinY - y));
    const int16_t screenRow = Wrap16(s.viewOriginY + SignedOffset(d, Wrap16(y - s.windowMinY)) + topCut);
    const int16_t rightCut = CutBy(d, Wrap16(x + width - 1 - s.windowMaxX));
    const int16_t leftCut = CutBy(d, Wrap16(s.windowMinX - x));
    const int16_t screenX = Wrap16(s.viewOriginX + SignedOffset(d, Wrap16(x - s.windowMinX)));

    // Cut across by whole bytes: the visible bytes of each row, one image
    // row apart. Each cut lies in 0 to 32767, so the differences do not wrap:
    // the rows left are the image's rows less both cuts.
    const auto leftBytes = static_cast<uint16_t>((static_cast<uint16_t>(leftCut) + 7) / 8);
    const auto rightBytes = static_cast<uint16_t>((static_cast<uint16_t>(rightCut) + 7) / 8);
    const int16_t visibleBytes = Wrap16(bytesPerRow - leftBytes - rightBytes);
    if (visibleBytes <= 0) return;
    const int16_t rowsAboveBottom = Wrap16(rows - bottomCut);
    if (rowsAboveBottom <= 0) return;
    const int16_t visibleRows = Wrap16(rowsAboveBottom - topCut);
    if (visibleRows <= 0) return;
    if (!PrepareImage(d, image, rows, bytesPerRow, lastColumn, lastRow, orientation)) return;
    const uint32_t first = static_cast<uint32_t>(bytesPerRow) * static_cast<uint16_t>(topCut) + leftBytes;
    BlitImageRows(d, FarAdvance(image, first), static_cast<uint16_t>(bytesPerRow), visibleRows, visibleBytes,
                  Wrap16(screenX + 8 * leftBytes), screenRow);
}

}  // namespace vegadrv
