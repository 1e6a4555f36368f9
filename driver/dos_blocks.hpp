#pragma once
// The driver's two DOS blocks: the ScaleTable and the WorkBuffer, both taken
// from the top of the largest free memory area.

#include <stdint.h>

#include "foundation/driver.hpp"

namespace vegadrv {

inline constexpr uint16_t kWorkBufferParagraphs = 0x400;  // 16 KB
inline constexpr uint16_t kScratchOffset = 0x2000;         // second half of the WorkBuffer
inline constexpr uint32_t kMaxScaleEntries = 0x8000;       // one 64 KB segment

// Status byte values.
inline constexpr uint8_t kStatusOk = 0;
inline constexpr uint8_t kStatusNoScaleTable = 8;
inline constexpr uint8_t kStatusNoAdapter = 10;

// Allocates n paragraphs at the high end of the largest free area and
// returns the block's segment. When DOS refuses, it writes `failure` to the
// status byte, or with kDosError DOS's code for the request that failed, and
// returns 0 (no block starts there).
inline constexpr uint8_t kDosError = 0xFF;
uint16_t AllocateAtTop(Driver& d, uint16_t paragraphs, FarPtr status, uint8_t failure);

// ScaleTable paragraphs for a zoom limit and the screen positions one build
// covers: the table's entries (at most one 64 KB segment) plus one spare
// paragraph; 0 when no table is wanted (zoom limit 1).
uint16_t ScaleTableParagraphs(uint16_t zoomLimit, uint16_t span);

uint16_t AllocateBuffers(Driver& d, FarPtr workSegment, uint16_t zoomLimit, FarPtr status);
void FreeBuffers(Driver& d);
FarPtr GetWorkBuffer(Driver& d);

// Obtains the WorkBuffer if there is none and reports its segment and the
// status; false when DOS refused it.
bool AllocateWorkBuffer(Driver& d, FarPtr workSegment, FarPtr status);
void FreeWorkBuffer(Driver& d);

}  // namespace vegadrv
