#include "primitives/span_table.hpp"

#include <utility>

#include "foundation/arith16.hpp"

namespace vegadrv {

namespace {

inline int Abs(int v) { return v < 0 ? -v : v; }

}  // namespace

int32_t LastFillableRow(const DriverState& s) {
    if (s.zoomFactor <= 1) {
        const int16_t shown = Wrap16(s.windowMinY + (s.screenMaxY - s.viewOriginY));
        return shown < s.windowMaxY ? shown : s.windowMaxY;
    }
    // Every world row of the last screen row. Up to 33,536 screen rows of up
    // to 65,535 world rows each: the count needs 32 bits without a sign.
    const int32_t screenRows = int32_t{s.screenMaxY} - s.viewOriginY + 1;
    if (screenRows <= 0) return int32_t{s.windowMinY} - 1;
    const uint32_t shown = static_cast<uint32_t>(screenRows) * s.zoomFactor;
    const int32_t span = int32_t{s.windowMaxY} - s.windowMinY;
    if (span < 0 || shown > static_cast<uint32_t>(span)) return s.windowMaxY;
    return s.windowMinY + static_cast<int32_t>(shown) - 1;
}

SpanTable::SpanTable(Driver& d)
    : d_(d), firstRow_(d.state.windowMinY), zoom_(d.state.zoomFactor == 0 ? 1 : d.state.zoomFactor), rows_(0) {
    if (d.state.workBufferPtr.segment == 0) return;
    const int32_t last = LastFillableRow(d.state);
    if (last < firstRow_) return;
    const int32_t count = (last - firstRow_) / zoom_ + 1;
    rows_ = count > kMostRows ? kMostRows : static_cast<uint16_t>(count);
    const uint16_t emptyMin = static_cast<uint16_t>(d.state.windowMaxX + 2);
    const uint16_t emptyMax = static_cast<uint16_t>(d.state.windowMinX - 2);
    for (uint16_t i = 0; i < rows_; ++i) {
        d.io.writeWord(entry(i), emptyMin);
        d.io.writeWord(entry(i) + 2, emptyMax);
    }
}

void SpanTable::record(int16_t x, int16_t y) {
    const int32_t relative = int32_t{y} - firstRow_;
    if (relative < 0) return;
    const int32_t i = relative / zoom_;
    if (i >= rows_) return;
    const FarPtr at = entry(static_cast<uint16_t>(i));
    if (x < static_cast<int16_t>(d_.io.readWord(at))) d_.io.writeWord(at, static_cast<uint16_t>(x));
    if (x > static_cast<int16_t>(d_.io.readWord(at + 2))) d_.io.writeWord(at + 2, static_cast<uint16_t>(x));
}

SpanRow SpanTable::row(uint16_t i) const {
    const FarPtr at = entry(i);
    return SpanRow{static_cast<int16_t>(d_.io.readWord(at)), static_cast<int16_t>(d_.io.readWord(at + 2))};
}

// Bresenham along the major axis from the end with the smaller major
// coordinate; the minor coordinate steps when the decision is positive.
void SpanTable::walkEdge(int16_t xa, int16_t ya, int16_t xb, int16_t yb) {
    int x1 = xa, y1 = ya, x2 = xb, y2 = yb;
    const int ax = Abs(x2 - x1), ay = Abs(y2 - y1);
    if (ax == ay) {
        // A diagonal, or a single point.
        const int step = x2 - x1 == y2 - y1 ? 1 : -1;
        if (y2 < y1) {
            std::swap(x1, x2);
            std::swap(y1, y2);
        }
        for (int x = x1, y = y1; y <= y2; x += step, ++y) record(static_cast<int16_t>(x), static_cast<int16_t>(y));
        return;
    }
    const bool alongX = ax > ay;
    if (alongX ? x1 > x2 : y1 > y2) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    const int a1 = alongX ? x1 : y1, a2 = alongX ? x2 : y2, b1 = alongX ? y1 : x1, b2 = alongX ? y2 : x2;
    const int da = alongX ? ax : ay, db = alongX ? ay : ax;
    const int step = b1 > b2 ? -1 : 1;
    const int incE = 2 * db, incNE = 2 * db - 2 * da;
    int decision = 2 * db - da;
    for (int a = a1, b = b1;; ++a) {
        if (alongX) record(static_cast<int16_t>(a), static_cast<int16_t>(b));
        else record(static_cast<int16_t>(b), static_cast<int16_t>(a));
        if (a >= a2) break;
        if (decision > 0) {
            b += step;
            decision += incNE;
        } else {
            decision += incE;
        }
    }
}

}  // namespace vegadrv
