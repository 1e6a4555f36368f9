#include "primitives/rects.hpp"

#include "display/rect_engine.hpp"
#include "platform/code_forms.hpp"
#include "primitives/clip.hpp"
#include "view/coordinates.hpp"

namespace vegadrv {

namespace {

// The native build gives each entry its own front end, the window cut inline
// and its core called directly; the 16-bit image shares one, the core passed
// in.
inline constexpr bool kFrontEndPerEntry = platform::kFavoursSpeed;

[[gnu::always_inline]] inline void CutMapAndDraw(Driver& d, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                                                 ScreenRectCore core) {
    WorldRect r{x1, y1, x2, y2};
    if (!CutRectWith<kFrontEndPerEntry ? &CutRunInline : &CutRun>(d.state, r)) return;
    const ScreenPoint topLeft = MapToScreen(d, r.left, r.top);
    const ScreenPoint bottomRight = MapToScreen(d, r.right, r.bottom);
    core(d, topLeft.x, topLeft.row, bottomRight.x, bottomRight.row);
}

// At zoom 1 every corner moves by the same amount, the origin less the
// window's minimum, the sums wrapping as MapToScreen's.
[[gnu::always_inline]] inline void CutShiftAndDraw(Driver& d, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                                                   ScreenRectCore core) {
    const DriverState& s = d.state;
    WorldRect r{x1, y1, x2, y2};
    if (!CutRectWith<&CutRunInline>(s, r)) return;
    const auto byX = static_cast<int16_t>(s.viewOriginX - s.windowMinX);
    const auto byY = static_cast<int16_t>(s.viewOriginY - s.windowMinY);
    core(d, Wrap16(r.left + byX), Wrap16(r.top + byY), Wrap16(r.right + byX), Wrap16(r.bottom + byY));
}

// The native entries take zoom 1 in their own few instructions and leave
// any other zoom, with its scale table, to the shared front end.
template <ScreenRectCore kCore>
void ClipAndMap(Driver& d, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    if (kFrontEndPerEntry && d.state.zoomFactor == 1) CutShiftAndDraw(d, x1, y1, x2, y2, kCore);
    else ClipAndMapRect(d, x1, y1, x2, y2, kCore);
}

}  // namespace

void ClipAndMapRect(Driver& d, int16_t x1, int16_t y1, int16_t x2, int16_t y2, ScreenRectCore core) {
    CutMapAndDraw(d, x1, y1, x2, y2, core);
}

void EraseRect(Driver& d, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    ClipAndMap<&EraseScreenRect>(d, x1, y1, x2, y2);
}

void FillRect(Driver& d, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    ClipAndMap<&FillScreenRect>(d, x1, y1, x2, y2);
}

void InvertRect(Driver& d, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    ClipAndMap<&InvertScreenRect>(d, x1, y1, x2, y2);
}

}  // namespace vegadrv
