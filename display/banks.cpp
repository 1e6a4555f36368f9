/*
 * Switches the adapter's banks by rewriting their bits in one sequencer register, while
 * `currentBank` remembers the last joint choice to save repeated accesses.
 */
#include "display/banks.hpp"

#include "display/adapter_registers.hpp"

namespace vegadrv {

void ModifyBankRegister(Driver& d, uint8_t bits, uint8_t value) {
    const uint8_t old = d.io.readSequencer(reg::kBankSelect);
    // From 0x05 (both banks 1), read bank 0 gives 0x01: writes stay in bank 1.
    d.io.writeSequencer(reg::kBankSelect, static_cast<uint8_t>((old & ~bits) | (value & bits)));
}

void SelectBank0(Driver& d) {
    if (d.state.currentBank == 0) return;
    d.state.currentBank = 0;
    ModifyBankRegister(d, reg::kBankBits, 0x00);
}

void SelectBank1(Driver& d) {
    if (d.state.currentBank == 1) return;
    d.state.currentBank = 1;
    ModifyBankRegister(d, reg::kBankBits, reg::kBothBanks1);
}

void SelectReadBank(Driver& d, uint8_t bank) {
    // One number cannot describe split banks, so the next joint selection must reach the register.
    d.state.currentBank = kUnknownBank;
    ModifyBankRegister(d, reg::kReadBankBits, static_cast<uint8_t>(bank * reg::kReadBank1));
}

void SelectWriteBank(Driver& d, uint8_t bank) {
    d.state.currentBank = kUnknownBank;
    ModifyBankRegister(d, reg::kWriteBankBits, static_cast<uint8_t>(bank * reg::kWriteBank1));
}

uint16_t AddressPixel(Driver& d, int16_t x, int16_t row) {
    // The cast turns -1 into 65535, so one compare checks both ends.
    VEGADRV_ASSERT(static_cast<uint16_t>(x) < kScreenColumns);
    SelectRowBank(d, row);
    return PixelOffset(x, row);
}

}  // namespace vegadrv
