#pragma once
// The 8 x 8 bitmap font: 96 glyphs for the codes 32 to 127, 8 bytes each. Byte
// k of a glyph is the row k rows above the cell's bottom row; bit 7 is the
// leftmost pixel. Capitals and digits use bytes 1 to 7; byte 0 holds only
// descenders and the underscore.

#include <stdint.h>

namespace vegadrv {

inline constexpr int kFirstBitmapCode = 32;
inline constexpr int kBitmapGlyphCount = 96;
inline constexpr int kBitmapGlyphBytes = 8;

struct BitmapFont {
    uint8_t bytes[kBitmapGlyphCount * kBitmapGlyphBytes];
};

extern const BitmapFont Font8x8;

}  // namespace vegadrv
