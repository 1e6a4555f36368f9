#pragma once
// The arrow cursor as a sprite: white with a black outline whatever the
// current colour and drawing mode, drawn over the picture with the bytes
// under it kept in the SpriteSaveArea, so that erasing it puts the picture
// back in all four planes.

#include <stdint.h>

#include "foundation/driver.hpp"

namespace vegadrv {

inline constexpr uint8_t kArrowRows = 15;

// One byte per row from the tip down, bit 7 the leftmost column. Screen mask:
// a 0 bit turns the pixel black; shape: a 1 bit turns it white.
struct ArrowMaskTables {
    uint8_t screenMask[kArrowRows];
    uint8_t shape[kArrowRows];
};
extern const ArrowMaskTables ArrowMasks;

// Draws the first `rows` rows (1 to 15) of the arrow with its tip at screen
// (x, row). The caller keeps the whole sprite on the screen (x + 7 <= 1023,
// row + rows - 1 <= 767) and draws only while no arrow is shown.
void DrawArrowSprite(Driver& d, uint8_t rows, int16_t x, int16_t row);

// Puts back the bytes that the last DrawArrowSprite saved; only while an
// arrow is shown.
void EraseArrowSprite(Driver& d);

}  // namespace vegadrv
