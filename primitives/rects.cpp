#include "primitives/rects.hpp"

#include "display/rect_engine.hpp"
#include "primitives/clip.hpp"
#include "view/coordinates.hpp"

namespace vegadrv {

void ClipAndMapRect(Driver& d, int16_t x1, int16_t y1, int16_t x2, int16_t y2, ScreenRectCore core) {
    WorldRect r{x1, y1, x2, y2};
    if (!CutRect(d.state, r)) return;
    const ScreenPoint topLeft = MapToScreen(d, r.left, r.top);
    const ScreenPoint bottomRight = MapToScreen(d, r.right, r.bottom);
    core(d, topLeft.x, topLeft.row, bottomRight.x, bottomRight.row);
}

void EraseRect(Driver& d, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    ClipAndMapRect(d, x1, y1, x2, y2, &EraseScreenRect);
}

void FillRect(Driver& d, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    ClipAndMapRect(d, x1, y1, x2, y2, &FillScreenRect);
}

void InvertRect(Driver& d, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    ClipAndMapRect(d, x1, y1, x2, y2, &InvertScreenRect);
}

}  // namespace vegadrv
