#pragma once
// Horizontal runs of pixels, written a whole byte at a time. A figure lays out
// its run once (or once per row when the ends move), programs the registers
// once, and then writes row after row at the offsets it steps to: the writer
// itself touches only video memory.

#include <stdint.h>

#include "display/frame_tables.hpp"
#include "display/video_bytes.hpp"
#include "foundation/driver.hpp"

namespace vegadrv {

// The bytes of a run from `left` to `right` within a row: a partial first
// byte unless the run starts on a byte boundary, the full bytes, and a last
// byte that is always written. A run that lies within one byte not on a
// boundary is that byte alone, as its last byte.
struct SpanLayout {
    uint8_t firstMask;  // 0: no partial first byte
    uint8_t fullBytes;
    uint8_t lastMask;
};

// 0 <= left <= right <= 1023.
constexpr SpanLayout MakeSpanLayout(int left, int right) {
    const int b = left & 7;
    const int w = right - left;
    if (b == 0) return {0, static_cast<uint8_t>(w >> 3), RightEdgeMasks[w & 7]};
    if (b + w <= 7) return {0, 0, static_cast<uint8_t>(LeftEdgeMasks[b] & RightEdgeMasks[b + w])};
    const int rest = right - ((left & ~7) + 8);  // from the first full byte
    return {LeftEdgeMasks[b], static_cast<uint8_t>(rest >> 3), RightEdgeMasks[rest & 7]};
}

// Writes one row of the run whose first byte is at `offset`, in increasing
// order, each byte read and then written with its mask, or with the mask's
// complement when kComplement (erasing with AND). The full bytes go over the
// seam as one run, with the last byte when it is full too.
template <bool kComplement = false>
[[gnu::always_inline]] inline void WriteSpan(Driver& d, uint16_t offset, const SpanLayout& span) {
    const auto data = [](uint8_t mask) { return kComplement ? static_cast<uint8_t>(~mask) : mask; };
    if (span.firstMask != 0) ModifyVideoByte(d, offset++, data(span.firstMask));
    const bool lastFull = span.lastMask == 0xFF;
    const uint16_t run = static_cast<uint16_t>(span.fullBytes + (lastFull ? 1 : 0));
    if (run != 0) d.io.modifyWindowRun(offset, run, data(0xFF));
    if (!lastFull) ModifyVideoByte(d, static_cast<uint16_t>(offset + run), data(span.lastMask));
}

}  // namespace vegadrv
