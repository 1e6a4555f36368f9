#pragma once
// Bank selection and pixel addressing. The selections skip every register
// access when the wanted bank is already `currentBank`; a routine that changes
// the bank register by other means sets `currentBank` to kUnknownBank.

#include <stdint.h>

#include "foundation/driver.hpp"

namespace vegadrv {

void SelectBank0(Driver& d);
void SelectBank1(Driver& d);
// Bank register read, modify, write: only the bits in `bits` change to `value`.
void ModifyBankRegister(Driver& d, uint8_t bits, uint8_t value);

// Selects the bank of `row` and returns the byte offset of (x, row) in the
// window; the pixel's bit is PixelMaskTable[x mod 8].
uint16_t AddressPixel(Driver& d, int16_t x, int16_t row);

}  // namespace vegadrv
