#pragma once
// Values that cross the platform seam: what DOS and the video BIOS hand back,
// and the entries of a batch of window accesses.

#include <stdint.h>

namespace vegadrv::platform {

struct DosAllocation {
    bool ok;
    uint16_t segment;   // the new block, when ok
    uint16_t error;     // DOS's error code, when not ok
    uint16_t largest;   // the largest free block, when not ok
};

// One byte of a batch of window accesses: read at `offset`, then written
// with `data`.
struct WindowByte {
    uint16_t offset;
    uint8_t data;
};

struct VideoMode {
    uint8_t mode;
    uint8_t page;
};

}  // namespace vegadrv::platform
