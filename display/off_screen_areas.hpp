#pragma once
// Off-screen video memory: bank 1 from offset 8000h, past the last screen
// row. Only the latch copies write here, each into its own area; a byte of an
// area holds all four planes of eight pixels.

#include <stdint.h>

namespace vegadrv {

inline constexpr uint8_t kOffScreenBank = 1;

// The bytes under the arrow cursor, row after row without gaps (at most 15
// rows of 2 bytes).
inline constexpr uint16_t kSpriteSaveArea = 0x80C8;
inline constexpr uint16_t kSpriteSaveAreaBytes = 0x20;

// One saved screen region, packed row after row, up to the end of the bank.
inline constexpr uint16_t kRegionStore = kSpriteSaveArea + kSpriteSaveAreaBytes;
inline constexpr uint16_t kRegionStoreBytes = static_cast<uint16_t>(0x10000 - kRegionStore);

static_assert(kRegionStore == 0x80E8 && kRegionStoreBytes == 32536);

}  // namespace vegadrv
