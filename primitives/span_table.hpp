#pragma once
// The SpanTable: one (minimum X, maximum X) pair of signed world values per
// world row, from windowMinY down to the last fillable row, kept at the start
// of the WorkBuffer (entry i at byte 4i, row windowMinY + i). Filled figures
// record the points of their outline into it and then draw each row that
// received points as one span.
//
// An empty row holds windowMaxX + 2 and windowMinX - 2, so a row whose
// minimum exceeds its maximum has received nothing. The table is built afresh
// by every fill; nothing in it lives past the call.

#include <stdint.h>

#include "foundation/arith16.hpp"
#include "foundation/driver.hpp"

namespace vegadrv {

struct SpanRow {
    int16_t minX;
    int16_t maxX;
    constexpr bool empty() const { return minX > maxX; }
};

// The world row shown on the screen's last row at zoom 1, or windowMaxY if
// that comes first.
int16_t LastFillableRow(const DriverState& s);

class SpanTable {
public:
    // The table may use the WorkBuffer's lower half only: the upper half,
    // from scratchPtr, belongs to other users.
    static constexpr uint16_t kMostRows = 0x2000 / 4;

    // Writes the empty entry into every row. Without a WorkBuffer the table
    // has no rows, so nothing is written to memory the driver does not own.
    explicit SpanTable(Driver& d);

    uint16_t rows() const { return rows_; }
    int16_t worldRow(uint16_t i) const { return Wrap16(firstRow_ + i); }

    // Lowers the minimum to x and, as a separate test, raises the maximum to
    // x, for a row that lies in the table; a point on any other row is
    // dropped.
    void record(int16_t x, int16_t y);

    // Records every point of the segment, both ends included: the points the
    // solid screen line visits for the same segment.
    void walkEdge(int16_t xa, int16_t ya, int16_t xb, int16_t yb);

    SpanRow row(uint16_t i) const;

private:
    FarPtr entry(uint16_t i) const {
        return d_.state.workBufferPtr + static_cast<uint16_t>(4 * i);
    }

    Driver& d_;
    int16_t firstRow_;
    uint16_t rows_;
};

}  // namespace vegadrv
