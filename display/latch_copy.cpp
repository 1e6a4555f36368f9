/*
 * Moves screen rows to or from off-screen memory through one shared loop whose direction is fixed
 * at compile time. Saving expects the caller to have set up the latches and the read bank, and
 * leaves the modes as they are; restoring does its own setup and cleanup.
 */
#include "display/latch_copy.hpp"

#include "display/banks.hpp"
#include "display/off_screen_areas.hpp"
#include "display/register_setups.hpp"
#include "display/row_steps.hpp"

namespace vegadrv {

namespace {

enum class LatchCopyWay : uint8_t { ScreenToStore, StoreToScreen };

// Each byte by one read and one write, the caller's banks selected.
template <LatchCopyWay kWay>
inline void CopyRowsThroughLatches(Driver& d, uint16_t screenOffset, uint16_t storeOffset, uint16_t rows,
                                   uint16_t bytesPerRow) {
    for (uint16_t row = 0; row < rows; ++row) {
        // storeOffset runs on across rows: three rows of 2 bytes fill store bytes 0 to 5.
        // screenOffset stays at the row's start for the step below.
        for (uint16_t k = 0; k < bytesPerRow; ++k, ++storeOffset) {
            const uint16_t screenByte = static_cast<uint16_t>(screenOffset + k);
            if constexpr (kWay == LatchCopyWay::ScreenToStore)
                d.io.writeWindow(storeOffset, d.io.readWindow(screenByte));
            else
                d.io.writeWindow(screenByte, d.io.readWindow(storeOffset));
        }
        // Runs after the last row too, so a copy ending at row 511 still selects bank 1.
        screenOffset = NextRow(d, screenOffset);
    }
}

}  // namespace

void SaveRowsToStore(Driver& d, uint16_t screenOffset, uint16_t storeOffset, uint16_t rows, uint16_t bytesPerRow) {
    SelectWriteBank(d, kOffScreenBank);
    CopyRowsThroughLatches<LatchCopyWay::ScreenToStore>(d, screenOffset, storeOffset, rows, bytesPerRow);
}

void RestoreRowsFromStore(Driver& d, uint16_t firstRow, uint16_t screenOffset, uint16_t storeOffset, uint16_t rows,
                          uint16_t bytesPerRow) {
    SetupLatchCopy(d);
    d.state.currentBank = kUnknownBank;
    SelectRowBank(d, firstRow);
    SelectReadBank(d, kOffScreenBank);  // writes stay in the first row's bank
    CopyRowsThroughLatches<LatchCopyWay::StoreToScreen>(d, screenOffset, storeOffset, rows, bytesPerRow);
    RestoreDefaultModes(d);
    // Reads and writes may have ended in different banks, which one bank number cannot describe.
    d.state.currentBank = kUnknownBank;
}

}  // namespace vegadrv
