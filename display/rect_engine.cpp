#include "display/rect_engine.hpp"

#include "display/banks.hpp"
#include "display/frame_tables.hpp"
#include "display/line_engine.hpp"
#include "display/register_setups.hpp"
#include "display/row_steps.hpp"
#include "display/span_writer.hpp"

namespace vegadrv {

namespace {

struct ScreenRect {
    int left, top, right, bottom;
};

// Cuts the rectangle to the screen; false when it is out of order or nothing
// of it is on the screen.
bool CutToScreen(ScreenRect& r) {
    if (r.left > r.right || r.top > r.bottom) return false;
    if (r.right < 0 || r.left > kScreenMaxX || r.bottom < 0 || r.top > kScreenMaxRow) return false;
    if (r.left < 0) r.left = 0;
    if (r.top < 0) r.top = 0;
    if (r.right > kScreenMaxX) r.right = kScreenMaxX;
    if (r.bottom > kScreenMaxRow) r.bottom = kScreenMaxRow;
    return true;
}

// Every row of the rectangle, each byte read, then written with its mask, or
// with the mask's complement when kComplement (erasing with AND).
template <bool kComplement>
void DrawRows(Driver& d, const ScreenRect& r) {
    const SpanLayout span = MakeSpanLayout(r.left, r.right);
    uint16_t offset = AddressPixel(d, static_cast<int16_t>(r.left), static_cast<int16_t>(r.top));
    for (int row = r.top;; ++row) {
        WriteSpan<kComplement>(d, offset, span);
        if (row == r.bottom) break;
        offset = NextRow(d, offset);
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
