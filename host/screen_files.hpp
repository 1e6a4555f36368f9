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

// Throws HostError when the file cannot be written.
void WriteRawFile(const std::string& path, const std::vector<uint8_t>& pixels);
void WritePngFile(const std::string& path, const std::vector<uint8_t>& pixels);

}  // namespace vegadrv::host
