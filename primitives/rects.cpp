#include "primitives/rects.hpp"

#include "display/rect_engine.hpp"
#include "view/coordinates.hpp"

namespace vegadrv {

void ClipAndMapRect(Driver& d, int16_t x1, int16_t y1, int16_t x2, int16_t y2, ScreenRectCore core) {
    if (x1 > x2 || x1 > d.state.windowMaxX || x2 < d.state.windowMinX) return;
    const int16_t relLeft = x1 > d.state.windowMinX ? static_cast<int16_t>(x1 - d.state.windowMinX) : int16_t{0};
    const int16_t relRight = static_cast<int16_t>((x2 < d.state.windowMaxX ? x2 : d.state.windowMaxX) - d.state.windowMinX);
    if (y1 > y2 || y1 > d.state.windowMaxY || y2 < d.state.windowMinY) return;
    const int16_t relTop = y1 > d.state.windowMinY ? static_cast<int16_t>(y1 - d.state.windowMinY) : int16_t{0};
    const int16_t relBottom = static_cast<int16_t>((y2 < d.state.windowMaxY ? y2 : d.state.windowMaxY) - d.state.windowMinY);
    core(d, static_cast<int16_t>(d.state.viewOriginX + ScreenOffset(d, relLeft)),
         static_cast<int16_t>(d.state.viewOriginY + ScreenOffset(d, relTop)),
         static_cast<int16_t>(d.state.viewOriginX + ScreenOffset(d, relRight)),
         static_cast<int16_t>(d.state.viewOriginY + ScreenOffset(d, relBottom)));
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
