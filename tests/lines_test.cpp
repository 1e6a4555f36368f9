// World-coordinate lines: clipping against the window, the current position,
// and the screen path a mapped line takes.

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "case_names.hpp"
#include "drawing_fixture.hpp"
#include "primitives/clip.hpp"
#include "primitives/lines.hpp"

namespace vegadrv::testing {
namespace {

// Both ends are included, so Column(50, 0, 100) holds 101 pixels; a bottom smaller than top gives
// an empty list.
Pixels Column(int x, int top, int bottom) {
    Pixels p;
    for (int row = top; row <= bottom; ++row) p.emplace_back(x, row);
    return p;
}

Pixels Row(int row, int left, int right) {
    Pixels p;
    for (int x = left; x <= right; ++x) p.emplace_back(x, row);
    return p;
}

class LineClipTest : public DrawingTest {
protected:
    // The base set-up runs first, so the window set here is the one that stays. Its limits are
    // inclusive: 0 and 100 can both be drawn on either axis.
    void SetUp() override {
        DrawingTest::SetUp();
        window(0, 0, 100, 100);
    }
};

// A clipped line sets the pixels of the line between its clipped ends, drawn
// unclipped inside the window.
struct ClipCase {
    const char* name;
    int x1, y1, x2, y2;
    // These may be in the reverse of the caller's order, because clipping can exchange the ends.
    int cx1, cy1, cx2, cy2;  // where the clipper leaves its ends
};

// GoogleTest finds this overload through the namespace of ClipCase and uses it to show the
// parameter of a failing case.
void PrintTo(const ClipCase& c, std::ostream* os) {
    Fields{os}("name", c.name)("x1", c.x1)("y1", c.y1)("x2", c.x2)("y2", c.y2)("cx1", c.cx1)("cy1", c.cy1)(
        "cx2", c.cx2)("cy2", c.cy2);
}

class ClipsLikeItsVisiblePart : public LineClipTest, public ::testing::WithParamInterface<ClipCase> {};

TEST_P(ClipsLikeItsVisiblePart, SolidLine) {
    const ClipCase c = GetParam();
    const Pixels clipped = drawn([&] { line(c.x1, c.y1, c.x2, c.y2); });
    // The position must be the requested end, not the clipped one; it is read here because the
    // second line below moves it again.
    EXPECT_EQ(d().state.currentX, c.x2);
    EXPECT_EQ(d().state.currentY, c.y2);
    const Pixels inside = drawn([&] { line(c.cx1, c.cy1, c.cx2, c.cy2); });
    // Without this check, two blank results would compare equal and the case would prove nothing.
    ASSERT_FALSE(inside.empty());
    EXPECT_EQ(clipped, inside);
}

// Quotients are cut toward zero. LeftEdgeTruncates meets X 0 at Y 0 + 7 * 10 / 30 = 2, and
// NegativeQuotientTowardZero at 7 + (-70 / 30) = 7 - 2 = 5, where rounding down would give 4. In
// BottomThenRight the far end first moves to Y 100 at X 150 - 2000 / 70 = 122, then to X 100 at Y
// 100 - 15 = 85.
INSTANTIATE_TEST_SUITE_P(
    Window0To100, ClipsLikeItsVisiblePart,
    ::testing::Values(ClipCase{"LeftEdgeTruncates", -10, 0, 20, 7, 0, 2, 20, 7},
                      ClipCase{"EndsExchanged", 20, 7, -10, 0, 0, 2, 20, 7},
                      ClipCase{"NegativeQuotientTowardZero", -10, 7, 20, 0, 0, 5, 20, 0},
                      ClipCase{"ThreeSteps", -20, -20, 120, 130, 92, 100, 0, 2},
                      ClipCase{"BottomThenRight", 50, 50, 150, 120, 100, 85, 50, 50},
                      ClipCase{"BothEndsOnTwoEdges", 143, 131, -97, -45, 100, 100, 0, 26}),
    ByName());

struct PixelCase {
    const char* name;
    int x1, y1, x2, y2;
    Pixels expected;
};

void PrintTo(const PixelCase& c, std::ostream* os) {
    Fields{os}("name", c.name)("x1", c.x1)("y1", c.y1)("x2", c.x2)("y2", c.y2)("expected", c.expected);
}

class DrawsExactly : public LineClipTest, public ::testing::WithParamInterface<PixelCase> {};

TEST_P(DrawsExactly, SolidLine) {
    const PixelCase& c = GetParam();
    line(c.x1, c.y1, c.x2, c.y2);
    // The expected pixels are sorted because the cases list them in whatever order is easiest to
    // write, while lit() has a fixed order.
    EXPECT_EQ(lit(), Sorted(c.expected));
    EXPECT_EQ(d().state.currentX, c.x2);
    EXPECT_EQ(d().state.currentY, c.y2);
    EXPECT_EQ(bus().checkerFaults, 0u);
}

// CornerTouch follows Y = X + 100 and meets the window only at (0, 100). OutsideAboveAndLeft has
// one end left of the window and the other above it, so no single edge rules it out, yet at X 0 it
// is already at Y -30.
INSTANTIATE_TEST_SUITE_P(Window0To100, DrawsExactly,
                         ::testing::Values(PixelCase{"CornerTouch", -50, 50, 50, 150, {{0, 100}}},
                                           PixelCase{"Outside", 200, 200, 300, 300, {}},
                                           PixelCase{"OutsideAboveAndLeft", -50, 20, 20, -50, {}},
                                           PixelCase{"ColumnCut", 50, 120, 50, -20, Column(50, 0, 100)},
                                           PixelCase{"RowReversed", 60, 10, 40, 10, Row(10, 40, 60)},
                                           PixelCase{"RowCutBothEnds", 130, 100, -5, 100, Row(100, 0, 100)},
                                           PixelCase{"ColumnOutsideX", 101, 0, 101, 50, {}},
                                           PixelCase{"OnePoint", 7, 9, 7, 9, {{7, 9}}}),
                         ByName());

// Points on the limits, (0, 0) and (100, 100), count as inside. The other two each lie beyond two
// edges at once, so two bits are set together.
TEST_F(LineClipTest, OutcodesKeepTheirBitOrder) {
    EXPECT_EQ(Outcode(d().state, 0, 0), 0);
    EXPECT_EQ(Outcode(d().state, 100, 100), 0);
    EXPECT_EQ(Outcode(d().state, -1, 101), 8 | 1);
    EXPECT_EQ(Outcode(d().state, 101, -1), 4 | 2);
}

// The Y extent is 24096 + 30912 = 55008, which as a signed 16-bit value reads -10528. The X
// extent, 6143, fits.
TEST_F(LineClipTest, ALineWhoseExtentPassesSixteenBitsFinishes) {
    // Its wrapped differences would keep the clipper moving the ends round the
    // window; the line is given up and the current position still moves.
    window(-1041, -15371, 26540, 19947);
    line(4697, -30912, 10840, 24096);
    dashed(4697, -30912, 10840, 24096);
    EXPECT_EQ(d().state.currentX, 10840);
    EXPECT_EQ(d().state.currentY, 24096);
}

TEST_F(LineClipTest, RelativeZeroLengthSetsThePointInsideOnly) {
    call("MoveTo", {W(30), W(40)});
    call("DrawLineRel", {0, 0});
    EXPECT_EQ(lit(), (Pixels{{30, 40}}));
    EXPECT_EQ(d().state.currentX, 30);
    EXPECT_EQ(d().state.currentY, 40);

    // The point lit above must not count again, so the comparison starts afresh before the move to
    // X 130, outside the window.
    snapshot();
    call("MoveTo", {W(130), W(40)});
    call("DrawLineRel", {0, 0});
    EXPECT_EQ(lit(), Pixels{});
}

TEST_F(LineClipTest, RelativeLinesChainFromTheUnclippedEnd) {
    const Pixels chain = drawn([&] {
        call("MoveTo", {W(10), W(10)});
        call("DrawLineRel", {W(200), 0});       // to (210, 10), cut at X 100
        call("DrawLineRel", {W(-200), W(20)});  // from (210, 10) to (10, 30)
    });
    // Had the first line left the position at its cut end, X 100, the second would have ended at
    // -100 instead of 10.
    EXPECT_EQ(d().state.currentX, 10);
    EXPECT_EQ(d().state.currentY, 30);
    Pixels expected = Row(10, 10, 100);
    // A pixel on both lines is lit once, so it is added only if the row does not hold it already.
    for (const Pixel& p : drawn([&] { line(210, 10, 10, 30); }))
        if (std::find(expected.begin(), expected.end(), p) == expected.end()) expected.push_back(p);
    EXPECT_EQ(chain, Sorted(expected));
}

TEST_F(LineClipTest, DashedPatternStartsAtTheClippedEnd) {
    // Two pixels on, two off, counted from X 0. Counted from the unclipped end at -5, the lit ones
    // inside would be 0, 3, 4, 7 and 8.
    const Pixels expected{{0, 10}, {1, 10}, {4, 10}, {5, 10}, {8, 10}, {9, 10}};
    for (const auto& ends : {std::array<int, 4>{-5, 10, 9, 10}, std::array<int, 4>{9, 10, -5, 10}}) {
        EXPECT_EQ(drawn([&] { dashed(ends[0], ends[1], ends[2], ends[3]); }), expected);
        EXPECT_EQ(d().state.currentX, ends[2]);
    }
    // Mainly along X, sloped, cut at the left edge: the first two pixels from X 0 are drawn.
    const Pixels sloped = drawn([&] { dashed(-3, 0, 40, 4); });
    ASSERT_FALSE(sloped.empty());
    EXPECT_EQ(sloped.front().first, 0);
    EXPECT_EQ(sloped[1].first, 1);
    EXPECT_EQ(sloped[2].first, 4);
}

TEST_F(LineClipTest, DashedZeroLengthAndOutsideLines) {
    call("MoveTo", {W(30), W(40)});
    call("DrawDashedLineRel", {0, 0});
    EXPECT_EQ(lit(), (Pixels{{30, 40}}));
    snapshot();
    dashed(200, 0, 300, 50);
    EXPECT_EQ(lit(), Pixels{});
    EXPECT_EQ(d().state.currentX, 300);
    EXPECT_EQ(d().state.currentY, 50);
}

class ZoomedLineTest : public DrawingTest {
protected:
    // The argument raises the zoom limit, which the tests below need for zoom 2 and zoom 4.
    ZoomedLineTest() : DrawingTest(4) {}
};

// At zoom 2 the end (3, 1) maps to (3 / 2, 1 / 2) = (1, 0), so both ends share row 0.
TEST_F(ZoomedLineTest, ASlopedWorldLineReducedToOneRowIsASpan) {
    window(0, 0, 100, 100);
    zoom(2);
    line(0, 0, 3, 1);
    EXPECT_EQ(lit(), (Pixels{{0, 0}, {1, 0}}));
}

TEST_F(ZoomedLineTest, MappedThroughOriginAndZoom) {
    window(100, 200, 500, 600);
    origin(10, 20);
    zoom(4);
    line(100, 200, 104, 200);  // screen X 10..11 on row 20
    line(100, 203, 100, 211);  // world rows 203 and 211: screen rows 20..22
    // The window corner is subtracted, the rest divided by the zoom and the origin added: world
    // row 211 gives 20 + 11 / 4 = 22. The lines share (10, 20), which leaves four pixels.
    EXPECT_EQ(lit(), (Pixels{{10, 20}, {10, 21}, {10, 22}, {11, 20}}));
}

}  // namespace
}  // namespace vegadrv::testing
