#pragma once
// Where things lie in the driver's image. The host knows only the header at
// the start of the code segment; the entry table is found through the pointer
// that LoadEntry hands back.

#include <stdint.h>

namespace vegadrv::image {

inline constexpr uint16_t kCodeBytes = 0x3600;           // 13,824 bytes of code
inline constexpr uint16_t kDataParagraph = 0x0360;       // data segment, relative to code
inline constexpr uint16_t kDataBytes = 0x1600;
// Code to data, plus the data, plus two paragraphs: 4C2h.
inline constexpr uint16_t kResidentParagraphs = kDataParagraph + kDataBytes / 16 + 2;

// Code segment header.
inline constexpr uint16_t kJumpOffset = 0;               // near jump to LoadEntry
inline constexpr uint16_t kDescriptionPointerOffset = 3; // far pointer: offset, segment
inline constexpr uint16_t kBannerOffset = 7;             // banner line, CR LF '$'
inline constexpr uint16_t kEntryTableOffset = 0x0040;    // 52 words
inline constexpr int kEntryCount = 52;

// Data segment.
inline constexpr uint16_t kAdapterDescriptionOffset = 0x0000;

// The driver's banner, printed by LoadEntry.
inline constexpr char kBanner[] = "Vega VGA display driver, 1024 x 768 in 16 colours\r\n$";
static_assert(kBannerOffset + sizeof(kBanner) - 1 <= kEntryTableOffset);

}  // namespace vegadrv::image
