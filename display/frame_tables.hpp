#pragma once
// Constant tables of the planar frame buffer: 128 bytes per row, rows 0-511 in
// bank 0 and rows 512-767 in bank 1, bit 7 the leftmost pixel of a byte.

#include <stdint.h>

namespace vegadrv {

inline constexpr int kScreenRows = 768;
inline constexpr uint16_t kBytesPerRow = 128;
inline constexpr int16_t kFirstBank1Row = 512;

struct RowOffsets {
    uint16_t offset[kScreenRows];
};

constexpr RowOffsets MakeRowOffsetTable() {
    RowOffsets t{};
    for (int row = 0; row < kScreenRows; ++row)
        t.offset[row] = static_cast<uint16_t>((row * kBytesPerRow) & 0xFFFF);
    return t;
}

inline constexpr RowOffsets RowOffsetTable = MakeRowOffsetTable();

inline constexpr uint8_t PixelMaskTable[8] = {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01};
inline constexpr uint8_t LeftEdgeMasks[8] = {0xFF, 0x7F, 0x3F, 0x1F, 0x0F, 0x07, 0x03, 0x01};
inline constexpr uint8_t RightEdgeMasks[8] = {0x80, 0xC0, 0xE0, 0xF0, 0xF8, 0xFC, 0xFE, 0xFF};

}  // namespace vegadrv
