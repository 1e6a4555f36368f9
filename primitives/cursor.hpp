#pragma once
// The one cursor of the host: the arrow sprite, or a crosshair of two arms
// inverted over the picture. The driver remembers what it drew, so that the
// next call removes exactly that; it never hides the cursor by itself, so the
// host hides it before it draws under it or changes the view.

#include <stdint.h>

#include "foundation/driver.hpp"

namespace vegadrv {

// Removes the cursor that is shown, then, unless `show` is 0, shows it at
// world (x, y) in the current style.
void ShowCursor(Driver& d, uint8_t show, int16_t x, int16_t y);

// Hides the cursor in its old style, then takes the new style (0 arrow, any
// other value crosshair) and the crosshair's arm; shown again by ShowCursor.
void SetCursorStyle(Driver& d, uint8_t style, int16_t arm);

// Inverts the crosshair's two arms of `arm` world units each side of (x, y),
// clipped to the window; the centre, in both, keeps its value. Drawn twice at
// one place it is gone.
void DrawCrosshair(Driver& d, int16_t x, int16_t y, int16_t arm);

}  // namespace vegadrv
