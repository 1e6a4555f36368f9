#include "primitives/span_table.hpp"

#include <type_traits>
#include <utility>

#include "foundation/arith16.hpp"

namespace vegadrv {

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
    // The last row lies 0..65535 rows below the first: a 16-bit division.
    const auto lastEntry = static_cast<uint16_t>(static_cast<uint16_t>(last - firstRow_) / zoom_);
    rows_ = lastEntry >= kMostRows ? kMostRows : static_cast<uint16_t>(lastEntry + 1);
    const uint16_t emptyMin = static_cast<uint16_t>(d.state.windowMaxX + 2);
    const uint16_t emptyMax = static_cast<uint16_t>(d.state.windowMinX - 2);
    for (uint16_t i = 0; i < rows_; ++i) {
        d.io.writeWord(entry(i), emptyMin);
        d.io.writeWord(entry(i) + 2, emptyMax);
    }
}

void SpanTable::record(int16_t x, int16_t y) {
    if (y < firstRow_) return;
    // Below the first row the difference is 0..65535, a 16-bit division.
    const auto i = static_cast<uint16_t>(static_cast<uint16_t>(y - firstRow_) / zoom_);
    if (i >= rows_) return;
    const FarPtr at = entry(i);
    if (x < static_cast<int16_t>(d_.io.readWord(at))) d_.io.writeWord(at, static_cast<uint16_t>(x));
    if (x > static_cast<int16_t>(d_.io.readWord(at + 2))) d_.io.writeWord(at + 2, static_cast<uint16_t>(x));
}

// Bresenham along the major axis from the end with the smaller major
// coordinate; the minor coordinate steps when the decision is positive (on
// every point of a diagonal). The decision 2db - da, which gains 2db a point
// and loses 2da a minor step, is kept as q = floor((decision + 2(da - db) -
// 1) / 2): q stays within 0..da - 1 and the decision is positive when
// q >= da - db, so every value fits 16 bits without a sign. The loop is
// written once for each major axis, so that a point costs no choice of axis.
void SpanTable::walkEdge(int16_t xa, int16_t ya, int16_t xb, int16_t yb) {
    const bool alongX = Distance(xa, xb) > Distance(ya, yb);
    int16_t a = alongX ? xa : ya, b = alongX ? ya : xa, a2 = alongX ? xb : yb, b2 = alongX ? yb : xb;
    if (a > a2) {
        std::swap(a, a2);
        std::swap(b, b2);
    }
    const auto da = static_cast<uint16_t>(a2 - a);
    const uint16_t db = Distance(b, b2);
    const int16_t step = b > b2 ? int16_t{-1} : int16_t{1};
    const auto minorAt = static_cast<uint16_t>(da - db);
    auto q = static_cast<uint16_t>(static_cast<uint16_t>(da - 1) >> 1);
    const auto walk = [&](auto alongXAxis) {
        for (uint16_t n = da;; --n) {
            if (alongXAxis) record(a, b);
            else record(b, a);
            if (n == 0) break;
            if (q >= minorAt) {
                q = static_cast<uint16_t>(q - minorAt);
                b = static_cast<int16_t>(b + step);
            } else {
                q = static_cast<uint16_t>(q + db);
            }
            a = static_cast<int16_t>(a + 1);
        }
    };
    if (alongX) walk(std::true_type{});
    else walk(std::false_type{});
}

}  // namespace vegadrv
