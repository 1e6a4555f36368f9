#pragma once
// The current colour, the drawing modes (OR, XOR, highlight) and the saved
// drawing state.

#include <stdint.h>

#include "foundation/driver.hpp"

namespace vegadrv {

// The planes of each colour; 7 and 8 are exchanged.
inline constexpr uint8_t ColorPlaneTable[16] = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x08,
                                                0x07, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F};
inline constexpr uint8_t DefaultColorMap[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};

uint8_t GetColor(Driver& d);
void SetColor(Driver& d, uint8_t color);
void SaveDrawState(Driver& d);
void RestoreDrawState(Driver& d);
void SetHighlightMode(Driver& d);
void SetNormalMode(Driver& d);
void SetXorMode(Driver& d);

}  // namespace vegadrv
