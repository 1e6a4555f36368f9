#pragma once
// Screen rows read back for the host as a one-bit-per-pixel image in the
// WorkBuffer: 128 bytes a row, bit 7 the leftmost pixel, a bit set where the
// pixel's value is not 0.

#include <stdint.h>

#include "foundation/driver.hpp"

namespace vegadrv {

inline constexpr uint16_t kReadbackBytesPerRow = 128;
inline constexpr int16_t kReadbackMaxRows = 128;  // the 16 KB WorkBuffer

// Reads `count` rows from `firstRow` into the WorkBuffer and fills the
// descriptor at `descriptor` with the image's far address and its bytes per
// row. Rows past the screen's last row stay 0 in the image. A count outside
// 1 to 128, a first row off the screen or no WorkBuffer writes nothing to
// host memory, the descriptor included.
void ReadScreenRows(Driver& d, int16_t firstRow, int16_t count, FarPtr descriptor);

}  // namespace vegadrv
