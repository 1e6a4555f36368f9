#pragma once
// Two screens compared pixel by pixel, and the picture that shows where they
// differ.

#include <stdint.h>

#include <string>
#include <vector>

#include "host/outputs/indexed_png.hpp"

namespace vegadrv::host {

struct ScreenDiff {
    uint64_t differing = 0;
    // The bounding box of the differing pixels, edges included; meaningless
    // when none differ.
    int minX = 0, minY = 0, maxX = -1, maxY = -1;

    // "0 pixels differ" or "12 pixels differ, in (10, 20)-(30, 40)".
    std::string text() const;
};

// a and b hold width x height pixel values each.
ScreenDiff CompareScreens(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int width);

// Screen b, its colours at a third of their brightness, with every pixel
// where a differs from it in bright red.
IndexedPicture DiffPicture(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int width, int height);

}  // namespace vegadrv::host
