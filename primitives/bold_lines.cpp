#include "primitives/bold_lines.hpp"

#include <utility>

#include "foundation/arith16.hpp"
#include "platform/code_forms.hpp"
#include "primitives/lines.hpp"

namespace vegadrv {

namespace {

// The world offsets of the two companions A and B of a sloped line: the
// offset of each one's start from the line's start and of its end from the
// line's end. Each is -2 to 2, so a byte holds it.
struct Companion {
    int8_t startX, startY, endX, endY;
};
struct BoldOffsets {
    Companion companions[2];
};

enum BoldClass : uint8_t { kSteep, kShallow, kDiagonalOpposite, kDiagonalEqual };

// One group per class at zoom 1 (one world unit is one pixel), then the same
// at zoom 2 (two units). Steep lines get companions beside them, shallow ones
// above and below; a diagonal's companions lie on the neighbouring diagonals,
// one pixel longer and one shorter than the line.
constexpr BoldOffsets BoldOffsetTable[8] = {
    {{{-1, 0, -1, 0}, {1, 0, 1, 0}}},  // steep
    {{{0, -1, 0, -1}, {0, 1, 0, 1}}},  // shallow
    {{{-1, 0, 0, -1}, {0, 1, 1, 0}}},  // diagonal, signs of DX and DY differ
    {{{0, -1, 1, 0}, {-1, 0, 0, 1}}},  // diagonal, same signs
    {{{-2, 0, -2, 0}, {2, 0, 2, 0}}},
    {{{0, -2, 0, -2}, {0, 2, 0, 2}}},
    {{{-2, 0, 0, -2}, {0, 2, 2, 0}}},
    {{{0, -2, 2, 0}, {-2, 0, 0, 2}}},
};

// The class of a displacement. A line along an axis gets the companions of
// a steep one (a vertical one and a point) or of a shallow one.
constexpr BoldClass ClassOf(int16_t dx, int16_t dy) {
    // The sizes as words: -32768's is 32768.
    const auto ax = static_cast<uint16_t>(dx < 0 ? -dx : dx), ay = static_cast<uint16_t>(dy < 0 ? -dy : dy);
    if (ax < ay || dx == 0) return kSteep;
    if (ax > ay) return kShallow;
    return (dx < 0) != (dy < 0) ? kDiagonalOpposite : kDiagonalEqual;
}

// The native build draws a line along an axis and its companions by moving
// the current position, fewer steps than the table's; the 16-bit image takes
// them from the table like any other line, one path for all.
inline constexpr bool kAxisCompanionsByMoves = platform::kFavoursSpeed;

inline int16_t Add(int16_t a, int16_t b) { return Wrap16(a + b); }

}  // namespace

void DrawBoldLineRel(Driver& d, int16_t dx, int16_t dy) {
    // Zoom factors below 1 never come from a host; they draw the plain line
    // as the large zooms do rather than three lines on top of each other.
    const int16_t z = static_cast<int16_t>(d.state.zoomFactor);
    if (z > 2 || z < 1) {
        DrawLineRel(d, dx, dy);
        return;
    }
    if constexpr (kAxisCompanionsByMoves) {
        if (dx == 0 || dy == 0) {
            // Lines z world units (one pixel) to either side across the
            // axis, the second drawn back from the first one's end, then the
            // line itself.
            int16_t& across = dx == 0 ? d.state.currentX : d.state.currentY;
            across = Wrap16(across - z);
            DrawLineRel(d, dx, dy);
            across = Wrap16(across + 2 * z);
            DrawLineRel(d, Wrap16(-dx), Wrap16(-dy));
            across = Wrap16(across - z);
            DrawLineRel(d, dx, dy);
            return;
        }
    }
    const BoldOffsets& o = BoldOffsetTable[ClassOf(dx, dy) + (z == 1 ? 0 : 4)];
    const int16_t x = d.state.currentX, y = d.state.currentY;
    const int16_t ex = Add(x, dx), ey = Add(y, dy);
    // Along an axis the second companion is drawn back from the line's end.
    const bool alongAxis = dx == 0 || dy == 0;
    for (const Companion& c : o.companions) {
        int16_t x1 = Add(x, c.startX), y1 = Add(y, c.startY), x2 = Add(ex, c.endX), y2 = Add(ey, c.endY);
        if (alongAxis && &c != o.companions) {
            std::swap(x1, x2);
            std::swap(y1, y2);
        }
        DrawLine(d, x1, y1, x2, y2);
    }
    // The line itself last, so the current position ends at its end.
    DrawLine(d, x, y, ex, ey);
}

void DrawBoldLine(Driver& d, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    d.state.currentX = x1;
    d.state.currentY = y1;
    DrawBoldLineRel(d, Wrap16(x2 - x1), Wrap16(y2 - y1));
}

}  // namespace vegadrv
