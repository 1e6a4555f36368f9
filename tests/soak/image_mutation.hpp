#pragma once
// One mutation of an MZ driver image, as a file damaged, patched or built
// wrongly would show it: a header field, a relocation, the file cut short,
// random bytes in the code, bits flipped anywhere.

#include <stdint.h>

#include <random>
#include <string>
#include <vector>

namespace vegadrv::soak {

struct MutatedImage {
    std::vector<uint8_t> file;
    std::string what;  // "header word at 0Ah := 1234h"
};

MutatedImage MutateImage(const std::vector<uint8_t>& image, std::mt19937_64& rng);

}  // namespace vegadrv::soak
