#pragma once
// Opening and closing the graphics display.

#include <stdint.h>

#include "foundation/driver.hpp"

namespace vegadrv {

inline constexpr uint8_t kDisplayOpen = 0xFF;
inline constexpr uint8_t kGraphicsMode = 0x65;  // 1024 x 768, 16 colours

uint16_t OpenDisplay(Driver& d, FarPtr workSegment, uint16_t zoomLimit, FarPtr status);
void CloseDisplay(Driver& d);

// The adapter part of opening: check, mode switch, WorkBuffer, screen clear.
// Returns the status byte to report, or kStatusReported when DOS refused the
// WorkBuffer and its code is written already.
inline constexpr uint8_t kStatusReported = 0xFF;
uint8_t InitAdapter(Driver& d, FarPtr workSegment, FarPtr status);
// The video part of closing, then the WorkBuffer's release.
void RestoreVideo(Driver& d);

}  // namespace vegadrv
