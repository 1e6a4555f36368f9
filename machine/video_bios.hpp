#pragma once
// The video BIOS: current mode, active display page, a text cursor per page,
// and the adapter's extended functions (inquiry, extended mode set).
// Setting a mode (00h or 6F05h) resets the adapter's registers and locks its
// extended registers (VegaAdapter::resetForModeSet), keeps video memory, makes
// page 0 active and keeps the cursor positions, so only an explicit cursor
// call moves a cursor. Without the adapter, 6F00h leaves BX as it was and
// 6F05h does nothing.

#include <stdint.h>

#include "machine/vega_adapter.hpp"

namespace vegadrv::machine {

class VideoBios {
public:
    static constexpr int kPages = 8;
    static constexpr uint8_t kExtendedMode = 0x65;

    explicit VideoBios(VegaAdapter& adapter) : adapter_(adapter) {}

    struct Cursor {
        uint8_t row = 0, column = 0;
    };

    uint8_t mode = 0x03;
    uint8_t page = 0;
    Cursor cursor[kPages];
    bool adapterPresent = true;

    void setMode(uint8_t m) {
        mode = static_cast<uint8_t>(m & 0x7F);
        page = 0;
        adapter_.resetForModeSet();
    }
    void selectPage(uint8_t p) {
        if (p < kPages) page = p;
    }
    void setCursor(uint8_t p, uint8_t row, uint8_t column) {
        if (p < kPages) cursor[p] = Cursor{row, column};
    }
    // The extended mode set: only mode 65h is known; other modes are refused.
    bool setExtendedMode(uint8_t m) {
        if (!adapterPresent || m != kExtendedMode) return false;
        mode = m;
        page = 0;
        adapter_.resetForModeSet();
        return true;
    }

private:
    VegaAdapter& adapter_;
};

}  // namespace vegadrv::machine
