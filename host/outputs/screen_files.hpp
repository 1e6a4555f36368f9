#pragma once
// The visible screen as files: raw pixel values and an indexed-colour PNG.

#include <stdint.h>

#include <string>
#include <vector>

#include "machine/vega_adapter.hpp"

namespace vegadrv::host {

inline constexpr int kScreenWidth = machine::VegaAdapter::kWidth;
inline constexpr int kScreenHeight = machine::VegaAdapter::kHeight;

// 1024 x 768 pixel values 0-15, row 0 first.
std::vector<uint8_t> ReadScreen(const machine::VegaAdapter& adapter);

class OutputFile;

// Into an output file that the caller commits; false (with the file's error
// set) when writing failed.
bool WriteRaw(OutputFile& file, const std::vector<uint8_t>& pixels);
bool WritePng(OutputFile& file, const std::vector<uint8_t>& pixels);

// Whole files at `path`, all or nothing. Throws HostError when the file
// cannot be written.
void WriteRawFile(const std::string& path, const std::vector<uint8_t>& pixels);
void WritePngFile(const std::string& path, const std::vector<uint8_t>& pixels);

}  // namespace vegadrv::host
