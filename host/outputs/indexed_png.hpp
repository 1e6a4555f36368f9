#pragma once
// Indexed-colour pictures as PNG bytes: the screen in the adapter's palette,
// and the command's other pictures (a screen diff, the heat map).

#include <stdint.h>

#include <vector>

#include "host/outputs/palette.hpp"

namespace vegadrv::host {

struct IndexedPicture {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;  // one palette index a pixel, row 0 first
    std::vector<Rgb> palette;     // 1 to 256 colours
};

// The whole PNG file. 4 bits a pixel for up to 16 colours, else 8. Throws
// HostError when the encoder fails, std::bad_alloc without memory.
std::vector<uint8_t> EncodePng(const IndexedPicture& picture);

// 1024 x 768 pixel values in the adapter's default palette.
std::vector<uint8_t> EncodeScreenPng(const std::vector<uint8_t>& pixels);

}  // namespace vegadrv::host
