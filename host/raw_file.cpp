/*
 * Copies the adapter's visible screen into memory and writes pixel buffers to disk unchanged, one
 * byte a pixel with no header.
 */
#include <fstream>

#include "host/host_error.hpp"
#include "host/screen_files.hpp"

namespace vegadrv::host {

std::vector<uint8_t> ReadScreen(const machine::VegaAdapter& adapter) {
    std::vector<uint8_t> pixels(size_t{kScreenWidth} * kScreenHeight);
    adapter.readScreen(pixels.data());
    return pixels;
}

void WriteRawFile(const std::string& path, const std::vector<uint8_t>& pixels) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(pixels.data()), static_cast<std::streamsize>(pixels.size()));
    out.close();
    // One test covers opening, writing and closing, since a failure in each leaves the stream in a
    // failed state. It must follow close(), which flushes the last buffered bytes and may be the
    // first to meet a full disk.
    if (!out) throw HostError("cannot write " + path);
}

}  // namespace vegadrv::host
