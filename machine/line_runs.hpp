#pragma once
// A line walk's pixels in OR or XOR, taken a run at a time: a line mainly
// along X puts a run of pixels on each row, a line mainly along the rows a
// run on each column, an exact diagonal one pixel on each. Included by
// vega_adapter.cpp alone.
//
// Each pixel is a read of its cell and then a write of its bit ANDed with
// its byte of the walk's masks (all ones for a solid line, the dash pattern
// for a dashed one). With OR and XOR a pixel's write changes its own bit
// only, so the pixels of a run that fall in one cell leave it as one write
// of all their bits would, and the walk does that: one read and one write
// of the cell for them. What the counters, the checker and the cells see is
// what the walk's pixels one by one would leave; the latches are those of
// the call's last pixel, which is always taken on its own.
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
// no more than once a step (diagonal <= 0), its error term in range, and,
// along X, its row stepping by one row, up or down.
inline bool Applies(const LineWalk& w) {
    return w.straight > 0 && w.diagonal <= 0 && w.e > w.diagonal && w.e <= w.straight &&
           (!w.alongX || w.rowBytes == 128 || w.rowBytes == 0xFF80);
}

// A walk along the rows that turns at every step by one pixel: an exact
// diagonal.
inline bool IsDiagonal(const LineWalk& w) {
    return !w.alongX && w.e > 0 && w.straight == 0 && w.diagonal == 0 && (w.minorStep == 1 || w.minorStep == -1);
}

template <int kFunction>
[[gnu::always_inline]] inline void Apply(uint32_t* cell, uint32_t data) {
    static_assert(kFunction == 2 || kFunction == 3, "OR and XOR only");
    if constexpr (kFunction == 2) *cell |= data;
    else *cell ^= data;
}

// A cell's data for a row's pixels from bit position `first` to `last` of
// it (0 is bit 7), in every plane: `mask` is the bit mask within the map
// mask, `dash` the bits of a cell that the walk's masks draw. A cell with
// both ends takes from[first] & to[last].
struct RowData {
    uint32_t from[8];  // positions first..7
    uint32_t to[8];    // positions 0..last
    uint32_t whole;

    RowData(uint32_t mask, uint32_t dash) : whole((dash * 0x01010101u) & mask) {
        for (uint32_t p = 0; p < 8; ++p) {
            from[p] = ((0xFFu >> p & dash) * 0x01010101u) & mask;
            to[p] = ((0xFF80u >> p & dash) * 0x01010101u) & mask;
        }
    }
};

// Along X the walk's masks (pixel i's is byte i mod 4) repeat every four
// pixels and a cell holds eight, so they draw the same bits of every cell:
// those, from the pixel at each bit position's mask.
inline uint32_t DashBits(const LineWalk& w) {
    if (w.masks == 0xFFFFFFFFu) return 0xFF;
    uint32_t bits = 0;
    for (uint32_t p = 0; p < 8; ++p) {
        const uint32_t i = (w.phase + p - static_cast<uint32_t>(w.x)) & 3u;
        bits |= (0x80u >> p) & (w.masks >> (8 * i));
    }
    return bits;
}

// A pixel's data at each bit position, for the walks with a pixel a cell.
struct PixelData {
    uint32_t one[8];

    explicit PixelData(uint32_t mask) {
        for (uint32_t p = 0; p < 8; ++p) one[p] = ((0x80u >> p) * 0x01010101u) & mask;
    }
};

// What a walk's error term gives its runs.
struct Runs {
    int32_t straight;
    uint32_t q;        // the shorter run after the first turn
    int32_t nextRow;   // from the error term at a run's last pixel to the next run's q - 1 straight steps on
    int32_t e;         // at the last pixel of the current run
    uint32_t first;    // the current run's pixels

    explicit Runs(const LineWalk& w)
        : straight(w.straight),
          q(static_cast<uint32_t>(w.straight - w.diagonal) / static_cast<uint32_t>(w.straight)),
          nextRow(w.diagonal + static_cast<int32_t>(q - 1) * w.straight),
          // The pixel itself and the straight steps after it while e stays <= 0.
          first(static_cast<uint32_t>(w.straight - w.e) / static_cast<uint32_t>(w.straight) + 1u) {
        e = w.e + static_cast<int32_t>(first - 1) * straight;
    }

    // The next run's pixels, q or q + 1: q + 1 when e, after its first
    // q - 1 straight steps, is not yet above 0. The choice is a mask, not a
    // branch: it follows the line's slope, which no predictor knows.
    uint32_t next() { return q - nextLonger(); }
    // The same as a mask: all ones for q + 1 pixels, none for q.
    uint32_t nextLonger() {
        const int32_t at = e + nextRow;
        const auto longer = static_cast<uint32_t>((at - 1) >> 31);
        e = at + (straight & static_cast<int32_t>(longer));
        return longer;
    }
};

// The turns of the error term over `steps` steps from error term e: the
// error term after them is e + steps straight - turns (straight - diagonal),
// which lies in (diagonal, straight].
inline uint32_t TurnsIn(const LineWalk& w, uint32_t steps) {
    const int64_t span = int64_t{w.straight} - w.diagonal;
    return static_cast<uint32_t>((w.e + (int64_t{steps} - 1) * w.straight + span - 1) / span);
}

// Pixels x to end of a row: the first and the last cell with their parts
// of the run, the cells between whole (only kLong runs, of more than nine
// pixels, have any). Where the run lies in one cell the last cell's write
// is that same cell's, with no bits.
template <int kFunction, bool kLong>
[[gnu::always_inline]] inline void RowRun(uint32_t* row, uint32_t x, uint32_t end, const RowData& t) {
    uint32_t* const first = row + (x >> 3);
    uint32_t* const last = row + (end >> 3);
    // All ones when the run leaves its first cell, none when it stays: as a
    // mask, so that the compiler makes no branch of it.
    const uint32_t leaves = static_cast<uint32_t>(first == last) - 1u;
    const uint32_t to = t.to[end & 7];
    Apply<kFunction>(first, t.from[x & 7] & (to | leaves));
    if constexpr (kLong)
        for (uint32_t* cell = first + 1; cell < last; ++cell) Apply<kFunction>(cell, t.whole);
    Apply<kFunction>(last, to & leaves);
}

// The data of both cells of a run of q or q + 1 pixels (q <= 8, so at most
// nine pixels, in two cells at most) from each bit position, made once a
// walk: entry p for q pixels from position p, entry 8 + p for q + 1. The
// second cell's datum is none when the run stays in the first.
struct PairData {
    uint32_t first[16], second[16];

    PairData(uint32_t q, uint32_t mask, uint32_t dash) {
        for (uint32_t k = 0; k < 16; ++k) {
            const uint32_t p = k & 7, n = q + (k >> 3);
            const uint32_t run = (0xFFFFu >> p) & ~(0xFFFFu >> (p + n));  // over the two cells, bit 15 first
            first[k] = ((run >> 8 & dash) * 0x01010101u) & mask;
            second[k] = ((run & dash & 0xFFu) * 0x01010101u) & mask;
        }
    }
};

// The walk's fields at the next pixel, or at the last when none is left.
inline void Leave(LineWalk& w, uint32_t* start, uint32_t* row, uint32_t x, int32_t e, uint32_t left) {
    const auto moved = static_cast<int32_t>(row - start);
    w.row = static_cast<int16_t>(w.row + moved / 128);
    w.rowOffset = static_cast<uint16_t>(w.rowOffset + moved);
    w.x = static_cast<int16_t>(x), w.e = static_cast<int16_t>(e);
    w.phase = static_cast<uint8_t>(w.phase + (w.count - left));
    w.count = static_cast<uint16_t>(left);
}

// A walk along X within the bank: a run a row, the call's last pixel on its
// own. Stops at the walk's end or after the bank's last row (the walk's
// fields then at the first pixel of the next row, in the other bank);
// returns the latches. kLong: runs of more than nine pixels (q > 8).
// Walks of more rows than this take their runs' data from a pair table.
inline constexpr uint32_t kPairRows = 16;

template <int kFunction, bool kLong>
uint32_t AlongX(uint32_t* cells, LineWalk& w, const Runs& walkRuns, uint32_t mask) {
    const RowData t(mask, DashBits(w));
    Runs runs = walkRuns;
    const int32_t rowBytes = static_cast<int16_t>(w.rowBytes);
    // The turns that keep the row within the bank, and those to the end.
    const uint32_t inBank = rowBytes > 0 ? (0xFFFFu - w.rowOffset) / 128u : w.rowOffset / 128u;
    const uint32_t toEnd = TurnsIn(w, w.count - 1u);
    uint32_t* const start = cells + w.rowOffset;
    uint32_t* row = start;
    uint32_t x = static_cast<uint32_t>(w.x);
    const uint32_t lastX = x + w.count - 1u;
    uint32_t end = x + runs.first - 1u;
    uint32_t rows = toEnd < inBank ? toEnd : inBank;
    if (!kLong && rows > kPairRows) {
        // The first row's run may be shorter; the others are q or q + 1
        // pixels, each row's data from the pair table.
        const PairData pairs(runs.q, mask, DashBits(w));
        RowRun<kFunction, false>(row, x, end, t);
        x = end + 1u, row += rowBytes;
        uint32_t longer = runs.nextLonger();
        for (--rows; rows != 0; --rows) {
            const uint32_t k = (x & 7) | (longer & 8);
            uint32_t* const cell = row + (x >> 3);
            x += runs.q - longer;
            Apply<kFunction>(cell, pairs.first[k]);
            Apply<kFunction>(row + ((x - 1u) >> 3), pairs.second[k]);
            row += rowBytes;
            longer = runs.nextLonger();
        }
        end = x + runs.q - longer - 1u;
    }
    for (; rows != 0; --rows) {
        RowRun<kFunction, kLong>(row, x, end, t);
        x = end + 1u, row += rowBytes;
        end += runs.next();
    }
    // The call's last row: to the walk's end, or the bank's last row whole.
    const bool ends = toEnd <= inBank;
    const uint32_t stop = ends ? lastX : end;
    if (stop != x) RowRun<kFunction, kLong>(row, x, stop - 1u, t);
    uint32_t* const cell = row + (stop >> 3);
    const uint32_t latches = *cell;
    Apply<kFunction>(cell, t.from[stop & 7] & t.to[stop & 7]);
    if (ends) Leave(w, start, row, stop, runs.e - static_cast<int32_t>(end - stop) * runs.straight, 0);
    else Leave(w, start, row + rowBytes, end + 1u, runs.e + w.diagonal, lastX - end);
    return latches;
}

template <int kFunction>
uint32_t AlongX(uint32_t* cells, LineWalk& w, uint32_t mask) {
    const Runs runs(w);
    return runs.q > 8 ? AlongX<kFunction, true>(cells, w, runs, mask) : AlongX<kFunction, false>(cells, w, runs, mask);
}

// A walk along the rows within the bank: a run a column, each pixel its own
// cell. A run of q + 1 pixels is q in a loop whose count the walk keeps and
// one more with the pixel's data or none. Stops at the walk's end or after
// the bank's last row (the walk's fields then at the next pixel, in the
// other bank); returns the latches. kDashed: pixel i of the call also takes
// byte (phase + i) mod 4 of the walk's masks.
template <int kFunction, bool kDashed>
uint32_t AlongRows(uint32_t* cells, LineWalk& w, uint32_t mask) {
    constexpr int32_t kRow = 128;
    const PixelData t(mask);
    uint32_t dashes[4] = {};
    if constexpr (kDashed)
        for (uint32_t k = 0; k < 4; ++k) dashes[k] = (w.masks >> (8 * ((w.phase + k) & 3u)) & 0xFFu) * 0x01010101u;
    const auto dash = [&](uint32_t i) { return kDashed ? dashes[i & 3] : ~0u; };
    Runs runs(w);
    const uint32_t q = runs.q;
    const auto minorStep = static_cast<uint32_t>(static_cast<int32_t>(w.minorStep));
    const uint32_t inBank = (0xFFFFu - w.rowOffset) / kRow + 1u;
    const uint32_t count = w.count < inBank ? w.count : inBank;  // this call's pixels
    const uint32_t columns = TurnsIn(w, count - 1u);              // before the call's last
    uint32_t* const start = cells + w.rowOffset;
    uint32_t* row = start;
    uint32_t x = static_cast<uint32_t>(w.x);
    const auto done = [&] { return static_cast<uint32_t>(row - start) / kRow; };  // the pixels done
    uint32_t n = runs.first;
    if (columns != 0) {
        uint32_t* cell = row + (x >> 3);
        const uint32_t data = t.one[x & 7];
        for (uint32_t k = 0; k != n; ++k, cell += kRow) Apply<kFunction>(cell, data & dash(k));
        x += minorStep, row += n * kRow;
        // The runs of q pixels in a loop, unrolled where q is 1 (lines
        // between a diagonal and half as steep again).
        const auto columnRuns = [&](uint32_t pixels) __attribute__((always_inline)) {
            for (uint32_t c = columns - 1u; c != 0; --c) {
                n = runs.next();
                const uint32_t more = q - n;  // all ones for q + 1 pixels, none for q
                const uint32_t i = kDashed ? done() : 0u;
                cell = row + (x >> 3);
                const uint32_t pixel = t.one[x & 7];
                for (uint32_t k = 0; k != pixels; ++k, cell += kRow) Apply<kFunction>(cell, pixel & dash(i + k));
                Apply<kFunction>(cell, pixel & more & dash(i + pixels));
                x += minorStep, row += n * kRow;
            }
        };
        if (q == 1) columnRuns(1);
        else columnRuns(q);
        n = runs.next();
    }
    // The call's last column: what is left of its run.
    const uint32_t i = done(), pixels = count - i;
    uint32_t* cell = row + (x >> 3);
    const uint32_t data = t.one[x & 7];
    for (uint32_t k = 0; k != pixels - 1u; ++k, cell += kRow) Apply<kFunction>(cell, data & dash(i + k));
    const uint32_t latches = *cell;
    Apply<kFunction>(cell, data & dash(count - 1u));
    row += (pixels - 1u) * kRow;
    int32_t e = runs.e - static_cast<int32_t>(n - pixels) * runs.straight;  // at that pixel
    if (count < w.count) {  // the step into the other bank
        row += kRow;
        const bool turns = e > 0;
        if (turns) x += minorStep;
        e += turns ? w.diagonal : w.straight;
    }
    Leave(w, start, row, x, e, w.count - count);
    return latches;
}

// An exact diagonal within the bank, each pixel its own cell; the call's
// last pixel on its own. Stops as AlongRows does.
template <int kFunction>
uint32_t Diagonal(uint32_t* cells, LineWalk& w, uint32_t mask) {
    constexpr int32_t kRow = 128;
    const PixelData t(mask);
    const auto minorStep = static_cast<uint32_t>(static_cast<int32_t>(w.minorStep));
    const uint32_t inBank = (0xFFFFu - w.rowOffset) / kRow + 1u;
    const uint32_t count = w.count < inBank ? w.count : inBank;
    uint32_t* const start = cells + w.rowOffset;
    uint32_t* row = start;
    uint32_t x = static_cast<uint32_t>(w.x);
    const auto pixel = [&] {
        Apply<kFunction>(row + (x >> 3), t.one[x & 7]);
        row += kRow, x += minorStep;
    };
    // The pixels before the last: one by one to the first bit of a cell in
    // the walk's direction, then the eight of a cell, eight rows, at a time.
    const uint32_t first = minorStep == 1 ? 0u : 7u;
    uint32_t k = count - 1u;
    for (; k != 0 && (x & 7) != first; --k) pixel();
    if (k >= 8) {
        uint32_t cell[8];
        for (uint32_t j = 0; j < 8; ++j) cell[j] = t.one[first ^ j];
        for (; k >= 8; k -= 8, row += 8 * kRow, x += 8 * minorStep) {
            uint32_t* const at = row + (x >> 3);
#pragma GCC unroll 8
            for (uint32_t j = 0; j < 8; ++j) Apply<kFunction>(at + j * kRow, cell[j]);
        }
    }
    for (; k != 0; --k) pixel();
    uint32_t* const cell = row + (x >> 3);
    const uint32_t latches = *cell;
    Apply<kFunction>(cell, t.one[x & 7]);
    if (count < w.count) row += kRow, x += minorStep;  // the step into the other bank
    Leave(w, start, row, x, w.e, w.count - count);
    return latches;
}

}  // namespace vegadrv::machine::line_runs
