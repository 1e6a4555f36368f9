#pragma once
// Stroke text: glyphs of the stroke font multiplied by a size and drawn as
// world-coordinate lines, so they are clipped to the window and follow the
// zoom. (X, Y) is the left end of the first character's baseline. A negative
// size writes a column of upright characters at a pitch of 10 units; size 0
// draws nothing. Size 1 at zoom 1 is drawn in the bitmap font instead, except
// a single character with a code of 32 or less.
//
// The symbol marker, a length-prefixed string of length 0 followed by FFh,
// passed to DrawStrokePText, arms the symbol index for the next character that
// a stroke-text call draws; the next stroke-text call of any kind disarms it.

#include <stdint.h>

#include "foundation/driver.hpp"
#include "platform/far_ptr.hpp"
#include "text/text_source.hpp"

namespace vegadrv {

void DrawStrokeText(Driver& d, int16_t limit, FarPtr text, int16_t x, int16_t y, int16_t size);
void DrawStrokeTextRel(Driver& d, int16_t limit, FarPtr text, int16_t dx, int16_t dy, int16_t size);
void DrawStrokePText(Driver& d, FarPtr text, int16_t x, int16_t y, int16_t size);
void DrawStrokePTextRel(Driver& d, FarPtr text, int16_t dx, int16_t dy, int16_t size);

// Draws a length-prefixed string with the pen at the current position; the
// current position is the start of the text again afterwards.
void RenderStrokeText(Driver& d, const TextSource& text, int16_t size);

}  // namespace vegadrv
