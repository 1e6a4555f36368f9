#pragma once
// Moving screen rows to and from off-screen memory through the latches. With
// SetupLatchCopy in force (write mode 1, all planes), reading a byte loads the
// latches from all four planes and writing any byte stores them: one read and
// one write move eight pixels of every plane. The caller selects the read and
// write banks apart before the copy.

#include <stdint.h>

#include "display/row_steps.hpp"
#include "foundation/driver.hpp"

namespace vegadrv {

enum class LatchCopyWay : uint8_t { ScreenToStore, StoreToScreen };

// Copies `rows` rows of `bytesPerRow` bytes between the screen, from
// `screenOffset` down, and a packed store from `storeOffset`, each byte at
// increasing offsets by one read and one write. After each row the screen
// offset steps one row down; the step from row 511 to row 512 selects bank 1
// for both reading and writing, where the rows below and the store both lie.
template <LatchCopyWay kWay>
inline void CopyRowsThroughLatches(Driver& d, uint16_t screenOffset, uint16_t storeOffset, uint16_t rows,
                                   uint16_t bytesPerRow) {
    for (uint16_t row = 0; row < rows; ++row) {
        for (uint16_t k = 0; k < bytesPerRow; ++k, ++storeOffset) {
            const uint16_t screenByte = static_cast<uint16_t>(screenOffset + k);
            if constexpr (kWay == LatchCopyWay::ScreenToStore)
                d.io.writeWindow(storeOffset, d.io.readWindow(screenByte));
            else
                d.io.writeWindow(screenByte, d.io.readWindow(storeOffset));
        }
        screenOffset = NextRow(d, screenOffset);
    }
}

}  // namespace vegadrv
