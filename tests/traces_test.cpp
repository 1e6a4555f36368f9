// Traces: the band's corners and the trace length, the outline's four lines,
// the rectangle fill of axis-aligned traces, the diagonal bundle, the polygon
// scan row by row, round ends, the quick reject, the current position after
// every path and the calls whose arithmetic would pass 16 bits.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "drawing_fixture.hpp"
#include "pixel_writes.hpp"
#include "primitives/traces.hpp"

namespace vegadrv::testing {
namespace {

// Draws traces through the driver entry and checks three things: the strokes in the order they
// reach the adapter, the pixels left on the screen, and the current position afterwards. The shape
// and length functions are also tested by themselves, without a display. Styles run through the
// tests as 0 for the outline, 1 for the fill and 2 for the fill with round ends.
class TraceTest : public DrawingTest {
protected:
    explicit TraceTest(uint16_t zoomLimit = 1) : DrawingTest(zoomLimit) {}
    void trace(int x1, int y1, int x2, int y2, int width, int style) {
        call("DrawTrace", {W(x1), W(y1), W(x2), W(y2), W(width), W(style)});
    }
    // Keeps the strokes apart and in drawing order, where drawn() gives one set for the whole
    // picture.
    Strokes strokesOf(int x1, int y1, int x2, int y2, int width, int style) {
        return StrokesOf(adapter(), [&] { trace(x1, y1, x2, y2, width, style); });
    }
    Pixels lineOf(int x1, int y1, int x2, int y2) { return drawn([&] { line(x1, y1, x2, y2); }); }
    void expectAt(int x, int y) {
        EXPECT_EQ(d().state.currentX, x);
        EXPECT_EQ(d().state.currentY, y);
    }
};

// Both edges are included. Going column by column gives the order of sorted (x, y) pairs, so the
// result can be compared with sorted pixels as it is.
Pixels Rect(int left, int top, int right, int bottom) {
    Pixels p;
    for (int x = left; x <= right; ++x)
        for (int y = top; y <= bottom; ++y) p.emplace_back(x, y);
    return p;
}

// The offset leads from an end point to its first corner: p1 and p2 are the first end plus and
// minus (ox, oy), p3 and p4 the second end plus and minus the same. For "Sloped", (10, 3) with (1,
// -2) gives (11, 1) and (9, 5).
struct CornerCase {
    const char* name;
    int16_t x1, y1, x2, y2, width;
    TraceClass kind;
    int16_t ox, oy;
    std::vector<Pixel> corners;  // p1 to p4; empty: only the offset is checked
};

void PrintTo(const CornerCase& c, std::ostream* os) { *os << c.name; }

class Corners : public ::testing::TestWithParam<CornerCase> {};

TEST_P(Corners, FollowFromTheOffset) {
    const CornerCase& c = GetParam();
    TraceShape t;
    ASSERT_TRUE(ShapeTrace(c.x1, c.y1, c.x2, c.y2, c.width, t));
    EXPECT_EQ(t.kind, c.kind);
    EXPECT_EQ(t.ox, c.ox);
    EXPECT_EQ(t.oy, c.oy);
    // The diagonal width cases list no corners, because there just the offset matters.
    if (c.corners.empty()) return;
    std::vector<Pixel> corners;
    for (int i = 0; i < 4; ++i) corners.emplace_back(t.x[i], t.y[i]);
    EXPECT_EQ(corners, c.corners);
}

// The band lies evenly about its centre line, so even widths come out one wider: width 6 gives
// offset 3 and rows -3 to 3, seven in all. Coinciding ends count as horizontal. Swapping the ends
// of a sloped trace turns the offset round, (1, -2) to (-1, 2).
INSTANTIATE_TEST_SUITE_P(
    Traces, Corners,
    ::testing::Values(
        CornerCase{"Sloped", 0, 0, 10, 3, 5, TraceClass::Sloped, 1, -2, {{1, -2}, {-1, 2}, {11, 1}, {9, 5}}},
        CornerCase{"EvenWidthBecomesOdd", 0, 0, 4, 3, 10, TraceClass::Sloped, 3, -4,
                   {{3, -4}, {-3, 4}, {7, -1}, {1, 7}}},
        CornerCase{"SlopedBackward", 10, 3, 0, 0, 5, TraceClass::Sloped, -1, 2, {{9, 5}, {11, 1}, {-1, 2}, {1, -2}}},
        CornerCase{"Horizontal", 0, 0, 20, 0, 6, TraceClass::Horizontal, 0, 3, {{0, 3}, {0, -3}, {20, 3}, {20, -3}}},
        CornerCase{"Vertical", 5, 0, 5, 10, 4, TraceClass::Vertical, -2, 0, {{3, 0}, {7, 0}, {3, 10}, {7, 10}}},
        CornerCase{"EndsCoincide", 5, 5, 5, 5, 4, TraceClass::Horizontal, 0, 2, {{5, 7}, {5, 3}, {5, 7}, {5, 3}}},
        CornerCase{"DiagonalWidth0", 0, 0, 10, 10, 0, TraceClass::Diagonal, 0, 0, {}},
        CornerCase{"DiagonalWidth1", 0, 0, 10, 10, 1, TraceClass::Diagonal, 0, 0, {}},
        CornerCase{"DiagonalWidth2", 0, 0, 10, 10, 2, TraceClass::Diagonal, 1, -1, {}},
        CornerCase{"DiagonalWidth3", 0, 0, 10, 10, 3, TraceClass::Diagonal, 1, -1, {}},
        CornerCase{"DiagonalWidth4", 0, 0, 10, 10, 4, TraceClass::Diagonal, 2, -2, {}},
        CornerCase{"DiagonalWidth7", 0, 0, 10, 10, 7, TraceClass::Diagonal, 2, -2, {}},
        CornerCase{"DiagonalWidth8", 0, 0, 10, 10, 8, TraceClass::Diagonal, 3, -3, {}},
        CornerCase{"DiagonalUpward", 0, 0, 10, -10, 5, TraceClass::Diagonal, -2, -2,
                   {{-2, -2}, {2, 2}, {8, -12}, {12, -8}}}),
    [](const auto& info) { return std::string(info.param.name); });

struct LengthCase {
    const char* name;
    uint16_t ax, ay, length;
};

void PrintTo(const LengthCase& c, std::ostream* os) { *os << c.name; }

class Length : public ::testing::TestWithParam<LengthCase> {};

TEST_P(Length, IsTheNewtonRoot) {
    const LengthCase& c = GetParam();
    EXPECT_EQ(TraceLength(c.ax, c.ay), c.length);
    // The order of the two differences must not matter.
    EXPECT_EQ(TraceLength(c.ay, c.ax), c.length);
}

// The result is a whole number and not necessarily the nearest: 6 and 3 give 6, though the root of
// 45 is about 6.7. 16384 is the longest length tried.
INSTANTIATE_TEST_SUITE_P(Roots, Length,
                         ::testing::Values(LengthCase{"Settles", 10, 3, 10}, LengthCase{"ThreeFourFive", 4, 3, 5},
                                           LengthCase{"AlternatesAndEndsOnTheLower", 6, 3, 6},
                                           LengthCase{"RoundsTheQuotientUp", 2, 1, 2},
                                           LengthCase{"Large", 12000, 9000, 15000},
                                           LengthCase{"Longest", 16384, 0, 16384}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TraceTest, SlopedFillDrawsTheTableRowsOneLineEach) {
    // The rows run from the highest corner, 18, to the lowest, 25, and each is one stroke. The
    // strokes are compared unsorted, so the order from top to bottom counts too.
    const Strokes strokes = strokesOf(20, 20, 30, 23, 5, 1);
    EXPECT_EQ(strokes, (Strokes{RowRun(18, 21, 22), RowRun(19, 21, 26), RowRun(20, 20, 29), RowRun(21, 20, 31),
                                RowRun(22, 19, 31), RowRun(23, 21, 30), RowRun(24, 25, 30), RowRun(25, 28, 29)}));
    EXPECT_EQ(bus().checkerFaults, 0u);
    expectAt(30, 23);
}

TEST_F(TraceTest, OutlineIsFourLinesInOrder) {
    // p1 (21, 18), p2 (19, 22), p3 (31, 21), p4 (29, 25)
    const Strokes lines = {lineOf(21, 18, 19, 22), lineOf(21, 18, 31, 21), lineOf(29, 25, 19, 22),
                           lineOf(29, 25, 31, 21)};
    // The lines are p1-p2, p1-p3, p4-p2 and p4-p3. Pixels are sorted within each stroke, as
    // lineOf() returns them, but the strokes keep their order.
    Strokes strokes = strokesOf(20, 20, 30, 23, 5, 0);
    for (Pixels& s : strokes) s = Sorted(s);
    EXPECT_EQ(strokes, lines);
    expectAt(30, 23);
}

struct RectCase {
    const char* name;
    int x1, y1, x2, y2, width;
    int left, top, right, bottom;
};

void PrintTo(const RectCase& c, std::ostream* os) { *os << c.name; }

class AxisAligned : public TraceTest, public ::testing::WithParamInterface<RectCase> {};

// Direction does not matter: the forward and backward cases name the same rectangle. The ends are
// not lengthened, so width 6 from 100 to 120 fills columns 100 to 120 and rows 97 to 103.
TEST_P(AxisAligned, IsOneRectangleFill) {
    const RectCase& c = GetParam();
    const Strokes strokes = strokesOf(c.x1, c.y1, c.x2, c.y2, c.width, 1);
    ASSERT_EQ(strokes.size(), 1u);
    EXPECT_EQ(Sorted(strokes[0]), Rect(c.left, c.top, c.right, c.bottom));
    expectAt(c.x2, c.y2);
}

INSTANTIATE_TEST_SUITE_P(Traces, AxisAligned,
                         ::testing::Values(RectCase{"Horizontal", 100, 100, 120, 100, 6, 100, 97, 120, 103},
                                           RectCase{"HorizontalBackward", 120, 100, 100, 100, 6, 100, 97, 120, 103},
                                           RectCase{"Vertical", 100, 100, 100, 130, 4, 98, 100, 102, 130},
                                           RectCase{"VerticalUpward", 100, 130, 100, 100, 4, 98, 100, 102, 130},
                                           RectCase{"EndsCoincide", 50, 50, 50, 50, 4, 50, 48, 50, 52},
                                           RectCase{"WidthZero", 10, 10, 40, 10, 0, 10, 10, 40, 10}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TraceTest, CoincidingEndsOutlineDrawsTheEndSegmentTwice) {
    call("SetXorMode");
    // The offset is (0, 2), so p1 and p3 are both (50, 52), and p2 and p4 both (50, 48). The two
    // long lines cancel under XOR; the other two shrink to one point each and flip the ends back
    // on.
    trace(50, 50, 50, 50, 4, 0);
    EXPECT_EQ(lit(), (Pixels{{50, 48}, {50, 52}}));  // the segment cancels, its ends stay
}

// An exact 45-degree line, as the diagonal pixels from one end to the other.
Pixels Diagonal(int xa, int ya, int xb, int yb) {
    Pixels p;
    // The length comes from the x difference alone, so the y difference must be equally large; n
    // steps give n + 1 pixels.
    const int n = xb > xa ? xb - xa : xa - xb, sx = xb > xa ? 1 : -1, sy = yb > ya ? 1 : -1;
    for (int k = 0; k <= n; ++k) p.emplace_back(xa + sx * k, ya + sy * k);
    return Sorted(p);
}

TEST_F(TraceTest, DiagonalBundleIsFourLinesAPassThenTheCentre) {
    const Strokes strokes = strokesOf(100, 100, 110, 110, 5, 1);  // offset (2, -2)
    // The passes go inward from the offset, 2 and then 1, with two neighbouring lines on each
    // side, so no holes stay between the diagonals. Two passes of four and the centre make nine
    // lines.
    const Strokes expected = {
        Diagonal(98, 101, 109, 112),  Diagonal(98, 102, 108, 112),  Diagonal(101, 98, 112, 109),
        Diagonal(102, 98, 112, 108),  Diagonal(99, 100, 110, 111),  Diagonal(99, 101, 109, 111),
        Diagonal(100, 99, 111, 110),  Diagonal(101, 99, 111, 109),  Diagonal(100, 100, 110, 110),
    };
    ASSERT_EQ(strokes.size(), expected.size());
    for (size_t i = 0; i < strokes.size(); ++i) EXPECT_EQ(Sorted(strokes[i]), expected[i]) << "line " << i;
    expectAt(110, 110);
}

TEST_F(TraceTest, NarrowDiagonalDrawsTheCentreLineFiveTimes) {
    const Strokes strokes = strokesOf(100, 100, 110, 110, 1, 1);
    // Width 1 has offset 0, yet one pass of four still runs before the centre line, and all five
    // fall on the same pixels.
    ASSERT_EQ(strokes.size(), 5u);
    for (const Pixels& s : strokes) EXPECT_EQ(Sorted(s), Diagonal(100, 100, 110, 110));
}

TEST_F(TraceTest, RoundEndsAreDiscsAtTheSecondEndThenTheFirst) {
    const Strokes strokes = strokesOf(100, 100, 120, 100, 4, 2);
    // 1 + 2 x 6 = 13 strokes, so the disc at (120, 100) takes strokes 1 to 6 and the one at (100,
    // 100) starts at 7.
    ASSERT_EQ(strokes.size(), 13u);  // the body, then six rows a disc of radius 2
    EXPECT_EQ(Sorted(strokes[0]), Rect(100, 98, 120, 102));
    EXPECT_EQ(strokes[1], RowRun(100, 118, 122));
    EXPECT_EQ(strokes[6], RowRun(98, 119, 121));
    EXPECT_EQ(strokes[7], RowRun(100, 98, 102));
    // The disc at the first end is drawn last, but the position must still be the second end.
    expectAt(120, 100);
    EXPECT_EQ(strokesOf(100, 100, 120, 100, 3, 2).size(), 1u);   // radius 1: no round ends
    EXPECT_EQ(strokesOf(100, 100, 120, 100, 10, 0).size(), 4u);  // outlines never get them
}

TEST_F(TraceTest, SlopedRoundEndsFollowTheScan) {
    const Strokes strokes = strokesOf(20, 20, 30, 23, 5, 2);
    // The scan gives 8 rows for this trace, as in the plain fill, so the discs start at strokes 8
    // and 14.
    ASSERT_EQ(strokes.size(), 8u + 12u);
    EXPECT_EQ(strokes[8], RowRun(23, 28, 32));
    EXPECT_EQ(strokes[14], RowRun(20, 18, 22));
    expectAt(30, 23);
}

// Calls that draw nothing in any style and still end at the second end
// point: traces wholly below the last row the screen shows (the window runs
// to row 767, but with the view origin at row 500 only world rows 0 to 267
// are shown), and calls whose arithmetic would pass 16 bits.
struct RejectCase {
    const char* name;
    int x1, y1, x2, y2, width;
    int originRow = 0;
};

void PrintTo(const RejectCase& c, std::ostream* os) { *os << c.name; }

class RejectedTrace : public TraceTest, public ::testing::WithParamInterface<RejectCase> {};

TEST_P(RejectedTrace, DrawsNothingInAnyStyle) {
    const RejectCase& c = GetParam();
    origin(0, c.originRow);
    for (int style : {0, 1, 2}) {
        // Counters are cleared for each style so that a write is blamed on the style that made it.
        adapter().resetCounters();
        trace(c.x1, c.y1, c.x2, c.y2, c.width, style);
        EXPECT_EQ(bus().windowWrites, 0u) << "style " << style;
        expectAt(c.x2, c.y2);
    }
}

// The limits are just passed: 16000 by 5000 is about 16763 long, over 16384; -16400 to 16400
// differ by 32800, over 32767; row 32760 with width 21 puts a corner at 32770.
INSTANTIATE_TEST_SUITE_P(
    Traces, RejectedTrace,
    ::testing::Values(RejectCase{"SlopedBelowTheLastFillableRow", 10, 280, 50, 300, 9, 500},
                      RejectCase{"DiagonalBelowTheLastFillableRow", 10, 280, 50, 320, 9, 500},
                      RejectCase{"NegativeWidth", 10, 10, 50, 30, -5},
                      RejectCase{"SlopedLongerThan16384", 0, 0, 16000, 5000, 5},
                      RejectCase{"DiagonalDifferencePast16Bits", -16400, -16400, 16400, 16400, 5},
                      RejectCase{"CornerPast16Bits", 0, 32760, 100, 32760, 21},
                      RejectCase{"SlopedCornerPast16Bits", 0, -32766, 100, -32760, 21}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TraceTest, AxisAlignedTracesTakeAnyExtent) {
    // The x difference of 60000 would not fit 16 bits either, but a rectangle needs just its
    // edges, which are cut to the screen. Width 5 gives rows 98 to 102.
    trace(-30000, 100, 30000, 100, 5, 1);
    EXPECT_EQ(lit(), Rect(0, 98, 1023, 102));
    expectAt(30000, 100);
}

// The scan's spans are cut to the screen, not to the window.
TEST_F(TraceTest, ScanRowsStopAtTheScreenEdgesNotTheWindow) {
    window(0, 0, 100, 100);
    // The window covers screen columns 10 to 110. The first trace starts at world -20, screen
    // column -10, and must be drawn from column 0; the second must run on to 1023.
    origin(10, 0);
    const Pixels left = drawn([&] { trace(-20, 50, 40, 60, 9, 1); });
    EXPECT_EQ(left.front().first, 0);
    for (const Pixel& p : left) EXPECT_TRUE(p.second >= 45 && p.second <= 65) << p.first << "," << p.second;
    const Pixels right = drawn([&] { trace(60, 50, 2000, 70, 9, 1); });
    EXPECT_EQ(right.back().first, 1023);
}

TEST_F(TraceTest, RowsAboveTheScreenAreNotDrawn) {
    // The window reaches 50 rows past the screen, so with the origin at -50 world row 817 is shown
    // on screen row 767.
    window(0, 0, 1023, 817);
    const Pixels whole = drawn([&] { trace(100, 20, 200, 90, 15, 1); });
    Pixels shifted;
    for (const Pixel& p : whole)
        if (p.second >= 50) shifted.emplace_back(p.first, p.second - 50);
    // World row 50 now lies on screen row 0, so the rows from 20 to 49 fall above the screen and
    // the rest move up by 50.
    origin(0, -50);
    EXPECT_EQ(drawn([&] { trace(100, 20, 200, 90, 15, 1); }), shifted);
}

TEST_F(TraceTest, WithoutAWorkBufferOnlyTheScanDrawsNothing) {
    call("FreeBuffers");
    // The sloped fill needs the buffer for its table of rows. It draws nothing without one, but
    // still moves the position; the outline, the diagonal bundle and the rectangle do without it.
    trace(20, 20, 30, 23, 5, 1);
    EXPECT_EQ(bus().windowWrites, 0u);
    expectAt(30, 23);
    EXPECT_EQ(strokesOf(20, 20, 30, 23, 5, 0).size(), 4u);
    EXPECT_EQ(strokesOf(100, 100, 110, 110, 5, 1).size(), 9u);
    EXPECT_EQ(strokesOf(100, 100, 130, 100, 5, 1).size(), 1u);
}

TEST_F(TraceTest, RelativeTraceStartsAtTheCurrentPosition) {
    call("MoveTo", {W(100), W(100)});
    // The first two values are offsets: (100, 100) plus (30, 12) ends at (130, 112), the end given
    // to the absolute call.
    const Pixels relative = drawn([&] { call("DrawTraceRel", {W(30), W(12), W(7), W(2)}); });
    expectAt(130, 112);
    EXPECT_EQ(relative, drawn([&] { trace(100, 100, 130, 112, 7, 2); }));
}

struct XorCase {
    const char* name;
    int x1, y1, x2, y2, width, style;
};

void PrintTo(const XorCase& c, std::ostream* os) { *os << c.name; }

class XorTwiceTrace : public TraceTest, public ::testing::WithParamInterface<XorCase> {};

TEST_P(XorTwiceTrace, RestoresTheScreen) {
    const XorCase& c = GetParam();
    call("SetColor", {W(10)});
    call("SetXorMode");
    trace(c.x1, c.y1, c.x2, c.y2, c.width, c.style);
    // Shows that the first pass drew something, or the empty screen after the second would prove
    // nothing.
    EXPECT_NE(lit(), Pixels{});
    trace(c.x1, c.y1, c.x2, c.y2, c.width, c.style);
    EXPECT_EQ(lit(), Pixels{});
    EXPECT_EQ(bus().checkerFaults, 0u);
}

// One case for each way of drawing, among them round ends that overlap the body. Points flipped
// more than once in a pass are flipped as often in the next, so the screen still comes back.
INSTANTIATE_TEST_SUITE_P(Traces, XorTwiceTrace,
                         ::testing::Values(XorCase{"Outline", 100, 500, 300, 540, 15, 0},
                                           XorCase{"Horizontal", 100, 500, 300, 500, 15, 1},
                                           XorCase{"Vertical", 100, 400, 100, 600, 15, 2},
                                           XorCase{"Diagonal", 100, 400, 300, 600, 15, 1},
                                           XorCase{"Sloped", 100, 450, 300, 600, 15, 1},
                                           XorCase{"SlopedRoundEnds", 100, 450, 300, 600, 15, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

class ZoomedTraceTest : public TraceTest {
protected:
    // The limit must reach 4, the largest zoom the test below sets.
    ZoomedTraceTest() : TraceTest(4) {}
};

// At zoom z each table entry gathers the world rows of one screen row, and a
// span end maps to the column its world point falls in: the fill is the
// zoom-1 fill seen at zoom z, every world point of the band on a filled pixel.
TEST_F(ZoomedTraceTest, ScanIsTheBandSeenAtTheZoom) {
    window(-40, -30, 2000, 1500);
    origin(100, 3);  // at zoom 1 world X from -140 and rows from -33 are on the screen
    for (const XorCase& c : {XorCase{"Shallow", 100, 100, 400, 180, 21, 1}, XorCase{"Steep", 300, 100, 260, 600, 31, 1},
                             XorCase{"LeftOfTheWindow", -130, 300, 200, 200, 41, 1}}) {
        // The loop below leaves the zoom at 4, so each case has to return to 1 before its
        // reference picture.
        zoom(1);
        const Pixels whole = drawn([&] { trace(c.x1, c.y1, c.x2, c.y2, c.width, 1); });
        for (int z : {2, 3, 4}) {
            Pixels expected;
            // Rounds down for negative values too, where plain division rounds towards zero: at
            // zoom 2, -3 must give -2 and not -1. Pixels left of or above the origin need this.
            const auto floorDiv = [z](int v) { return v >= 0 ? v / z : -((-v + z - 1) / z); };
            // Screen point (100, 3) shows the window's corner at every zoom, so distances are
            // measured from there: at zoom 2, column 241 goes to 100 + 141 / 2 = 170.
            for (const Pixel& p : whole)
                expected.emplace_back(100 + floorDiv(p.first - 100), 3 + floorDiv(p.second - 3));
            std::sort(expected.begin(), expected.end());
            // Up to z x z pixels of the first picture fall on one pixel here, so duplicates are
            // removed; unique needs the sort before it.
            expected.erase(std::unique(expected.begin(), expected.end()), expected.end());
            zoom(z);
            EXPECT_EQ(drawn([&] { trace(c.x1, c.y1, c.x2, c.y2, c.width, 1); }), expected)
                << c.name << " at zoom " << z;
        }
    }
}

}  // namespace
}  // namespace vegadrv::testing
