#pragma once
// A solid line walk's pixels in OR or XOR, taken a run at a time: a line
// mainly along X puts a run of pixels on each row, a line mainly along the
// rows a run on each column. Included by vega_adapter.cpp alone.
//
// Each pixel is a read of its cell and then a write of its bit. With OR and
// XOR a pixel's write changes its own bit only, so the pixels of a run that
// fall in one cell leave it as one write of all their bits would, and the
// walk does that: one read and one write of the cell for them. What the
// counters, the checker and the cells see is what the walk's pixels one by
// one would leave; the latches are those of the call's last pixel, which is
// always taken on its own.
//
// The runs come from the error term without a step a pixel. After a turn the
// error term e lies in (diagonal, straight + diagonal], where a run is q or
// q + 1 pixels, q = (straight - diagonal) / straight: q + 1 exactly when
// e + (q - 1) straight <= 0. Before the first turn (where the walk starts or
// resumes) e is anywhere up to straight, and the first run is found with a
// division once a call.

#include <stdint.h>

#include "platform/platform_types.hpp"

namespace vegadrv::machine::line_runs {

using platform::LineWalk;

// Whether a walk's runs can be taken this way: one that turns (straight > 0)
// no more than once a step (diagonal <= 0), its error term in range.
// Along X the row steps by one row, up or down.
inline bool Applies(const LineWalk& w) {
    return w.straight > 0 && w.diagonal <= 0 && w.e <= w.straight &&
           (!w.alongX || w.rowBytes == 128 || w.rowBytes == 0xFF80);
}

template <int kFunction>
[[gnu::always_inline]] inline void Apply(uint32_t* cell, uint32_t data) {
    static_assert(kFunction == 2 || kFunction == 3, "OR and XOR only");
    if constexpr (kFunction == 2) *cell |= data;
    else *cell ^= data;
}

// A cell's data for the pixels from bit position `first` to `last` of it
// (0 is bit 7), in every plane: `mask` is the bit mask within the map mask.
struct RunData {
    uint32_t from[8];  // positions first..7
    uint32_t to[8];    // positions 0..last
    uint32_t one[8];   // position first alone
    uint32_t whole;

    explicit RunData(uint32_t mask) : whole(mask) {
        for (uint32_t p = 0; p < 8; ++p) {
            from[p] = ((0xFFu >> p) * 0x01010101u) & mask;
            to[p] = ((0xFF80u >> p & 0xFFu) * 0x01010101u) & mask;
            one[p] = ((0x80u >> p) * 0x01010101u) & mask;
        }
    }
};

// The first run's length from error term e (e <= straight): the pixel
// itself and the straight steps after it while e stays <= 0.
inline uint32_t FirstRun(int32_t e, int32_t straight) {
    return static_cast<uint32_t>(straight - e) / static_cast<uint32_t>(straight) + 1u;
}

// Pixels x to x + n - 1 of a row (n >= 1): the first and the last cell with
// their parts of the run, the cells between whole. Where the run lies in
// one cell the last cell's write is that same cell's, with no bits.
template <int kFunction>
[[gnu::always_inline]] inline void RowRun(uint32_t* row, uint32_t x, uint32_t n, const RunData& t) {
    const uint32_t end = x + n - 1;
    uint32_t* const first = row + (x >> 3);
    uint32_t* const last = row + (end >> 3);
    const bool one = first == last;
    const uint32_t to = t.to[end & 7];
    Apply<kFunction>(first, t.from[x & 7] & (one ? to : ~0u));
    for (uint32_t* cell = first + 1; cell < last; ++cell) Apply<kFunction>(cell, t.whole);
    Apply<kFunction>(last, one ? 0u : to);
}

// A walk along X within the bank: a run a row, the walk's last pixel of the
// call on its own. Stops at the walk's end or after the bank's last row
// (the walk's fields then at the first pixel of the next row, in the other
// bank); returns the latches.
template <int kFunction>
uint32_t AlongX(uint32_t* cells, LineWalk& w, uint32_t mask) {
    const RunData t(mask);
    const int32_t straight = w.straight, diagonal = w.diagonal;
    const auto q = static_cast<uint32_t>(straight - diagonal) / static_cast<uint32_t>(straight);
    const int32_t longer = static_cast<int32_t>(q - 1) * straight;
    const int32_t rowBytes = static_cast<int16_t>(w.rowBytes);
    // The turns that keep the row within the bank.
    uint32_t rowsLeft = rowBytes > 0 ? (0xFFFFu - w.rowOffset) / static_cast<uint32_t>(rowBytes)
                                     : w.rowOffset / static_cast<uint32_t>(-rowBytes);
    uint32_t* const start = cells + w.rowOffset;
    uint32_t* row = start;
    uint32_t x = static_cast<uint32_t>(w.x), left = w.count;
    uint32_t n = FirstRun(w.e, straight);
    int32_t eEnd = w.e + static_cast<int32_t>(n - 1) * straight;  // at the row's last pixel: > 0
    while (n < left && rowsLeft != 0) {
        RowRun<kFunction>(row, x, n, t);
        left -= n, x += n, row += rowBytes, --rowsLeft;
        const int32_t e = eEnd + diagonal + longer;
        n = e <= 0 ? q + 1 : q;
        eEnd = e <= 0 ? e + straight : e;
    }
    // The call's last row: to the walk's end, or the bank's last row whole.
    const uint32_t pixels = n < left ? n : left;
    if (pixels > 1) RowRun<kFunction>(row, x, pixels - 1, t);
    const uint32_t end = x + pixels - 1;
    uint32_t* const cell = row + (end >> 3);
    const uint32_t latches = *cell;
    Apply<kFunction>(cell, t.one[end & 7]);
    int32_t e;
    if (pixels < left) {  // the turn into the other bank
        left -= pixels, x += pixels, row += rowBytes;
        e = eEnd + diagonal;
    } else {
        left = 0, x = end;
        e = eEnd - static_cast<int32_t>(n - pixels) * straight;
    }
    const auto moved = static_cast<int32_t>(row - start);
    w.row = static_cast<int16_t>(w.row + moved / 128);
    w.rowOffset = static_cast<uint16_t>(w.rowOffset + moved);
    w.x = static_cast<int16_t>(x), w.e = static_cast<int16_t>(e);
    w.phase = static_cast<uint8_t>(w.phase + (w.count - left));
    w.count = static_cast<uint16_t>(left);
    return latches;
}

// A walk along the rows within the bank: a run a column, each pixel its own
// cell. A run of q + 1 pixels is q in a loop whose count the walk keeps and
// one more with the pixel's data or none. Stops at the walk's end or after
// the bank's last row (the walk's fields then at the next pixel, in the
// other bank); returns the latches.
template <int kFunction>
uint32_t AlongRows(uint32_t* cells, LineWalk& w, uint32_t mask) {
    constexpr int32_t kRow = 128;
    const RunData t(mask);
    const int32_t straight = w.straight, diagonal = w.diagonal, minorStep = w.minorStep;
    const auto q = static_cast<uint32_t>(straight - diagonal) / static_cast<uint32_t>(straight);
    const int32_t longer = static_cast<int32_t>(q - 1) * straight;
    const uint32_t inBank = (0xFFFFu - w.rowOffset) / kRow + 1u;
    const uint32_t count = w.count < inBank ? w.count : inBank;  // this call's pixels
    uint32_t* const start = cells + w.rowOffset;
    uint32_t* row = start;
    uint32_t x = static_cast<uint32_t>(w.x), left = count;
    uint32_t n = FirstRun(w.e, straight);
    int32_t eEnd = w.e + static_cast<int32_t>(n - 1) * straight;
    if (n < left) {
        uint32_t* cell = row + (x >> 3);
        const uint32_t data = t.one[x & 7];
        for (uint32_t k = n; k != 0; --k, cell += kRow) Apply<kFunction>(cell, data);
        left -= n, x += static_cast<uint32_t>(minorStep), row += n * kRow;
        // Each run from here is q or q + 1 pixels.
        while (true) {
            const int32_t e = eEnd + diagonal + longer;
            const bool more = e <= 0;
            n = more ? q + 1 : q;
            eEnd = more ? e + straight : e;
            if (n >= left) break;
            cell = row + (x >> 3);
            const uint32_t pixel = t.one[x & 7];
            for (uint32_t k = q; k != 0; --k, cell += kRow) Apply<kFunction>(cell, pixel);
            Apply<kFunction>(cell, more ? pixel : 0u);
            left -= n, x += static_cast<uint32_t>(minorStep), row += n * kRow;
        }
    }
    // The call's last column: what is left of its run.
    const uint32_t pixels = left;
    uint32_t* cell = row + (x >> 3);
    const uint32_t data = t.one[x & 7];
    for (uint32_t k = pixels - 1; k != 0; --k, cell += kRow) Apply<kFunction>(cell, data);
    const uint32_t latches = *cell;
    Apply<kFunction>(cell, data);
    left -= pixels;
    int32_t e = eEnd - static_cast<int32_t>(n - pixels) * straight;  // at that pixel
    row += (pixels - 1) * kRow;
    if (count < w.count) {  // the step into the other bank
        row += kRow;
        const bool turns = e > 0;
        if (turns) x += static_cast<uint32_t>(minorStep);
        e += turns ? diagonal : straight;
    }
    const uint32_t done = count - left;
    const auto moved = static_cast<int32_t>(row - start);
    w.row = static_cast<int16_t>(w.row + moved / kRow);
    w.rowOffset = static_cast<uint16_t>(w.rowOffset + moved);
    w.x = static_cast<int16_t>(x), w.e = static_cast<int16_t>(e);
    w.phase = static_cast<uint8_t>(w.phase + done);
    w.count = static_cast<uint16_t>(w.count - done);
    return latches;
}

}  // namespace vegadrv::machine::line_runs
