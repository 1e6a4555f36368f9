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

// A Bresenham walk handed over whole (the native build's lines): each pixel
// is a read of its byte, rowOffset + x / 8, and a write of its bit (bit 7 for
// x mod 8 = 0) ANDed with byte `phase` mod 4 of `masks`. After a pixel,
// while pixels are left: the major coordinate steps by one (x, or the row
// and rowOffset by 128), then the error term chooses the minor step: when
// e > 0, e += diagonal and the minor coordinate steps by minorStep (the row
// and rowOffset by rowBytes along X, x along the rows), else e += straight.
// The walk returns early when a row step carries or borrows out of the
// window's 16 bits (the row reaches the other bank), its fields at the next
// pixel, so that the caller can switch bank there.
struct LineWalk {
    uint16_t rowOffset;  // of the row's first byte
    int16_t x, row;
    int16_t e, straight, diagonal;
    int16_t minorStep;
    uint16_t rowBytes;  // minorStep rows, for a walk along X
    uint16_t count;     // pixels left
    uint8_t phase;
    bool alongX;
    uint32_t masks;
};

// One row of a rectangle handed over whole (the native build's rectangles):
// a first byte when `hasFirst`, `fullCount` full bytes and a last byte, left
// to right, each read, then written with its data.
struct RowBytes {
    uint8_t first, full, last;
    uint8_t fullCount;
    bool hasFirst;
};

struct VideoMode {
    uint8_t mode;
    uint8_t page;
};

}  // namespace vegadrv::platform
