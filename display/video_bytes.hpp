#pragma once
// Changing one byte of video memory in write mode 0, inline so that the
// window access compiles into the drawing loop.

#include <stdint.h>

#include "foundation/driver.hpp"
#include "platform/code_forms.hpp"

namespace vegadrv {

// The native build hands the read and the write over as one step, which the
// emulated adapter does without the two accesses' separate bookkeeping; the
// 16-bit image makes them as two moves. The same accesses either way.
inline constexpr bool kByteChangeInOneStep = platform::kFavoursSpeed;

// Reads the byte (loading the latches from it) and writes `data` over it: the
// adapter combines `data` with the latches by the function select in the
// planes of the map mask.
[[gnu::always_inline]] inline void ModifyVideoByte(Driver& d, uint16_t offset, uint8_t data) {
    if constexpr (kByteChangeInOneStep) {
        d.io.modifyWindow(offset, data);
    } else {
        (void)d.io.readWindow(offset);
        d.io.writeWindow(offset, data);
    }
}

}  // namespace vegadrv
