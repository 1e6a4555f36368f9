// The clip helpers on their own: outcodes, the segment clipper, run and
// rectangle cuts, against a window held in a bare DriverState.

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <ostream>
#include <string>

#include "primitives/clip.hpp"

namespace vegadrv::testing {
namespace {

using Ends = std::array<int, 4>;
using Run = std::array<int, 2>;
constexpr std::nullopt_t kHidden = std::nullopt;

DriverState Window(int16_t minX, int16_t minY, int16_t maxX, int16_t maxY) {
    DriverState s;
    s.windowMinX = minX;
    s.windowMinY = minY;
    s.windowMaxX = maxX;
    s.windowMaxY = maxY;
    return s;
}

const DriverState kWindow = Window(0, 0, 100, 100);

TEST(Outcode, NineRegionsWithTheEdgesInside) {
    // Rows from above the window to below it, columns from left to right.
    const int16_t ys[] = {-1, 0, 100, 101}, xs[] = {-1, 0, 100, 101};
    const uint8_t expected[4][4] = {{5, 4, 4, 6}, {1, 0, 0, 2}, {1, 0, 0, 2}, {9, 8, 8, 10}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(Outcode(kWindow, xs[c], ys[r]), expected[r][c]) << "at (" << xs[c] << ", " << ys[r] << ")";
}

TEST(Outcode, BelowAndRightTakePrecedenceInAnInvertedWindow) {
    // Past the maximum and short of the minimum at once: only 8 and 2 are set.
    EXPECT_EQ(Outcode(Window(50, 50, 40, 40), 45, 45), kOutBelow | kOutRight);
}

struct SegmentCase {
    const char* name;
    DriverState window;
    Segment in;
    std::optional<Ends> out;  // the ends as the clipper leaves them
};

// The window is a whole DriverState: name the case instead of dumping it.
void PrintTo(const SegmentCase& c, std::ostream* os) { *os << c.name; }

class ClipSegmentTest : public ::testing::TestWithParam<SegmentCase> {};

TEST_P(ClipSegmentTest, LeavesTheVisiblePart) {
    const SegmentCase& c = GetParam();
    Segment s = c.in;
    const bool visible = ClipSegment(c.window, s);
    EXPECT_EQ(visible ? std::optional<Ends>(Ends{s.x0, s.y0, s.x1, s.y1}) : kHidden, c.out);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ClipSegmentTest,
    ::testing::Values(
        SegmentCase{"Inside", kWindow, {10, 20, 30, 40}, Ends{10, 20, 30, 40}},
        SegmentCase{"OutsideOnOneSide", kWindow, {-5, -50, 120, -1}, kHidden},
        // No outcode bit in common, yet the line passes outside the corner.
        SegmentCase{"OutsidePastTheCorner", kWindow, {-10, 5, 5, -10}, kHidden},
        SegmentCase{"ThroughTwoCorners", kWindow, {-10, 110, 110, -10}, Ends{100, 0, 0, 100}},
        // An inside start is exchanged with the end, which then moves.
        SegmentCase{"InsideStartExchanged", kWindow, {50, 50, 150, 60}, Ends{100, 55, 50, 50}},
        // 1000 * 1000 / 2000: the product needs 32 bits.
        SegmentCase{"ProductPastSixteenBits", Window(0, 0, 1000, 1000), {-1000, 0, 1000, 1000},
                    Ends{0, 500, 1000, 1000}},
        SegmentCase{"OnePointWindow", Window(50, 50, 50, 50), {0, 0, 100, 100}, Ends{50, 50, 50, 50}},
        SegmentCase{"OnePointWindowMissed", Window(50, 50, 50, 50), {0, 0, 100, 90}, kHidden},
        SegmentCase{"InvertedWindow", Window(60, 60, 40, 40), {0, 0, 100, 100}, kHidden},
        // The extent in Y passes 16 bits: the wrapped points circle the
        // window and the line is given up after the fourth move.
        SegmentCase{"ExtentPastSixteenBits", Window(-1041, -15371, 26540, 19947), {4697, -30912, 10840, 24096},
                    kHidden}),
    [](const auto& info) { return std::string(info.param.name); });

template <typename Cut>
std::optional<Run> CutOf(Cut cut, int16_t a, int16_t b) {
    if (!cut(a, b, 0, 100)) return kHidden;
    return Run{a, b};
}

// Runs given in order, cut to [0, 100].
struct RunCase {
    const char* name;
    int16_t a, b;
    std::optional<Run> cut;
};

class RunCutTest : public ::testing::TestWithParam<RunCase> {};

TEST_P(RunCutTest, OnlyOrderAndCutRunTakesEitherOrder) {
    const RunCase& c = GetParam();
    EXPECT_EQ(CutOf(CutRun, c.a, c.b), c.cut);
    EXPECT_EQ(CutOf(OrderAndCutRun, c.a, c.b), c.cut);
    EXPECT_EQ(CutOf(OrderAndCutRun, c.b, c.a), c.cut);
    // Given backwards, a run of more than one point is empty to CutRun.
    if (c.a != c.b) {
        EXPECT_EQ(CutOf(CutRun, c.b, c.a), kHidden);
    }
}

INSTANTIATE_TEST_SUITE_P(Window0To100, RunCutTest,
                         ::testing::Values(RunCase{"Inside", 10, 20, Run{10, 20}},
                                           RunCase{"OnePoint", 7, 7, Run{7, 7}},
                                           RunCase{"CutBothEnds", -5, 130, Run{0, 100}},
                                           RunCase{"TouchesLow", -10, 0, Run{0, 0}},
                                           RunCase{"JustBelowLow", -10, -1, kHidden},
                                           RunCase{"TouchesHigh", 100, 150, Run{100, 100}},
                                           RunCase{"JustAboveHigh", 101, 150, kHidden}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CutRect, CutsEachAxisToTheWindowAndNeverSwapsCorners) {
    WorldRect r{-1000, 20, 1000, 1000};
    ASSERT_TRUE(CutRect(kWindow, r));
    EXPECT_EQ((Ends{r.left, r.top, r.right, r.bottom}), (Ends{0, 20, 100, 100}));

    for (WorldRect reversed : {WorldRect{21, 10, 20, 30}, WorldRect{10, 31, 20, 30}})
        EXPECT_FALSE(CutRect(kWindow, reversed));
}

}  // namespace
}  // namespace vegadrv::testing
