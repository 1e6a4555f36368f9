#pragma once
// Bank selection and pixel addressing. The bank register holds a read bank
// and a write bank; the selections of one bank set both alike and skip every
// register access when the wanted bank is already `currentBank`. A routine
// that changes the bank register by other means (the read or write bank
// alone) leaves `currentBank` at kUnknownBank.

#include <stdint.h>

#include "display/adapter_registers.hpp"
#include "display/frame_tables.hpp"
#include "foundation/driver.hpp"

namespace vegadrv {

void SelectBank0(Driver& d);
void SelectBank1(Driver& d);

// Bank register read, modify, write: only the bits in `bits` change to `value`.
void ModifyBankRegister(Driver& d, uint8_t bits, uint8_t value);

// Selects the bank of `row` for reading and writing, touching the adapter
// only on a change. Inline so that a per-pixel walk pays one compare.
inline void SelectRowBank(Driver& d, int row) {
    if (BankOfRow(row) == 0) {
        if (d.state.currentBank != 0) SelectBank0(d);
    } else if (d.state.currentBank != 1) {
        SelectBank1(d);
    }
}

// SelectRowBank for a figure whose bank changes at random from one call to
// the next (the native build's rectangles): one test for a change, the
// register's value by a select, the same accesses.
inline void SelectRowBankOnChange(Driver& d, int row) {
    const uint8_t bank = BankOfRow(row);
    if (bank == d.state.currentBank) return;
    d.state.currentBank = bank;
    ModifyBankRegister(d, reg::kBankBits, bank != 0 ? reg::kBothBanks1 : 0x00);
}

// Set the bank that reads come from, or the one that writes go to, and keep
// the other: how a latch copy moves bytes between the screen and off-screen
// memory. `bank` is 0 or 1.
void SelectReadBank(Driver& d, uint8_t bank);
void SelectWriteBank(Driver& d, uint8_t bank);

// Selects the bank of `row` and returns the byte offset of (x, row) in the
// window; the pixel's bit is PixelMaskTable[x mod 8].
uint16_t AddressPixel(Driver& d, int16_t x, int16_t row);

}  // namespace vegadrv
