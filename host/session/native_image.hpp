#pragma once
// The driver's image in the native build. The native core runs as host code,
// so what the 16-bit link would produce is laid out here instead: an MZ file
// whose code segment holds the real header, the entry table and one small
// return stub per entry (a far return that removes the entry's parameters),
// and whose data segment holds the adapter description.

#include <stdint.h>

#include <vector>

namespace vegadrv::host {

inline constexpr uint16_t kLoadEntryStub = 0x0100;
inline constexpr uint16_t kFirstEntryStub = 0x0104;
inline constexpr uint16_t kStubBytes = 4;
inline constexpr uint16_t kImageMinExtraParagraphs = 2;

std::vector<uint8_t> NativeDriverImage();

}  // namespace vegadrv::host
