// Circles and ovals: the eight points of every walk step in their order,
// the straight sides of the ovals, the rows of the filled circle with the
// step each is drawn on, filled ovals as traces with round ends, the current
// position each path leaves and the calls that draw nothing.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drawing_fixture.hpp"
#include "pixel_writes.hpp"

namespace vegadrv::testing {
namespace {

// Far enough from the screen edges that no figure drawn about this centre is cut; the largest half
// size used with it is 20.
constexpr int kCx = 300, kCy = 200;

class OvalTest : public DrawingTest {
protected:
    // The limit is a parameter so that the zoomed fixture further down can raise it; the other
    // tests keep 1.
    explicit OvalTest(uint16_t zoomLimit = 1) : DrawingTest(zoomLimit) {}
    void oval(int cx, int cy, int hx, int hy, int fill) { call("DrawOval", {W(cx), W(cy), W(hx), W(hy), W(fill)}); }
    // Unlike lit(), the strokes keep the order of the writes and any repeated pixel, which is what
    // the tests of drawing order need.
    Strokes strokesOf(int cx, int cy, int hx, int hy, int fill) {
        return StrokesOf(adapter(), [&] { oval(cx, cy, hx, hy, fill); });
    }
    void expectAt(int x, int y) {
        EXPECT_EQ(d().state.currentX, x);
        EXPECT_EQ(d().state.currentY, y);
    }
};

// The eight points of a circle's walk step (a, b) about the centre, in the
// order they are plotted.
void AddCircleEight(Pixels& p, int a, int b) {
    // Points that coincide are kept twice on purpose, because the walk writes them twice. For step
    // (0, 1) the list is (0, 1), (1, 0), (1, 0), (-1, 0), (-1, 0), (0, -1), (0, -1), (0, 1).
    const int offsets[8][2] = {{a, b}, {b, a}, {b, -a}, {-b, -a}, {-b, a}, {a, -b}, {-a, -b}, {-a, b}};
    for (const auto& o : offsets) p.emplace_back(kCx + o[0], kCy + o[1]);
}

struct WalkCase {
    const char* name;
    int r;
    // x starts at 0 and never passes y; the eight reflections supply the rest of the circle.
    std::vector<std::pair<int, int>> steps;  // (x, y) of each step the walk plots
};

void PrintTo(const WalkCase& c, std::ostream* os) { *os << c.name; }

class CircleOutline : public OvalTest, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(CircleOutline, PlotsTheEightPointsOfEachStepAfterOneSetUp) {
    const WalkCase& c = GetParam();
    Pixels expected;
    for (const auto& [a, b] : c.steps) AddCircleEight(expected, a, b);
    const Strokes strokes = strokesOf(kCx, kCy, c.r, c.r, 0);
    ASSERT_EQ(strokes.size(), 1u);
    EXPECT_EQ(strokes[0], expected);
    // One read and one write of the window for each point, repeated points included: radius 10 has
    // eight steps, so 64 of each.
    EXPECT_EQ(bus().windowReads, expected.size());
    EXPECT_EQ(bus().windowWrites, expected.size());
    // These two counts stay the same for every radius, which shows that the registers are not
    // touched again for each point.
    EXPECT_EQ(bus().sequencerAccesses[reg::kMapMask], 2u);
    EXPECT_EQ(bus().graphicsAccesses[reg::kFunctionSelect], 2u);
    EXPECT_EQ(bus().checkerFaults, 0u);
    expectAt(kCx, kCy);
}

// Radius 3 ends on a step with x equal to y, where the eight points fall on four pixels. Radius 2
// ends at (1, 2), before the diagonal.
INSTANTIATE_TEST_SUITE_P(Radii, CircleOutline,
                         ::testing::Values(WalkCase{"Radius1", 1, {{0, 1}}}, WalkCase{"Radius2", 2, {{0, 2}, {1, 2}}},
                                           WalkCase{"Radius3EndsOnTheDiagonal", 3, {{0, 3}, {1, 3}, {2, 2}}},
                                           WalkCase{"Radius10",
                                                    10,
                                                    {{0, 10}, {1, 10}, {2, 10}, {3, 10}, {4, 9}, {5, 9}, {6, 8},
                                                     {7, 7}}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OvalTest, RadiusOneWritesEachAxisPointTwice) {
    const Strokes strokes = strokesOf(kCx, kCy, 1, 1, 0);
    EXPECT_EQ(strokes[0], (Pixels{{kCx, kCy + 1},
                                  {kCx + 1, kCy},
                                  {kCx + 1, kCy},
                                  {kCx - 1, kCy},
                                  {kCx - 1, kCy},
                                  {kCx, kCy - 1},
                                  {kCx, kCy - 1},
                                  {kCx, kCy + 1}}));
    snapshot();
    call("SetXorMode");
    oval(kCx, kCy, 1, 1, 0);
    // Each of the four pixels is written twice, so in XOR mode the second write takes away the
    // first and the circle vanishes.
    EXPECT_EQ(lit(), Pixels{});
}

// The 5 x 3 oval about the centre, and the same turned for the 3 x 5 one.
const std::vector<std::string> kWideOval = {
    "..#######..",  // the straight side from cx - 2 to cx + 2 and the arcs' tops
    ".#.......#.",  //
    "#.........#",  //
    "#.........#",  // extreme points cx +- 5
    "#.........#",  //
    ".#.......#.",  //
    "..#######..",  //
};

Pixels Picture(const std::vector<std::string>& rows, bool turned) {
    Pixels p;
    // The rows and their lengths are odd in number, so halving finds the middle cell: 7 rows give
    // 3 and 11 columns give 5.
    const int halfH = static_cast<int>(rows.size()) / 2, halfW = static_cast<int>(rows[0].size()) / 2;
    for (int y = 0; y < static_cast<int>(rows.size()); ++y)
        for (int x = 0; x < static_cast<int>(rows[0].size()); ++x)
            if (rows[static_cast<size_t>(y)][static_cast<size_t>(x)] == '#') {
                // Turning exchanges row and column. The mark in row 0, column 4 is (-1, -3) from
                // the centre in the wide picture and (-3, -1) in the turned one.
                if (turned) p.emplace_back(kCx + y - halfH, kCy + x - halfW);
                else p.emplace_back(kCx + x - halfW, kCy + y - halfH);
            }
    return Sorted(p);
}

TEST_F(OvalTest, WideOvalDrawsItsSidesThenItsPushedApartArcs) {
    // The smaller half size, 3, is the radius of the arcs, and the difference 5 - 3 = 2 is how far
    // each half is pushed outward. A point's half goes by its place in the step and not by its
    // sign: at x = 0 the top and bottom points are written once on each side.
    const Strokes strokes = strokesOf(kCx, kCy, 5, 3, 0);
    ASSERT_EQ(strokes.size(), 3u);
    EXPECT_EQ(strokes[0], RowRun(kCy + 3, kCx - 2, kCx + 2));
    EXPECT_EQ(strokes[1], RowRun(kCy - 3, kCx - 2, kCx + 2));
    // First step (0, 3): the right half pushed by +2, the left by -2.
    EXPECT_EQ(Pixels(strokes[2].begin(), strokes[2].begin() + 8),
              (Pixels{{kCx + 2, kCy + 3},
                      {kCx + 5, kCy},
                      {kCx + 5, kCy},
                      {kCx - 5, kCy},
                      {kCx - 5, kCy},
                      {kCx + 2, kCy - 3},
                      {kCx - 2, kCy - 3},
                      {kCx - 2, kCy + 3}}));
    // The radius 3 walk has three steps of eight points. The ends of the straight sides are among
    // them, so those pixels are written by two strokes.
    EXPECT_EQ(strokes[2].size(), 24u);
    EXPECT_EQ(lit(), Picture(kWideOval, false));
    expectAt(kCx, kCy);
}

TEST_F(OvalTest, TallOvalIsTheWideOneTurned) {
    const Strokes strokes = strokesOf(kCx, kCy, 3, 5, 0);
    ASSERT_EQ(strokes.size(), 3u);
    Pixels right, left;
    // Both sides run from cy - 2 to cy + 2, downward, and the right one is drawn first.
    for (int y = kCy - 2; y <= kCy + 2; ++y) right.emplace_back(kCx + 3, y), left.emplace_back(kCx - 3, y);
    EXPECT_EQ(strokes[0], right);
    EXPECT_EQ(strokes[1], left);
    EXPECT_EQ(lit(), Picture(kWideOval, true));
    expectAt(kCx, kCy);
}

// Filled circles: each stroke is one row line, as (row offset, left offset,
// right offset) from the centre, in the order drawn.
struct Row {
    // Rows are kept in drawing order, and a row drawn twice is listed twice.
    int dy, left, right;
};

struct DiscCase {
    const char* name;
    int r;
    std::vector<Row> rows;
    // In the cases below this is the right end of the last row drawn, so a filled circle, unlike
    // an outline, does not leave the position at the centre.
    int endX, endY;  // the current position after, as offsets
};

void PrintTo(const DiscCase& c, std::ostream* os) { *os << c.name; }

class FilledCircle : public OvalTest, public ::testing::WithParamInterface<DiscCase> {};

TEST_P(FilledCircle, DrawsEachRowOnItsStep) {
    const DiscCase& c = GetParam();
    Strokes expected;
    for (const Row& r : c.rows) expected.push_back(RowRun(kCy + r.dy, kCx + r.left, kCx + r.right));
    EXPECT_EQ(strokesOf(kCx, kCy, c.r, c.r, 1), expected);
    expectAt(kCx + c.endX, kCy + c.endY);
    EXPECT_EQ(bus().checkerFaults, 0u);
}

// Step (a, b) draws rows +a and -a with half width b; rows +b and -b, with half width a, wait
// until the last step with that b. Radius 3 goes (0, 3), (1, 3), (2, 2): row 0 twice, rows 1 and
// -1, then 3 and -3 with half width 1, then 2 and -2. The last step has a equal to b, so its rows
// are drawn only once.
INSTANTIATE_TEST_SUITE_P(
    Radii, FilledCircle,
    ::testing::Values(DiscCase{"Radius1", 1, {{0, -1, 1}, {0, -1, 1}, {1, 0, 0}, {-1, 0, 0}}, 0, -1},
                      DiscCase{"Radius2",
                               2,
                               {{0, -2, 2}, {0, -2, 2}, {1, -2, 2}, {-1, -2, 2}, {2, -1, 1}, {-2, -1, 1}},
                               1,
                               -2},
                      DiscCase{"Radius3",
                               3,
                               {{0, -3, 3},
                                {0, -3, 3},
                                {1, -3, 3},
                                {-1, -3, 3},
                                {3, -1, 1},
                                {-3, -1, 1},
                                {2, -2, 2},
                                {-2, -2, 2}},
                               2,
                               -2}),
    [](const auto& info) { return std::string(info.param.name); });

Pixels Rect(int left, int top, int right, int bottom) {
    Pixels p;
    // X is the outer loop so that the list comes out ordered by X and then Y, as Sorted() leaves
    // the strokes it is compared with.
    for (int x = left; x <= right; ++x)
        for (int y = top; y <= bottom; ++y) p.emplace_back(x, y);
    return p;
}

TEST_F(OvalTest, FilledTallOvalOfRadiusOneIsItsRectangleAlone) {
    // The radius is 1 and the straight part reaches 4 - 1 = 3 from the centre. At this radius no
    // round ends are added, so rows cy - 4 and cy + 4 stay empty.
    const Strokes strokes = strokesOf(kCx, kCy, 1, 4, 1);
    ASSERT_EQ(strokes.size(), 1u);
    EXPECT_EQ(Sorted(strokes[0]), Rect(kCx - 1, kCy - 3, kCx + 1, kCy + 3));
    expectAt(kCx, kCy + 3);
}

TEST_F(OvalTest, FilledWideOvalIsItsRectangleThenTheSecondEndThenTheFirst) {
    const Strokes strokes = strokesOf(kCx, kCy, 6, 3, 1);  // radius 3, straight part cx - 3 to cx + 3
    // One rectangle and two filled circles of radius 3 with eight rows each: 1 + 8 + 8 = 17.
    // Strokes 1 to 8 are the end at cx + 3, strokes 9 to 16 the end at cx - 3.
    ASSERT_EQ(strokes.size(), 17u);
    EXPECT_EQ(Sorted(strokes[0]), Rect(kCx - 3, kCy - 3, kCx + 3, kCy + 3));
    EXPECT_EQ(strokes[1], RowRun(kCy, kCx + 3 - 3, kCx + 3 + 3));
    EXPECT_EQ(strokes[9], RowRun(kCy, kCx - 3 - 3, kCx - 3 + 3));
    EXPECT_EQ(strokes[16], RowRun(kCy - 2, kCx - 3 - 2, kCx - 3 + 2));
    // The position is the centre of the second end, although the first end is drawn last.
    expectAt(kCx + 3, kCy);
}

struct NothingCase {
    const char* name;
    int cx, cy, hx, hy;
};

void PrintTo(const NothingCase& c, std::ostream* os) { *os << c.name; }

class DrawsNothing : public OvalTest, public ::testing::WithParamInterface<NothingCase> {};

TEST_P(DrawsNothing, AndLeavesTheCurrentPositionAtTheCentre) {
    const NothingCase& c = GetParam();
    window(0, 0, 500, 400);
    for (int fill : {0, 1}) {
        // The counters are cleared for each pass, and writes are counted instead of lit pixels, so
        // even a write that changes nothing would be noticed.
        adapter().resetCounters();
        oval(c.cx, c.cy, c.hx, c.hy, fill);
        EXPECT_EQ(bus().windowWrites, 0u) << "fill " << fill;
        expectAt(c.cx, c.cy);
    }
}

// The four window cases miss by one unit: 511 - 10 = 501 lies just past 500, and -4 + 3 = -1 just
// above 0. The last two overflow a signed 16-bit coordinate: 32760 + 10 = 32770 and -32760 - 10 =
// -32770.
INSTANTIATE_TEST_SUITE_P(Calls, DrawsNothing,
                         ::testing::Values(NothingCase{"LeftOfTheWindow", -11, 50, 10, 10},
                                           NothingCase{"RightOfTheWindow", 511, 50, 10, 3},
                                           NothingCase{"AboveTheWindow", 50, -4, 10, 3},
                                           NothingCase{"BelowTheWindow", 50, 404, 10, 3},
                                           NothingCase{"ZeroXHalfSize", 50, 50, 0, 5},
                                           NothingCase{"ZeroYHalfSize", 50, 50, 5, 0},
                                           NothingCase{"NegativeHalfSize", 50, 50, -3, 5},
                                           NothingCase{"HalfSizeAbove16383", 50, 50, 16384, 16384},
                                           NothingCase{"ExtentPast16Bits", 32760, 50, 10, 10},
                                           NothingCase{"ExtentBelow16Bits", 50, -32760, 10, 10}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OvalTest, ABoxTouchingTheWindowEdgeIsDrawn) {
    window(0, 0, 500, 400);
    // 510 - 10 = 500 is the window's last column, one unit nearer than the case that draws
    // nothing. The radius 10 walk keeps its long offset at 10 for x from 0 to 3, hence rows 47 to
    // 53.
    oval(510, 50, 10, 10, 0);
    // Only the leftmost points reach the window, on windowMaxX.
    EXPECT_EQ(lit(), (Pixels{{500, 47}, {500, 48}, {500, 49}, {500, 50}, {500, 51}, {500, 52}, {500, 53}}));
}

// Outline points outside the window are skipped one by one and filled rows
// are cut by the line clipper: the figure is the whole one's part inside.
TEST_F(OvalTest, APartlyVisibleShapeIsItsPartInsideTheWindow) {
    for (int fill : {0, 1}) {
        Pixels whole = drawn([&] { oval(105, 100, 20, 12, fill); });
        // The oval spans X 85 to 125 and Y 88 to 112, so the window cuts it on the left and at the
        // top only.
        std::erase_if(whole, [](const Pixel& p) { return p.first < 100 || p.second < 95; });
        window(100, 95, 500, 400);
        // Setting the origin to the window's corner keeps each world point on the screen pixel it
        // had before, so the two pictures can be compared directly.
        origin(100, 95);
        EXPECT_EQ(drawn([&] { oval(105, 100, 20, 12, fill); }), whole) << "fill " << fill;
        // Restores the full window and origin, otherwise the whole shape of the next pass would
        // itself be cut.
        window(0, 0, 1023, 767);
        origin(0, 0);
    }
}

TEST_F(OvalTest, RelativeCentreIsAddedToTheCurrentPosition) {
    call("MoveTo", {W(100), W(100)});
    const Pixels relative = drawn([&] { call("DrawOvalRel", {W(10), W(-5), W(7), W(4), W(0)}); });
    // Checked before the absolute oval below, which sets the position itself. 100 + 10 = 110 and
    // 100 - 5 = 95.
    expectAt(110, 95);
    EXPECT_EQ(relative, drawn([&] { oval(110, 95, 7, 4, 0); }));
}

struct XorCase {
    const char* name;
    int hx, hy, fill;
};

void PrintTo(const XorCase& c, std::ostream* os) { *os << c.name; }

class XorTwice : public OvalTest, public ::testing::WithParamInterface<XorCase> {};

TEST_P(XorTwice, RestoresTheScreen) {
    const XorCase& c = GetParam();
    call("SetColor", {W(9)});
    call("SetXorMode");
    oval(kCx, kCy, c.hx, c.hy, c.fill);
    // Rules out a pass in which nothing was drawn either time. It needs a shape that does not
    // cancel itself in one call, as the radius 1 outline does.
    EXPECT_NE(lit(), Pixels{});
    oval(kCx, kCy, c.hx, c.hy, c.fill);
    // Both calls make the same writes, so every pixel is written an even number of times, even
    // where one call alone writes it twice.
    EXPECT_EQ(lit(), Pixels{});
    EXPECT_EQ(bus().checkerFaults, 0u);
}

INSTANTIATE_TEST_SUITE_P(Shapes, XorTwice,
                         ::testing::Values(XorCase{"Circle", 9, 9, 0}, XorCase{"Wide", 20, 6, 0},
                                           XorCase{"Tall", 6, 20, 0}, XorCase{"FilledCircle", 9, 9, 1},
                                           XorCase{"FilledWide", 20, 6, 1}, XorCase{"FilledTall", 6, 20, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

class ZoomedOvalTest : public OvalTest {
protected:
    // Zoom 2 lies above the fixture's default limit of 1, so a higher one is passed on.
    ZoomedOvalTest() : OvalTest(4) {}
};

// The walk runs in world units: at zoom 2 every point is still written, even
// where several fall on one pixel.
TEST_F(ZoomedOvalTest, EveryWorldPointIsWrittenAtZoomTwo) {
    zoom(2);
    oval(200, 200, 10, 10, 0);
    EXPECT_EQ(bus().windowWrites, 64u);  // eight steps of eight points
    EXPECT_EQ(bus().windowReads, 64u);
    const Pixels p = lit();
    // World X 190 and 191 both fall on screen X 95. The topmost of those pixels comes from 191, at
    // row 195 / 2 = 97; the points at X 190 start at world row 197, which is row 98.
    EXPECT_EQ(p.front(), (Pixel{95, 97}));   // world (191, 195) at half scale
    EXPECT_EQ(p.back(), (Pixel{105, 101}));  // world (210, 203)
}

}  // namespace
}  // namespace vegadrv::testing
