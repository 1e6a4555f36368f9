#pragma once
// LoadEntry and the LoadParameterBlock: the host's first call after loading.

#include <stdint.h>

#include "foundation/driver.hpp"

namespace vegadrv {

// LoadParameterBlock, 10 bytes in the host's memory.
namespace load_block {
inline constexpr uint16_t kDriverCode = 0;     // out: 13
inline constexpr uint16_t kEntryTablePtr = 2;  // out: offset, then code segment
inline constexpr uint16_t kHostSignature = 6;  // in
inline constexpr uint16_t kColors = 8;         // out, for the two known hosts
}  // namespace load_block

inline constexpr uint16_t kDriverCode = 13;
inline constexpr uint16_t kSignatureResident = 0xA55A;  // colours; no shrink, no banner
inline constexpr uint16_t kSignatureLoader = 0xA55B;    // colours; shrink and banner

// Returns the resident size in paragraphs.
uint16_t LoadEntry(Driver& d, FarPtr block);

}  // namespace vegadrv
