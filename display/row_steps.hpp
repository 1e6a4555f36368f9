#pragma once
// Stepping a byte offset one row down or up. 512 rows of 128 bytes fill the
// 64 KB window exactly, so the step from row 511 to row 512 is the one that
// carries out of 16 bits (the offset wraps to the same column in bank 1) and
// the step back up is the one that borrows. Row walks switch bank only there.

#include <stdint.h>

#include "display/banks.hpp"
#include "display/frame_tables.hpp"
#include "foundation/driver.hpp"

namespace vegadrv {

// One row down; on the carry, bank 1 for reading and writing.
inline uint16_t NextRow(Driver& d, uint16_t offset) {
    const uint16_t next = static_cast<uint16_t>(offset + kBytesPerRow);
    if (next < offset) SelectBank1(d);
    return next;
}

// One row up; on the borrow, bank 0 for reading and writing.
inline uint16_t RowUp(Driver& d, uint16_t offset) {
    if (offset < kBytesPerRow) SelectBank0(d);
    return static_cast<uint16_t>(offset - kBytesPerRow);
}

}  // namespace vegadrv
