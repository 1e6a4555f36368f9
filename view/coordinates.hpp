#pragma once
// The view: the window of world coordinates, the screen position of its
// corner, the zoom with its ScaleTable, and the current position.
//
// A window-relative coordinate d (world minus the window's minimum) maps to the
// screen offset d at zoom 1 and to ScaleTable[d] at any other zoom; one table
// serves both axes. The drawing routines clip against the window first and map
// what is left with MapToScreen.

#include <stdint.h>

#include "foundation/arith16.hpp"
#include "foundation/driver.hpp"

namespace vegadrv {

struct ScreenPoint {
    int16_t x;
    int16_t row;
};

void GetScreenExtent(Driver& d, FarPtr maxX, FarPtr maxY);
uint16_t GetZoom(Driver& d);
void SetZoom(Driver& d, uint16_t zoom);
void SetWindow(Driver& d, int16_t minX, int16_t minY, int16_t maxX, int16_t maxY);
void SetViewOrigin(Driver& d, int16_t x, int16_t row);
void MoveTo(Driver& d, int16_t x, int16_t y);
void MoveRel(Driver& d, int16_t dx, int16_t dy);

// The screen offset of a window-relative coordinate. An index past the entries
// the table block holds (a relative coordinate beyond what any build covers,
// or any index once the table is gone) is not looked up: it maps to d div zoom,
// the value a large enough table would hold.
inline int16_t ScreenOffset(Driver& d, int16_t relative) {
    if (d.state.zoomFactor == 1) return relative;
    const uint16_t index = static_cast<uint16_t>(relative);
    if (index < d.state.scaleTableEntries)
        return static_cast<int16_t>(d.io.readWord(FarPtr{static_cast<uint16_t>(2 * index), d.state.scaleTableSegment}));
    return static_cast<int16_t>(index / d.state.zoomFactor);
}

// At zoom 1 both offsets are the relative coordinates themselves, tested once.
inline ScreenPoint MapToScreen(Driver& d, int16_t x, int16_t y) {
    int16_t relX = Wrap16(x - d.state.windowMinX);
    int16_t relY = Wrap16(y - d.state.windowMinY);
    if (d.state.zoomFactor != 1) {
        relX = ScreenOffset(d, relX);
        relY = ScreenOffset(d, relY);
    }
    return ScreenPoint{Wrap16(d.state.viewOriginX + relX), Wrap16(d.state.viewOriginY + relY)};
}

// Moves the current position by a displacement, each sum wrapping to 16 bits:
// the one way every relative entry moves it.
inline void MoveCurrentBy(DriverState& s, int16_t dx, int16_t dy) {
    s.currentX = Wrap16(s.currentX + dx);
    s.currentY = Wrap16(s.currentY + dy);
}

}  // namespace vegadrv
