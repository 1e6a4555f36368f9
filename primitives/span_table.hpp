#pragma once
// The SpanTable: one (minimum X, maximum X) pair of signed world values per
// screen row of the window, from windowMinY down to the last fillable row,
// kept at the start of the WorkBuffer (entry i at byte 4i). Filled figures
// record the points of their outline into it and then draw each row that
// received points as one span.
//
// At zoom 1 entry i is world row windowMinY + i. At zoom z one screen row
// shows z world rows, and entry i gathers all of them: world rows
// windowMinY + z*i to windowMinY + z*i + z - 1, the rows that the coordinate
// model maps to screen row viewOriginY + i. So a figure covers its whole area
// at every zoom, the table never has more entries than the screen has rows
// below the view origin, and it stays within the WorkBuffer's lower half.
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

// The last world row shown on the screen's last row, or windowMaxY if that
// comes first. At zoom 1, windowMinY + (screenMaxY - viewOriginY) in 16 bits;
// at other zooms below windowMinY (by one) when the view origin lies below the
// screen, which no 16-bit row can say for a window that starts at -32768.
int32_t LastFillableRow(const DriverState& s);

class SpanTable {
public:
    // The table may use the WorkBuffer's lower half only: the upper half,
    // from scratchPtr, belongs to other users.
    static constexpr uint16_t kMostRows = 0x2000 / 4;

    // Writes the empty entry into every row. Without a WorkBuffer the table
    // has no rows, so nothing is written to memory the driver does not own.
    explicit SpanTable(Driver& d);

    uint16_t rows() const { return rows_; }
    // The first world row of entry i; it lies on screen row viewOriginY + i.
    int16_t worldRow(uint16_t i) const { return Wrap16(firstRow_ + int32_t{zoom_} * i); }

    // Lowers the minimum to x and, as a separate test, raises the maximum to
    // x, for a row that lies in the table; a point on any other row is
    // dropped.
    void record(int16_t x, int16_t y);

    // Records every point of the segment, both ends included: the points the
    // solid screen line visits for the same segment.
    void walkEdge(int16_t xa, int16_t ya, int16_t xb, int16_t yb);

    [[gnu::always_inline]] SpanRow row(uint16_t i) const {
        const FarPtr at = entry(i);
        return SpanRow{static_cast<int16_t>(d_.io.readWord(at)), static_cast<int16_t>(d_.io.readWord(at + 2))};
    }

private:
    FarPtr entry(uint16_t i) const {
        return d_.state.workBufferPtr + static_cast<uint16_t>(4 * i);
    }

    Driver& d_;
    int16_t firstRow_;
    uint16_t zoom_;
    uint16_t rows_;
};

}  // namespace vegadrv
