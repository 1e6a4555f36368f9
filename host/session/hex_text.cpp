/*
 * Pads each 16-bit word to four digits, leading zeros included, so both results have a fixed
 * length.
 */
#include "host/session/hex_text.hpp"

#include <cstdio>

namespace vegadrv::host {

std::string Hex4(uint16_t v) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%04X", v);
    return text;
}

std::string FarText(FarPtr p) {
    char text[10];
    std::snprintf(text, sizeof text, "%04X:%04X", p.segment, p.offset);
    return text;
}

}  // namespace vegadrv::host
