#pragma once
// What the bits of a character code mean to both text renderers.

#include <stdint.h>

namespace vegadrv {

inline constexpr uint8_t kOverbarCode = 0x80;  // bit 7: draw a bar over the character
inline constexpr uint8_t kGlyphBits = 0x7F;    // the low seven bits select the glyph

}  // namespace vegadrv
