#pragma once
// Reads a screen back from a file this command wrote: a PNG in the adapter's
// palette (any PNG whose colours are all in it) or a raw file of one pixel
// value a byte.

#include <stdint.h>

#include <string>
#include <vector>

namespace vegadrv::host {

struct ScreenFile {
    enum class Format : uint8_t { Png, Raw } format = Format::Raw;
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;  // pixel values 0-15, row 0 first
    std::string error;            // empty when the file was read
};

// `what` names the file in messages ("standard input" or the path).
ScreenFile ReadScreenBytes(const std::vector<uint8_t>& bytes, const std::string& what);
ScreenFile ReadScreenFile(const std::string& path);

}  // namespace vegadrv::host
