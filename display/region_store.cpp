/*
 * Copies one screen rectangle to off-screen video memory and back. SaveRegion records the first
 * row, start offset, bytes per row and row count in the driver state, and RestoreRegion works from
 * that record alone. The regionSaved flag links the two: saving raises it and restoring clears it,
 * so a second restore copies nothing.
 */
#include "display/region_store.hpp"

#include "display/banks.hpp"
#include "display/frame_tables.hpp"
#include "display/latch_copy.hpp"
#include "display/off_screen_areas.hpp"
#include "display/register_setups.hpp"

namespace vegadrv {

namespace {

constexpr uint8_t kRegionWaiting = 0xFF;

bool FitsTheStore(int left, int top, int right, int bottom) {
    if (left > right || top > bottom) return false;
    if (left < 0 || top < 0 || right >= kScreenColumns || bottom >= kScreenRows) return false;
    // Rows of at most 128 bytes: the store holds as many rows as that many
    // bytes go into it.
    const auto bytesPerRow = static_cast<uint16_t>(((right - (left & ~7)) >> 3) + 1);
    // For left 5 and right 16 a row starts at pixel 0 and takes 3 bytes. The division rounds down,
    // so a partial row at the store's end does not count.
    return static_cast<uint16_t>(bottom - top + 1) <= kRegionStoreBytes / bytesPerRow;
}

}  // namespace

void SaveRegion(Driver& d, int16_t left, int16_t top, int16_t right, int16_t bottom) {
    if (!FitsTheStore(left, top, right, bottom)) return;
    DriverState& s = d.state;
    SavedRegion& r = s.savedRegion;
    s.regionSaved = kRegionWaiting;
    SetupLatchCopy(d);
    // The latches carry whole bytes of eight pixels, so the left edge moves back to a byte
    // boundary: 13 becomes 8.
    const auto firstColumn = static_cast<int16_t>(left & ~7);
    r.firstRow = static_cast<uint16_t>(top);
    r.startOffset = AddressPixel(d, firstColumn, top);  // reads from the top row's bank
    r.bytesPerRow = static_cast<uint16_t>((static_cast<uint16_t>(right - firstColumn) >> 3) + 1);
    r.rowCount = static_cast<uint16_t>(bottom - top + 1);
    SaveRowsToStore(d, r.startOffset, kRegionStore, r.rowCount, r.bytesPerRow);
    RestoreDefaultModes(d);
    s.currentBank = kUnknownBank;
}

void RestoreRegion(Driver& d) {
    DriverState& s = d.state;
    if (s.regionSaved == 0) {
        s.currentBank = kUnknownBank;
        return;
    }
    const SavedRegion& r = s.savedRegion;
    s.regionSaved = 0;
    RestoreRowsFromStore(d, r.firstRow, r.startOffset, kRegionStore, r.rowCount, r.bytesPerRow);
}

}  // namespace vegadrv
