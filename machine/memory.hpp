#pragma once
// Real-mode memory: 1 MiB of bytes addressed by segment:offset. The window
// A000:0000-FFFF belongs to the adapter; the machine routes those addresses
// there, so this array's copy of them is never used.

#include <stdint.h>

#include <memory>

#include "platform/far_ptr.hpp"

namespace vegadrv::machine {

class Memory {
public:
    static constexpr uint32_t kSize = 0x100000;

    Memory() : bytes_(new uint8_t[kSize]()) {}

    uint8_t read(uint32_t linear) const { return bytes_[linear & (kSize - 1)]; }
    void write(uint32_t linear, uint8_t v) { bytes_[linear & (kSize - 1)] = v; }

    uint8_t* data() { return bytes_.get(); }
    const uint8_t* data() const { return bytes_.get(); }

private:
    std::unique_ptr<uint8_t[]> bytes_;
};

}  // namespace vegadrv::machine
