#include "display/banks.hpp"

#include "display/adapter_registers.hpp"
#include "display/frame_tables.hpp"

namespace vegadrv {

void ModifyBankRegister(Driver& d, uint8_t bits, uint8_t value) {
    const uint8_t old = d.io.readSequencer(reg::kBankSelect);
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

uint16_t AddressPixel(Driver& d, int16_t x, int16_t row) {
    if (row < kFirstBank1Row) SelectBank0(d);
    else SelectBank1(d);
    return static_cast<uint16_t>(RowOffsetTable.offset[row] + (x >> 3));
}

}  // namespace vegadrv
