#pragma once
// Moving screen rows to and from off-screen memory through the latches. With
// the latch copy set up (write mode 1, all planes), reading a byte loads the
// latches from all four planes and writing any byte stores them: one read and
// one write move eight pixels of every plane.
//
// Rows are copied byte by byte at increasing offsets, the store packed. After
// each row the screen offset steps one row down; the step from row 511 to row
// 512 selects bank 1 for both reading and writing, where the rows below and
// the store both lie.

#include <stdint.h>

#include "foundation/driver.hpp"

namespace vegadrv {

// Copies `rows` rows of `bytesPerRow` bytes of the screen, from
// `screenOffset` down, into off-screen memory from `storeOffset`, with the
// latch copy already set up: the off-screen bank written, the screen read
// from the bank that the caller selected for the first row.
void SaveRowsToStore(Driver& d, uint16_t screenOffset, uint16_t storeOffset, uint16_t rows, uint16_t bytesPerRow);

// Puts back `rows` rows of `bytesPerRow` bytes saved in off-screen memory
// from `storeOffset`, to the screen from `screenOffset` down, the first of
// them screen row `firstRow`: the latch copy set up, the first row's bank
// written and the off-screen bank read, then the default modes again and the
// bank left unknown. How the arrow's background and the saved region return.
void RestoreRowsFromStore(Driver& d, uint16_t firstRow, uint16_t screenOffset, uint16_t storeOffset, uint16_t rows,
                          uint16_t bytesPerRow);

}  // namespace vegadrv
