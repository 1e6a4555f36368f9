#include "display/screen_readback.hpp"

#include "display/adapter_registers.hpp"
#include "display/banks.hpp"
#include "display/frame_tables.hpp"
#include "display/register_setups.hpp"

namespace vegadrv {

void ReadScreenRows(Driver& d, int16_t firstRow, int16_t count, FarPtr descriptor) {
    DriverState& s = d.state;
    // Write mode 0 and read mode 0, which the plane reads need.
    RestoreDefaultModes(d);
    EnableAllPlanes(d);
    if (count < 1 || count > kReadbackMaxRows || firstRow < 0 || firstRow > static_cast<int>(s.screenMaxY) ||
        s.workBufferPtr.segment == 0)
        return;

    d.io.writeWord(descriptor, s.workBufferPtr.offset);
    d.io.writeWord(descriptor + 2, s.workBufferPtr.segment);
    d.io.writeWord(descriptor + 4, kReadbackBytesPerRow);
    const auto imageBytes = static_cast<uint16_t>(kReadbackBytesPerRow * count);
    for (uint16_t k = 0; k < imageBytes; ++k) d.io.writeByte(s.workBufferPtr + k, 0);

    uint16_t offset = AddressPixel(d, 0, firstRow);
    int rows = count;
    if (firstRow + rows - 1 > s.screenMaxY) rows = s.screenMaxY - firstRow + 1;

    // Rows lie back to back within a bank, so the offset runs on byte by byte
    // and wraps to 0 only past the last byte of row 511.
    FarPtr image = s.workBufferPtr;
    for (uint16_t k = static_cast<uint16_t>(rows * kReadbackBytesPerRow); k > 0; --k) {
        uint8_t bits = 0;
        for (int plane = 3; plane >= 0; --plane) {
            d.io.writeGraphics(reg::kReadMapSelect, static_cast<uint8_t>(plane));
            bits = static_cast<uint8_t>(bits | d.io.readWindow(offset));
        }
        d.io.writeByte(image, bits);
        image = image + 1;
        if (++offset == 0) {
            s.currentBank = kUnknownBank;
            SelectBank1(d);
        }
    }
}

}  // namespace vegadrv
