#pragma once
// Constant tables of the planar frame buffer: 128 bytes per row, rows 0-511 in
// bank 0 and rows 512-767 in bank 1, bit 7 the leftmost pixel of a byte.

#include <stdint.h>

#include "foundation/core_assert.hpp"
#include "platform/code_forms.hpp"

namespace vegadrv {

inline constexpr int kScreenRows = 768;
inline constexpr int kScreenColumns = 1024;
inline constexpr uint16_t kBytesPerRow = 128;
inline constexpr int16_t kFirstBank1Row = 512;

// The bank that holds a screen row.
constexpr uint8_t BankOfRow(int row) { return row < kFirstBank1Row ? 0 : 1; }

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

// The native build looks a row's offset up; the 16-bit image shifts the row
// by seven in a 16-bit register, as few instructions as the look-up and no
// 1.5 KB table in its data.
inline constexpr bool kRowOffsetsLookedUp = platform::kFavoursSpeed;

[[gnu::always_inline]] inline uint16_t UncheckedRowOffset(int row) {
    if constexpr (kRowOffsetsLookedUp) return RowOffsetTable.offset[row];
    else return static_cast<uint16_t>(static_cast<uint16_t>(row) * kBytesPerRow);
}

// The offset of a screen row within its bank. Rows off the screen have no
// offset; the native build stops on one.
[[gnu::always_inline]] inline uint16_t RowOffset(int row) {
    VEGADRV_ASSERT(static_cast<unsigned>(row) < kScreenRows);
    return UncheckedRowOffset(row);
}

// The offset of the byte that holds pixel (x, row) within the row's bank;
// x is 0-1023.
[[gnu::always_inline]] inline uint16_t PixelOffset(int x, int row) {
    return static_cast<uint16_t>(RowOffset(row) + (x >> 3));
}

// The same, unchecked, for a per-pixel walk that has tested its pixels
// itself: there a second test would cost as much as the table look-up.
[[gnu::always_inline]] inline uint16_t TestedPixelOffset(int x, int row) {
    return static_cast<uint16_t>(UncheckedRowOffset(row) + (x >> 3));
}

inline constexpr uint8_t PixelMaskTable[8] = {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01};
inline constexpr uint8_t LeftEdgeMasks[8] = {0xFF, 0x7F, 0x3F, 0x1F, 0x0F, 0x07, 0x03, 0x01};
inline constexpr uint8_t RightEdgeMasks[8] = {0x80, 0xC0, 0xE0, 0xF0, 0xF8, 0xFC, 0xFE, 0xFF};

}  // namespace vegadrv
