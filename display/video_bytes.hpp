#pragma once
// Byte-level helpers of the drawing loops, inline so that the window access
// compiles into the loop.

#include <stdint.h>

#include "display/banks.hpp"
#include "display/frame_tables.hpp"
#include "foundation/driver.hpp"

namespace vegadrv {

// Reads the byte (loading the latches from it) and writes `data` over it.
[[gnu::always_inline]] inline void ModifyVideoByte(Driver& d, uint16_t offset, uint8_t data) {
    (void)d.io.readWindow(offset);
    d.io.writeWindow(offset, data);
}

// Selects the bank of `row`, touching the adapter only on a change.
inline void SelectRowBank(Driver& d, int row) {
    if (row < kFirstBank1Row) {
        if (d.state.currentBank != 0) SelectBank0(d);
    } else if (d.state.currentBank != 1) {
        SelectBank1(d);
    }
}

// Steps a row offset down one row; the carry out of 16 bits is the step from
// row 511 to row 512, which continues in bank 1.
inline uint16_t NextRow(Driver& d, uint16_t offset) {
    const uint16_t next = static_cast<uint16_t>(offset + kBytesPerRow);
    if (next < offset) SelectBank1(d);
    return next;
}

}  // namespace vegadrv
