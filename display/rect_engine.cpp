#include "display/rect_engine.hpp"

#include "display/banks.hpp"
#include "display/frame_tables.hpp"
#include "display/line_engine.hpp"
#include "display/register_setups.hpp"
#include "display/video_bytes.hpp"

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

// Every row of the rectangle: a partial first byte unless the left edge is on
// a byte boundary, the full bytes, and a last byte that is always written; or
// one byte when the row lies within it (a single column among them). Each
// byte is read, then written with its mask, or with the mask's complement
// when kComplement (erasing with AND).
template <bool kComplement>
void DrawRows(Driver& d, const ScreenRect& r) {
    const auto data = [](uint8_t mask) { return kComplement ? static_cast<uint8_t>(~mask) : mask; };
    const int b = r.left & 7;
    const int w = r.right - r.left;
    const bool oneByte = b != 0 && b + w <= 7;
    const bool partialFirst = b != 0 && !oneByte;
    const int rest = partialFirst ? r.right - ((r.left & ~7) + 8) : w;
    const uint8_t firstData = data(oneByte ? static_cast<uint8_t>(LeftEdgeMasks[b] & RightEdgeMasks[b + w])
                                           : LeftEdgeMasks[b]);
    const uint8_t fullData = data(0xFF);
    const uint8_t lastData = data(RightEdgeMasks[rest & 7]);
    const int fullBytes = rest >> 3;

    uint16_t rowStart = AddressPixel(d, static_cast<int16_t>(r.left), static_cast<int16_t>(r.top));
    for (int row = r.top;; ++row) {
        uint16_t offset = rowStart;
        if (oneByte) {
            ModifyVideoByte(d, offset, firstData);
        } else {
            if (partialFirst) ModifyVideoByte(d, offset++, firstData);
            for (int k = fullBytes; k > 0; --k) ModifyVideoByte(d, offset++, fullData);
            ModifyVideoByte(d, offset, lastData);
        }
        if (row == r.bottom) break;
        rowStart = NextRow(d, rowStart);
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
