#include "primitives/clip.hpp"

#include <utility>

#include "foundation/arith16.hpp"
#include "platform/code_forms.hpp"

namespace vegadrv {

namespace {

// The native build tests both ends inline; the 16-bit image calls Outcode
// for each, one copy of the tests.
inline constexpr bool kOutcodesInline = platform::kFavoursSpeed;

[[gnu::always_inline]] inline uint8_t OutcodeOf(const DriverState& s, int16_t x, int16_t y) {
    uint8_t code = 0;
    if (y > s.windowMaxY) code = kOutBelow;
    else if (y < s.windowMinY) code = kOutAbove;
    if (x > s.windowMaxX) code |= kOutRight;
    else if (x < s.windowMinX) code |= kOutLeft;
    return code;
}

}  // namespace

[[gnu::noinline]] uint8_t Outcode(const DriverState& s, int16_t x, int16_t y) { return OutcodeOf(s, x, y); }

// Each end moves at most twice, once onto a row edge and once onto a column
// edge, so a line whose extents fit in 16 bits is done after four moves. A
// line whose extents do not fit computes wrapped points that can circle the
// window for ever; after the fourth move such a line is given up undrawn.
bool ClipSegment(const DriverState& s, Segment& seg) {
    constexpr uint8_t kMostMoves = 4;
    const auto outcode = kOutcodesInline ? &OutcodeOf : &Outcode;
    uint8_t endCode = outcode(s, seg.x1, seg.y1);
    for (uint8_t moves = 0;; ++moves) {
        uint8_t startCode = outcode(s, seg.x0, seg.y0);
        if ((startCode & endCode) != 0) return false;
        if (startCode == 0 && endCode == 0) return true;
        if (startCode == 0) {
            std::swap(seg.x0, seg.x1);
            std::swap(seg.y0, seg.y1);
            startCode = endCode;
            endCode = 0;
        }
        if (moves == kMostMoves) return false;
        const int16_t dx = Wrap16(seg.x1 - seg.x0), dy = Wrap16(seg.y1 - seg.y0);
        if (startCode & kOutBelow) {
            seg.x0 = AddMulDiv16(seg.x0, dx, Wrap16(s.windowMaxY - seg.y0), dy);
            seg.y0 = s.windowMaxY;
        } else if (startCode & kOutAbove) {
            seg.x0 = AddMulDiv16(seg.x0, dx, Wrap16(s.windowMinY - seg.y0), dy);
            seg.y0 = s.windowMinY;
        } else if (startCode & kOutRight) {
            seg.y0 = AddMulDiv16(seg.y0, dy, Wrap16(s.windowMaxX - seg.x0), dx);
            seg.x0 = s.windowMaxX;
        } else {
            seg.y0 = AddMulDiv16(seg.y0, dy, Wrap16(s.windowMinX - seg.x0), dx);
            seg.x0 = s.windowMinX;
        }
    }
}

bool CutRun(int16_t& a, int16_t& b, int16_t low, int16_t high) { return CutRunInline(a, b, low, high); }

bool OrderAndCutRun(int16_t& a, int16_t& b, int16_t low, int16_t high) {
    if (a > b) std::swap(a, b);
    return CutRun(a, b, low, high);
}

bool CutRect(const DriverState& s, WorldRect& r) { return CutRectWith<&CutRun>(s, r); }

}  // namespace vegadrv
