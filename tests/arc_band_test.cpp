// Filled arc bands: the square root and the rounded scaling they rest on, the
// band side, the corners, the filled rows, the current position, the band at
// other zooms and calls that must draw nothing.

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <tuple>

#include "drawing_fixture.hpp"
#include "primitives/arc_band.hpp"
#include "primitives/int_sqrt.hpp"

namespace vegadrv {

// Equality and the PrintTo overloads sit in the enclosing namespace, not in the test namespace, so
// that GoogleTest finds them by argument-dependent lookup when EXPECT_EQ compares corners and
// sides and reports a mismatch.
inline bool operator==(const BandPoint& a, const BandPoint& b) { return a.x == b.x && a.y == b.y; }
void PrintTo(const BandPoint& p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ")"; }
void PrintTo(BandSide s, std::ostream* os) {
    *os << (s == BandSide::Right ? "Right" : s == BandSide::Left ? "Left" : "None");
}

namespace testing {
namespace {

// The largest g >= 1 with g * (g - 1) <= n, found without any iteration.
uint32_t NearestRootAtLeastOne(uint32_t n) {
    // Builds the floor root bit by bit from 2^16 down, keeping a bit only while the square stays
    // within n. The sums are 64-bit because the first trial square, 2^32, does not fit in 32 bits.
    uint64_t s = 0;
    for (uint64_t bit = uint64_t{1} << 16; bit != 0; bit >>= 1)
        if ((s + bit) * (s + bit) <= n) s += bit;  // s = floor(sqrt(n))
    // Rounding goes up exactly when (s + 1) * s <= n. For n = 6, s is 2 and 3 * 2 <= 6, so the
    // result is 3; for n = 5 it stays 2. For n = 0 the product is 0, which gives 1.
    const uint64_t g = (s + 1) * s <= n ? s + 1 : s;
    return static_cast<uint32_t>(g < 1 ? 1 : g);
}

TEST(IntSqrt, RoundsToNearestWithZeroAndPronicsGoingUp) {
    // 2, 6 and 12 are products k * (k - 1), the smallest values that round up to k. The final
    // entry is 32767 * 32768 - 1, the largest value whose root is still 32767.
    const std::pair<uint32_t, uint16_t> cases[] = {{0, 1}, {1, 1}, {2, 2}, {6, 3}, {12, 4}, {25, 5}, {100, 10},
                                                   {130, 11}, {16383, 128}, {65535, 256}, {1073709055u, 32767}};
    for (const auto& [n, root] : cases) EXPECT_EQ(IntSqrt(n), root) << n;
}

TEST(IntSqrt, MatchesTheExactRootAcrossItsRange) {
    // Every value up to 2^20, covering each start guess and its boundaries,
    // then a stride through the rest of the range and its last values.
    for (uint32_t n = 0; n <= (1u << 20); ++n) ASSERT_EQ(IntSqrt(n), NearestRootAtLeastOne(n)) << n;
    // One more than this would round to 32768, which no longer fits a signed 16-bit value, so
    // exact agreement is demanded only up to here.
    const uint32_t last = 32767u * 32768u - 1;
    for (uint32_t n = 1u << 20; n < last; n += 9973) ASSERT_EQ(IntSqrt(n), NearestRootAtLeastOne(n)) << n;
    // The stride above may step over the end of the range, so the last 5001 values are checked one
    // by one, the limit included.
    for (uint32_t n = last - 5000; n <= last; ++n) ASSERT_EQ(IntSqrt(n), NearestRootAtLeastOne(n)) << n;
}

TEST(IntSqrt, ValuesPastItsRangeStillEndInRange) {
    // Starts with the first value past the exact range, then takes both sides of the 32-bit sign
    // boundary and the largest value. No particular root is expected, only one that stays positive
    // as a 16-bit number.
    for (uint32_t n : {32767u * 32768u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu}) {
        const uint16_t g = IntSqrt(n);
        EXPECT_GE(g, 1) << n;
        EXPECT_LE(g, 32767) << n;
    }
}

TEST(ScaleRounded, RoundsHalvesAwayFromZero) {
    // (v, m, l, result): v * m / l
    const std::tuple<int16_t, uint16_t, uint16_t, int16_t> cases[] = {
        {0, 5, 10, 0}, {-10, 5, 10, -5}, {5, 3, 2, 8}, {-5, 3, 2, -8}, {-1, 1, 2, -1},
        {1, 1, 3, 0},  {2, 1, 3, 1},     {-2, 1, 3, -1}, {-5, 14, 11, -6}, {9, 10, 11, 8}};
    for (const auto& [v, m, l, result] : cases) EXPECT_EQ(ScaleRounded(v, m, l), result) << v << "*" << m << "/" << l;
    // Against exact rounding of the rational value.
    for (int v = -300; v <= 300; v += 7)
        for (int m = 1; m <= 60; ++m)
            for (int l = 1; l <= 60; ++l) {
                // Rounds the magnitude first and applies the sign afterwards, since integer
                // division truncates toward zero and would treat the two signs differently. For v
                // = -6, m = 1, l = 4 this is (12 + 4) / 8 = 2, so -2 is expected.
                const int magnitude = (2 * std::abs(v) * m + l) / (2 * l);
                ASSERT_EQ(ScaleRounded(static_cast<int16_t>(v), static_cast<uint16_t>(m), static_cast<uint16_t>(l)),
                          v < 0 ? -magnitude : magnitude)
                    << v << "*" << m << "/" << l;
            }
}

// The two directions are offsets from the centre, with Y growing downward, so a positive ay means
// the first point lies below the centre.
struct SideCase {
    const char* name;
    int16_t ax, ay, bx, by;
    BandSide side;
};

// Without this overload GoogleTest would print the parameter as raw bytes, including the name's
// pointer value.
void PrintTo(const SideCase& c, std::ostream* os) { *os << c.name; }

// The leading colons are needed: inside vegadrv, plain testing means the namespace opened above
// and not GoogleTest's.
class BandSideRule : public ::testing::TestWithParam<SideCase> {};

TEST_P(BandSideRule, FollowsTheDirections) {
    const SideCase c = GetParam();
    EXPECT_EQ(BandSideOf(c.ax, c.ay, c.bx, c.by), c.side);
}

// A nonzero X of the first direction picks the side, and a second direction pointing the other way
// gives None. If the first X is zero, the second one decides. If both are zero, the order of the Y
// values decides: ay > by gives Left, otherwise Right, equality included. The names become test
// name suffixes, so they must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Directions, BandSideRule,
    ::testing::Values(SideCase{"BothRight", 10, 0, 3, -7, BandSide::Right},
                      SideCase{"RightThenVertical", 10, 0, 0, -10, BandSide::Right},
                      SideCase{"RightThenLeft", 10, 0, -1, 5, BandSide::None},
                      SideCase{"BothLeft", -10, -5, -5, 10, BandSide::Left},
                      SideCase{"LeftThenVertical", -10, 3, 0, 9, BandSide::Left},
                      SideCase{"LeftThenRight", -10, 0, 1, 5, BandSide::None},
                      SideCase{"VerticalThenLeft", 0, 10, -3, 2, BandSide::Left},
                      SideCase{"VerticalThenRight", 0, 10, 3, 2, BandSide::Right},
                      SideCase{"BothVerticalFirstBelow", 0, 10, 0, -10, BandSide::Left},
                      SideCase{"BothVerticalFirstAbove", 0, -10, 0, 10, BandSide::Right},
                      SideCase{"BothVerticalLevel", 0, 4, 0, 4, BandSide::Right},
                      SideCase{"FirstAtCentreThenLeft", 0, 0, -4, 4, BandSide::Left},
                      SideCase{"FirstAtCentreThenBelow", 0, 0, 0, 5, BandSide::Right},
                      SideCase{"FirstAtCentreThenAbove", 0, 0, 0, -5, BandSide::Left}),
    [](const ::testing::TestParamInfo<SideCase>& info) { return std::string(info.param.name); });

TEST(BandCorners, OfTheRightAndTheLeftExample) {
    // Centre (100, 100) through (110, 100) and (100, 90), radii 5 and 7: the
    // corner on the vertical gets X offset 1, the root of 0.
    const BandCorners right = BandCornersOf(BandSide::Right, 10, 0, 0, -10, 5, 7);
    EXPECT_EQ(right.ai, (BandPoint{5, 0}));
    EXPECT_EQ(right.bi, (BandPoint{1, -5}));
    EXPECT_EQ(right.ao, (BandPoint{7, 0}));
    EXPECT_EQ(right.bo, (BandPoint{1, -7}));
    // Centre (100, 100) through (90, 95) and (95, 110), radii 10 and 14.
    const BandCorners left = BandCornersOf(BandSide::Left, -10, -5, -5, 10, 10, 14);
    // Worked out: the direction (-10, -5) has length IntSqrt(125) = 11, so Y is -5 * 10 / 11,
    // rounded to -5, and X is -IntSqrt(100 - 25) = -9. With radius 14, Y is -6 and X is
    // -IntSqrt(196 - 36) = -13.
    EXPECT_EQ(left.ai, (BandPoint{-9, -5}));
    EXPECT_EQ(left.bi, (BandPoint{-4, 9}));
    EXPECT_EQ(left.ao, (BandPoint{-13, -6}));
    EXPECT_EQ(left.bo, (BandPoint{-5, 13}));
}

TEST(BandCorners, FirstPointAtTheCentreRunsLevelOnTheBandSide) {
    // La = IntSqrt(0) = 1 and a.y = 0: the first ray is horizontal.
    EXPECT_EQ(BandCornersOf(BandSide::Right, 0, 0, 6, -8, 10, 12).ai, (BandPoint{10, 0}));
    EXPECT_EQ(BandCornersOf(BandSide::Left, 0, 0, -6, -8, 10, 12).ao, (BandPoint{-12, 0}));
}

using Rows = std::map<int, std::pair<int, int>>;  // row -> (first x, last x)

// The rows of a drawing, each of which must be one unbroken run.
Rows RowsOf(const Pixels& pixels) {
    // Keeps the smallest and largest column of each row together with the number of pixels in it.
    Rows rows;
    std::map<int, int> counts;
    for (const Pixel& p : pixels) {
        auto [it, fresh] = rows.try_emplace(p.second, p.first, p.first);
        it->second.first = std::min(it->second.first, p.first);
        it->second.second = std::max(it->second.second, p.first);
        ++counts[p.second];
    }
    // A gap makes the count smaller than the run's length. EXPECT is used because ASSERT returns
    // without a value and so cannot stand in a function that returns a map.
    for (const auto& [row, run] : rows) EXPECT_EQ(counts[row], run.second - run.first + 1) << "row " << row;
    return rows;
}

class ArcBandTest : public DrawingTest {
protected:
    // The default argument keeps the class default-constructible, which TEST_F needs, while a
    // derived fixture can still ask for a higher zoom limit.
    explicit ArcBandTest(uint16_t zoomLimit = 1) : DrawingTest(zoomLimit) {}

    void band(int cx, int cy, int x1, int y1, int x2, int y2, int r, int w) {
        call("FillArcBand", {W(cx), W(cy), W(x1), W(y1), W(x2), W(y2), W(r), W(w)});
    }
    Pixels bandPixels(int cx, int cy, int x1, int y1, int x2, int y2, int r, int w) {
        return drawn([&] { band(cx, cy, x1, y1, x2, y2, r, w); });
    }
    std::pair<int, int> current() { return {d().state.currentX, d().state.currentY}; }
};

// The expected rows are written as screen pixels, with both ends of each run included.
struct Example {
    const char* name;
    int cx, cy, x1, y1, x2, y2, r, w;
    Rows rows;
};

void PrintTo(const Example& e, std::ostream* os) { *os << e.name; }

class ArcBandExample : public ArcBandTest, public ::testing::WithParamInterface<Example> {};

TEST_P(ArcBandExample, FillsItsRowsAndEndsOnTheLastRow) {
    const Example e = GetParam();
    band(e.cx, e.cy, e.x1, e.y1, e.x2, e.y2, e.r, e.w);
    EXPECT_EQ(RowsOf(lit()), e.rows);
    // The map is ordered by row, so its last entry is the lowest row on the screen; the right end
    // of that run must become the current position.
    const auto& [lastRow, lastRun] = *e.rows.rbegin();
    EXPECT_EQ(current(), std::make_pair(lastRun.second, lastRow));
    EXPECT_EQ(bus().checkerFaults, 0u);
}

// The outer radius is r + (w | 1) - 1, so an even width counts as the next odd one. RightQuarter
// has radii 5 and 7, hence columns 105 to 107 on the centre row. LeftWithEvenWidth has width 4 and
// radii 10 and 14, hence columns 86 to 90 there.
INSTANTIATE_TEST_SUITE_P(
    Worked, ArcBandExample,
    ::testing::Values(
        Example{"RightQuarter", 100, 100, 110, 100, 100, 90, 5, 3,
                {{93, {101, 101}}, {94, {101, 104}}, {95, {101, 105}}, {96, {103, 106}},
                 {97, {104, 106}}, {98, {105, 107}}, {99, {105, 107}}, {100, {105, 107}}}},
        Example{"LeftWithEvenWidth", 100, 100, 90, 95, 95, 110, 10, 4,
                {{94, {87, 88}},   {95, {87, 91}},   {96, {87, 91}},   {97, {86, 90}},   {98, {86, 90}},
                 {99, {86, 90}},   {100, {86, 90}},  {101, {86, 90}},  {102, {86, 90}},  {103, {86, 90}},
                 {104, {87, 91}},  {105, {87, 91}},  {106, {87, 92}},  {107, {88, 93}},  {108, {88, 94}},
                 {109, {89, 96}},  {110, {90, 96}},  {111, {91, 96}},  {112, {93, 96}},  {113, {95, 96}}}},
        // Both directions the same: one radial run from the inner circle to the outer.
        Example{"OneDirection", 200, 200, 230, 200, 260, 200, 10, 7, {{200, {210, 216}}}},
        // Both points at the centre: the right half, its first ray level.
        Example{"BothAtTheCentre", 200, 200, 200, 200, 200, 200, 10, 3, {{200, {210, 212}}}}),
    [](const ::testing::TestParamInfo<Example>& info) { return std::string(info.param.name); });

TEST_F(ArcBandTest, PointsOnTheVerticalPickTheHalfByTheirOrder) {
    // First point above: the right half from top to bottom; below: the left
    // half, its mirror image, one column off the vertical at the ends.
    const Pixels right = bandPixels(300, 300, 300, 290, 300, 310, 20, 9);
    const Pixels left = bandPixels(300, 300, 300, 310, 300, 290, 20, 9);
    // Two empty drawings would pass as mirror images, and the row lookups further down need at
    // least one row.
    ASSERT_FALSE(right.empty());
    Pixels mirrored;
    // Reflection about column 300 maps x to 600 - x. It also reverses the order within a row, so
    // the result is sorted before the comparison.
    for (const Pixel& p : right) mirrored.emplace_back(600 - p.first, p.second);
    EXPECT_EQ(left, Sorted(mirrored));
    const Rows rows = RowsOf(right);
    // Radius 20 and width 9 give an outer radius of 28, so the rows run from 272 to 328. The end
    // rows start at column 301 because the root of 0 is 1.
    EXPECT_EQ(rows.begin()->first, 272);
    EXPECT_EQ(rows.rbegin()->first, 328);
    EXPECT_EQ(rows.at(272).first, 301);
    EXPECT_EQ(rows.at(328).first, 301);
    EXPECT_EQ(rows.at(300), std::make_pair(320, 328));
}

TEST_F(ArcBandTest, AFirstPointAtTheCentreActsAsALevelRay) {
    // The second point picks the side here, right in this call and left in the next. The level
    // point used for comparison may lie at any distance, since only its direction matters.
    EXPECT_EQ(bandPixels(300, 300, 300, 300, 320, 280, 15, 6), bandPixels(300, 300, 340, 300, 320, 280, 15, 6));
    EXPECT_EQ(bandPixels(300, 300, 300, 300, 280, 330, 15, 6), bandPixels(300, 300, 250, 300, 280, 330, 15, 6));
}

TEST_F(ArcBandTest, TheLastRowLeavesItsUnclippedEndAsTheCurrentPosition) {
    window(0, 0, 105, 767);
    band(100, 100, 110, 100, 100, 90, 5, 3);
    // The row spans columns 105 to 107, and the window leaves only the first of them visible. The
    // current position still takes the uncut end, 107.
    EXPECT_EQ(RowsOf(lit()).at(100), std::make_pair(105, 105));
    EXPECT_EQ(current(), std::make_pair(107, 100));
}

struct Nothing {
    const char* name;
    int cx, cy, x1, y1, x2, y2, r, w;
    int minX, minY, maxX, maxY;  // the window
};

void PrintTo(const Nothing& c, std::ostream* os) { *os << c.name; }

class ArcBandDrawsNothing : public ArcBandTest, public ::testing::WithParamInterface<Nothing> {};

TEST_P(ArcBandDrawsNothing, AndKeepsTheCurrentPosition) {
    const Nothing c = GetParam();
    window(c.minX, c.minY, c.maxX, c.maxY);
    // Sets a position that no band would leave behind, so a call that wrongly moves it is noticed.
    call("MoveTo", {7, 9});
    band(c.cx, c.cy, c.x1, c.y1, c.x2, c.y2, c.r, c.w);
    EXPECT_TRUE(lit().empty());
    EXPECT_EQ(current(), std::make_pair(7, 9));
}

// OuterRadiusPast16Bits would reach 33000. In the square cases, radius 20 and width 5 give an
// outer radius of 24, so the square around (100, 300) covers columns 76 to 124 and rows 276 to
// 324, and each window begins or ends two units beyond it. In the last case the band starts at
// column 101, one past the window.
INSTANTIATE_TEST_SUITE_P(
    Calls, ArcBandDrawsNothing,
    ::testing::Values(Nothing{"ZeroRadius", 500, 300, 510, 300, 500, 290, 0, 9, 0, 0, 1023, 767},
                      Nothing{"NegativeRadius", 500, 300, 510, 300, 500, 290, -5, 9, 0, 0, 1023, 767},
                      Nothing{"OuterRadiusPast16Bits", 500, 300, 510, 300, 500, 290, 32000, 1000, 0, 0, 1023, 767},
                      Nothing{"NegativeWidthBelowTheCentre", 500, 300, 510, 300, 500, 290, 5, -9, 0, 0, 1023, 767},
                      Nothing{"RightThenLeft", 500, 300, 510, 300, 490, 290, 20, 5, 0, 0, 1023, 767},
                      Nothing{"LeftThenRight", 500, 300, 490, 300, 510, 290, 20, 5, 0, 0, 1023, 767},
                      Nothing{"SquareLeftOfTheWindow", 100, 300, 110, 300, 100, 290, 20, 5, 126, 0, 1023, 767},
                      Nothing{"SquareRightOfTheWindow", 100, 300, 110, 300, 100, 290, 20, 5, 0, 0, 74, 767},
                      Nothing{"SquareAboveTheWindow", 100, 300, 110, 300, 100, 290, 20, 5, 0, 326, 1023, 767},
                      Nothing{"SquareBelowTheWindow", 100, 300, 110, 300, 100, 290, 20, 5, 0, 0, 1023, 274},
                      // The square meets the window, but the band lies in
                      // the right half and the window left of the centre.
                      Nothing{"BandBesideTheWindow", 100, 300, 110, 300, 100, 290, 20, 5, 0, 0, 100, 767}),
    [](const ::testing::TestParamInfo<Nothing>& info) { return std::string(info.param.name); });

TEST_F(ArcBandTest, RowsBelowTheScreenAreNotFilled) {
    // The outer radius is 30 and the second ray runs at 45 degrees, so the band covers world rows
    // 60 to 81. They map to screen rows 760 to 781, of which those after 767 must be dropped.
    origin(0, 700);  // world rows 0..67 are on the screen
    band(100, 60, 130, 60, 130, 90, 20, 11);
    const Rows rows = RowsOf(lit());
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.begin()->first, 760);
    EXPECT_EQ(rows.rbegin()->first, 767);
}

TEST_F(ArcBandTest, WithoutAWorkBufferNothingIsWrittenOrDrawn) {
    call("FreeBuffers");
    // The first 0x400 bytes of memory hold the real-mode interrupt vectors, where writes through a
    // null buffer pointer would land. The copy is taken after the buffers are freed and before the
    // band is drawn, so a difference can only come from the calls in between.
    std::vector<uint8_t> vectors;
    for (uint16_t a = 0; a < 0x400; ++a) vectors.push_back(m().readByte(FarPtr{a, 0}));
    call("MoveTo", {7, 9});
    band(100, 100, 110, 100, 100, 90, 5, 3);
    EXPECT_TRUE(lit().empty());
    EXPECT_EQ(current(), std::make_pair(7, 9));
    for (uint16_t a = 0; a < 0x400; ++a) ASSERT_EQ(m().readByte(FarPtr{a, 0}), vectors[a]) << a;
}

TEST_F(ArcBandTest, CallsPastTheSixteenBitLimitsFinishWithinTheScreen) {
    const std::vector<uint8_t> offScreenBefore = offScreen();
    // Some calls stop just at a limit and others go past it: radius 32767 with width 1 still fits,
    // while 500 with width 32268 gives an outer radius of 32768, one too many. Other calls have
    // differences from the centre that exceed 16 bits.
    const int calls[][8] = {
        {0, 0, 32767, 0, 0, -32768, 32767, 1},           {512, 384, -32768, -32768, -32768, 32767, 400, 300},
        {512, 384, 32767, -32768, 32767, 32767, 32000, 767}, {0, 0, 100, 0, 100, 100, 32000, 767},
        {0, 0, 100, 0, 0, 32767, 500, 32268},            {-32768, -32768, 32767, 32767, 32767, 32767, 32767, 32767},
    };
    for (const auto& c : calls) band(c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7]);
    // No pixels are prescribed for these calls; they must only finish without a bus fault and
    // leave the memory outside the screen unchanged.
    EXPECT_EQ(bus().checkerFaults, 0u);
    EXPECT_EQ(offScreen(), offScreenBefore);
}

// At zoom z the band covers, on every screen row, the run from the leftmost to
// the rightmost screen pixel that its zoom-1 points inside the window map to,
// and nothing else; in XOR mode too, so no row is drawn twice.
struct ZoomCase {
    const char* name;
    int zoom;
    int minX, minY, maxX, maxY;  // the window
    int originX, originY;
};

void PrintTo(const ZoomCase& c, std::ostream* os) { *os << c.name; }

class ZoomedArcBand : public ArcBandTest, public ::testing::WithParamInterface<ZoomCase> {
protected:
    // The limit has to be at least the largest zoom in the case table, which is 3.
    ZoomedArcBand() : ArcBandTest(3) {}
};

TEST_P(ZoomedArcBand, CoversItsMappedArea) {
    const ZoomCase c = GetParam();
    // A band wider than a half turn's quarter, with both straight ends slanted.
    const int args[8] = {400, 300, 450, 200, 460, 420, 60, 41};
    const auto draw = [&] { band(args[0], args[1], args[2], args[3], args[4], args[5], args[6], args[7]); };
    // This reference drawing must come before the zoom, window and origin change, because only
    // then do pixel coordinates equal world coordinates.
    const Pixels world = drawn(draw);  // zoom 1, window = screen: world points
    ASSERT_FALSE(world.empty());

    zoom(c.zoom);
    window(c.minX, c.minY, c.maxX, c.maxY);
    origin(c.originX, c.originY);
    // In XOR mode a pixel drawn twice returns to its old value, so an overlap between rows would
    // show up as missing pixels.
    call("SetXorMode");
    std::map<int, std::pair<int, int>> expected;
    for (const auto& [x, y] : world) {
        // Clipping comes first and in world units. It also keeps both differences below from being
        // negative, so the truncating division acts as floor.
        if (x < c.minX || x > c.maxX || y < c.minY || y > c.maxY) continue;
        // With zoom 3, window corner (380, 251) and origin (100, 50), the world point (400, 300)
        // maps to column 100 + 20 / 3 = 106 and row 50 + 49 / 3 = 66.
        const int sx = c.originX + (x - c.minX) / c.zoom, row = c.originY + (y - c.minY) / c.zoom;
        if (row > 767) continue;
        auto [it, fresh] = expected.try_emplace(row, sx, sx);
        // Up to zoom world rows share one screen row, and their runs merge into one from the
        // leftmost to the rightmost column.
        it->second = {std::min(it->second.first, sx), std::max(it->second.second, sx)};
    }
    Pixels want;
    for (const auto& [row, run] : expected)
        for (int x = run.first; x <= run.second; ++x) want.emplace_back(x, row);
    EXPECT_EQ(drawn(draw), Sorted(want));
    EXPECT_EQ(bus().checkerFaults, 0u);
}

// The odd window corner shows that pixel groups are counted from the window's edge and not from
// multiples of the zoom. With origin row 640 and zoom 3, world rows from 384 on fall below the
// screen, which cuts off the bottom of the band.
INSTANTIATE_TEST_SUITE_P(
    Zooms, ZoomedArcBand,
    ::testing::Values(ZoomCase{"TwoWholeBand", 2, 0, 0, 1023, 767, 0, 0},
                      ZoomCase{"ThreeWholeBand", 3, 0, 0, 1023, 767, 0, 0},
                      ZoomCase{"TwoOddWindowCorner", 2, 301, 233, 1023, 767, 40, 17},
                      ZoomCase{"ThreeClippedOnAllSides", 3, 380, 251, 470, 395, 100, 50},
                      ZoomCase{"ThreeRowsPastTheScreen", 3, 0, 0, 1023, 767, 0, 640}),
    [](const ::testing::TestParamInfo<ZoomCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace testing
}  // namespace vegadrv
