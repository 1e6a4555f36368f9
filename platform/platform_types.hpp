#pragma once
// Values that the platform seam hands back from DOS and the video BIOS.

#include <stdint.h>

namespace vegadrv::platform {

struct DosAllocation {
    bool ok;
    uint16_t segment;   // the new block, when ok
    uint16_t error;     // DOS's error code, when not ok
    uint16_t largest;   // the largest free block, when not ok
};

struct VideoMode {
    uint8_t mode;
    uint8_t page;
};

}  // namespace vegadrv::platform
