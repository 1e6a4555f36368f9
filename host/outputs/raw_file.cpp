/*
 * Takes the visible screen from the adapter and writes its pixels as they are, one byte each with
 * no header, so ReadScreenBytes can recognise the file only by its size and values.
 */
#include "host/session/host_error.hpp"
#include "host/outputs/output_file.hpp"
#include "host/outputs/screen_files.hpp"

namespace vegadrv::host {

std::vector<uint8_t> ReadScreen(const machine::VegaAdapter& adapter) {
    std::vector<uint8_t> pixels(size_t{kScreenWidth} * kScreenHeight);
    adapter.readScreen(pixels.data());
    return pixels;
}

bool WriteRaw(OutputFile& file, const std::vector<uint8_t>& pixels) {
    return file.write(pixels.data(), pixels.size());
}

void WriteRawFile(const std::string& path, const std::vector<uint8_t>& pixels) {
    OutputFile file(path);
    if (!WriteRaw(file, pixels)) throw HostError(file.failureText());
    file.commit();
}

}  // namespace vegadrv::host
