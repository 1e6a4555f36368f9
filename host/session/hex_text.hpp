#pragma once
// How the command writes words and far pointers: upper-case hexadecimal.

#include <stdint.h>

#include <string>

#include "platform/far_ptr.hpp"

namespace vegadrv::host {

std::string Hex4(uint16_t v);   // "0x1F80"
std::string FarText(FarPtr p);  // "SSSS:OOOO"

}  // namespace vegadrv::host
