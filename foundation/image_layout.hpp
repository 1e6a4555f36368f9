#pragma once
// Where things lie in the driver's image. The host knows only the header at
// the start of the code segment; the entry table is found through the pointer
// that LoadEntry hands back.

#include <stdint.h>

namespace vegadrv::image {

// The two segments of the image: the code segment from the image's first
// byte, the data segment at a paragraph of its own after it.
struct SegmentLayout {
    uint16_t codeBytes;
    uint16_t dataParagraph;  // relative to the code segment
    uint16_t dataBytes;
    // Code to data, plus the data, plus two paragraphs.
    constexpr uint16_t residentParagraphs() const {
        return static_cast<uint16_t>(dataParagraph + dataBytes / 16 + 2);
    }
};

// The layout the host sees from the native build: 13,824 bytes of code, data
// at paragraph 360h, 1600h bytes of data, 4C2h paragraphs resident.
inline constexpr SegmentLayout kNativeLayout{0x3600, 0x0360, 0x1600};

#if defined(VEGADRV_REAL_MODE)
// The 16-bit image's segments are as large as its link makes them (16-bit
// code compiled from C++ is 386 code with operand-size prefixes, bulkier
// than hand-written 8086 code), so the linker script lays them out and
// stores the resident size in the data segment, where LoadEntry reads it.
extern "C" const uint16_t vegadrv16_resident_paragraphs;
inline constexpr const uint16_t& kResidentParagraphs = vegadrv16_resident_paragraphs;
#else
inline constexpr uint16_t kCodeBytes = kNativeLayout.codeBytes;
inline constexpr uint16_t kDataParagraph = kNativeLayout.dataParagraph;
inline constexpr uint16_t kDataBytes = kNativeLayout.dataBytes;
inline constexpr uint16_t kResidentParagraphs = kNativeLayout.residentParagraphs();
static_assert(kCodeBytes <= kDataParagraph * 16, "the code runs into the data segment");
#endif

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

// What the 16-bit image prints when DOS starts it as a program (its name
// typed at the prompt), before it ends with kStartedAsProgramStatus.
inline constexpr char kStartedAsProgramText[] =
    "VEGADRV.EXE is the Vega VGA display driver: the CAD program loads it, it does not run on its own.\r\n$";
inline constexpr uint8_t kStartedAsProgramStatus = 1;

}  // namespace vegadrv::image
