#include "primitives/cursor.hpp"

#include "display/arrow_sprite.hpp"
#include "foundation/arith16.hpp"
#include "primitives/rects.hpp"
#include "view/coordinates.hpp"

namespace vegadrv {

namespace {

void ShowCrosshair(Driver& d, uint8_t show, int16_t x, int16_t y) {
    DriverState& s = d.state;
    if (s.cursorShown != 0) {
        DrawCrosshair(d, s.cursorX, s.cursorY, s.cursorArm);
        s.cursorShown = 0;
    }
    if (show == 0) return;
    s.cursorX = x;
    s.cursorY = y;
    DrawCrosshair(d, x, y, s.cursorArm);
    s.cursorShown = 1;  // even when no pixel of it lies in the window
}

void ShowArrow(Driver& d, uint8_t show, int16_t x, int16_t y) {
    DriverState& s = d.state;
    if (s.cursorShown != 0) {
        EraseArrowSprite(d);
        s.cursorShown = 0;
    }
    if (show == 0) return;
    // Only the window's lower bounds are tested: the arrow may stand right of
    // or below the window, as long as it is wholly on the screen.
    const int16_t relX = Wrap16(x - s.windowMinX);
    const int16_t relY = Wrap16(y - s.windowMinY);
    if (relX < 0 || relY < 0) return;
    const int16_t sx = Wrap16(s.viewOriginX + ScreenOffset(d, relX));
    const int16_t sy = Wrap16(s.viewOriginY + ScreenOffset(d, relY));
    // A sum that wraps past 32767 lands left of or above the screen.
    if (sx < 0 || sy < 0) return;
    if (sx + 7 > s.screenMaxX || sy > s.screenMaxY) return;
    const int rowsLeft = s.screenMaxY + 1 - sy;  // cut at the bottom of the screen
    DrawArrowSprite(d, static_cast<uint8_t>(rowsLeft < kArrowRows ? rowsLeft : kArrowRows), sx, sy);
    s.cursorShown = 1;
}

}  // namespace

void DrawCrosshair(Driver& d, int16_t x, int16_t y, int16_t arm) {
    if (arm == 0) return;
    InvertRect(d, x, Wrap16(y - arm), x, Wrap16(y + arm));
    InvertRect(d, Wrap16(x - arm), y, Wrap16(x + arm), y);
}

void ShowCursor(Driver& d, uint8_t show, int16_t x, int16_t y) {
    if (d.state.cursorStyle != 0) ShowCrosshair(d, show, x, y);
    else ShowArrow(d, show, x, y);
}

void SetCursorStyle(Driver& d, uint8_t style, int16_t arm) {
    ShowCursor(d, 0, 0, 0);
    d.state.cursorStyle = style;
    d.state.cursorArm = arm;
}

}  // namespace vegadrv
