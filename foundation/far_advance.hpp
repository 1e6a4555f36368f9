#pragma once
// Stepping a far pointer through host data that may be longer than 64 KB:
// a carry out of the offset moves the segment on by 64 KB, so the bytes are
// reached in the order they lie in memory instead of wrapping back to the
// start of the segment. Pointers within one segment keep their offset.

#include <stdint.h>

#include "platform/far_ptr.hpp"

namespace vegadrv {

constexpr FarPtr FarAdvance(FarPtr p, uint32_t bytes) {
    const uint32_t offset = uint32_t{p.offset} + bytes;
    return FarPtr{static_cast<uint16_t>(offset), static_cast<uint16_t>(p.segment + (offset >> 16) * 0x1000u)};
}

// FarAdvance by less than 64 KB, in 16-bit arithmetic: the carry is the one
// the offset's sum makes.
constexpr FarPtr FarStep(FarPtr p, uint16_t bytes) {
    const auto offset = static_cast<uint16_t>(p.offset + bytes);
    return FarPtr{offset, static_cast<uint16_t>(p.segment + (offset < bytes ? 0x1000u : 0u))};
}

}  // namespace vegadrv
