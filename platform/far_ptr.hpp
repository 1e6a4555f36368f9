#pragma once
// A real-mode far pointer: segment and offset, as the host and the driver
// exchange them. The linear address is segment * 16 + offset, wrapping at 1 MiB.

#include <stdint.h>

namespace vegadrv {

struct FarPtr {
    uint16_t offset = 0;
    uint16_t segment = 0;

    constexpr uint32_t linear() const {
        return ((uint32_t{segment} << 4) + offset) & 0xFFFFFu;
    }
    constexpr FarPtr operator+(uint16_t bytes) const {
        return FarPtr{static_cast<uint16_t>(offset + bytes), segment};
    }
    constexpr bool operator==(const FarPtr&) const = default;
    // Packed as a 32-bit far result: segment in the high word.
    constexpr uint32_t packed() const { return (uint32_t{segment} << 16) | offset; }
    static constexpr FarPtr fromPacked(uint32_t v) {
        return FarPtr{static_cast<uint16_t>(v), static_cast<uint16_t>(v >> 16)};
    }
};

}  // namespace vegadrv
