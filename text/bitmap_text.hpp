#pragma once
// Text in the 8 x 8 bitmap font, at zoom 1 only, and the driver's banner.
// (X, Y) is the world position of the first cell's left column and bottom row;
// the cells follow each other every 8 pixels. Only glyph pixels are written,
// in the current colour and raster function. Bit 7 of a code adds an overbar.

#include <stdint.h>

#include "foundation/driver.hpp"
#include "platform/far_ptr.hpp"
#include "text/text_source.hpp"

namespace vegadrv {

// Entries. `limit` cuts a NUL-terminated text after limit + 1 characters.
void DrawText(Driver& d, int16_t limit, FarPtr text, int16_t x, int16_t y);
void DrawTextRel(Driver& d, int16_t limit, FarPtr text, int16_t dx, int16_t dy);
void DrawPText(Driver& d, FarPtr text, int16_t x, int16_t y);
void DrawPTextRel(Driver& d, FarPtr text, int16_t dx, int16_t dy);
void ShowBanner(Driver& d);

// DrawPText and DrawPTextRel on a string from either source.
void DrawPTextFrom(Driver& d, const TextSource& text, int16_t x, int16_t y);
void DrawPTextRelFrom(Driver& d, const TextSource& text, int16_t dx, int16_t dy);

// Draws a length-prefixed string at the current position, clipped to the
// window character by character horizontally and all or nothing vertically.
// The current position is not moved.
void RenderBitmapText(Driver& d, const TextSource& text);

// Draws the cell of `code` with its left column at screen x and its bottom row
// at screen row y. No clipping: the cell must lie on the screen. An overbar
// that would lie above row 0 is left out.
void DrawGlyph8x8(Driver& d, uint8_t code, int16_t x, int16_t y);

}  // namespace vegadrv
