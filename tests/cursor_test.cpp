// The cursor: where the arrow is drawn and where it is not (the window's
// lower bounds, the screen's right edge and last rows, the mapping through
// the view), the crosshair's arms cut at the window with the centre kept,
// removing the old cursor on every call, and style changes while shown.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "case_names.hpp"
#include "display/arrow_sprite.hpp"
#include "drawing_fixture.hpp"
#include "view/coordinates.hpp"

namespace vegadrv::testing {
namespace {

// The white pixels of the arrow's first `rows` rows; on a blank screen the
// black ones do not show.
Pixels ArrowAt(int x, int row, int rows) {
    Pixels p;
    for (int i = 0; i < rows; ++i)
        for (int k = 0; k < 8; ++k)
            if (ArrowMasks.shape[i] & (0x80 >> k)) p.emplace_back(x + k, row + i);
    return Sorted(p);
}

// The two arms at zoom 1 with the origin at the window's corner, cut at
// `minX` on the left; the centre is inverted twice.
Pixels CrossAt(int x, int y, int arm, int minX = 0) {
    Pixels p;
    for (int k = -arm; k <= arm; ++k) {
        if (k == 0) continue;
        p.emplace_back(x, y + k);
        if (x + k >= minX) p.emplace_back(x + k, y);
    }
    return Sorted(p);
}

class CursorTest : public DrawingTest {
protected:
    CursorTest() : DrawingTest(2) {}
    void show(int on, int x, int y) { call("ShowCursor", {W(on), W(x), W(y)}); }
    void style(int s, int arm) { call("SetCursorStyle", {W(s), W(arm)}); }
    uint64_t traffic() { return bus().portAccesses + bus().windowReads + bus().windowWrites; }
};

struct ArrowCase {
    const char* name;
    int minX, minY, maxX, maxY, originX, originY;
    int x, y;
    int rows;  // 0: not drawn
    int tipX, tipRow;
};

void PrintTo(const ArrowCase& c, std::ostream* os) {
    Fields{os}("window", std::vector<int>{c.minX, c.minY, c.maxX, c.maxY})("origin", std::vector<int>{c.originX, c.originY})(
        "x", c.x)("y", c.y);
}

class ArrowCursor : public CursorTest, public ::testing::WithParamInterface<ArrowCase> {};

TEST_P(ArrowCursor, ReplacesTheShownOneWhenWhollyOnTheScreen) {
    const ArrowCase& c = GetParam();
    show(1, 40, 40);
    ASSERT_EQ(lit(), ArrowAt(40, 40, 15));
    window(c.minX, c.minY, c.maxX, c.maxY);
    origin(c.originX, c.originY);
    show(1, c.x, c.y);
    EXPECT_EQ(lit(), c.rows ? ArrowAt(c.tipX, c.tipRow, c.rows) : Pixels{});
    EXPECT_EQ(d().state.cursorShown, c.rows ? 1 : 0);
    if (c.rows) {
        EXPECT_EQ(d().state.spriteRows, c.rows);
    }
    show(0, 0, 0);
    EXPECT_EQ(lit(), Pixels{});
    EXPECT_EQ(d().state.cursorShown, 0);
    EXPECT_EQ(bus().checkerFaults, 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Positions, ArrowCursor,
    ::testing::Values(
        ArrowCase{"X1016", 0, 0, 1023, 767, 0, 0, 1016, 100, 15, 1016, 100},
        ArrowCase{"X1017", 0, 0, 1023, 767, 0, 0, 1017, 100, 0, 0, 0},
        ArrowCase{"Row753", 0, 0, 1023, 767, 0, 0, 300, 753, 15, 300, 753},
        ArrowCase{"Row760", 0, 0, 1023, 767, 0, 0, 300, 760, 8, 300, 760},
        ArrowCase{"Row767", 0, 0, 1023, 767, 0, 0, 300, 767, 1, 300, 767},
        ArrowCase{"Row768", 0, 0, 1023, 767, 0, 0, 300, 768, 0, 0, 0},
        ArrowCase{"LeftOfTheWindow", 100, 0, 1023, 767, 0, 0, 99, 100, 0, 0, 0},
        ArrowCase{"AboveTheWindow", 0, 100, 1023, 767, 0, 0, 300, 99, 0, 0, 0},
        // Only the lower bounds are the window's.
        ArrowCase{"RightOfAndBelowTheWindow", 0, 0, 500, 400, 0, 0, 600, 450, 15, 600, 450},
        ArrowCase{"ThroughTheViewOrigin", 200, 300, 700, 600, 10, 20, 205, 310, 15, 15, 30},
        // 1000 + 32000 wraps to a negative X, left of the screen.
        ArrowCase{"SumWrapsPast32767", 0, 0, 1023, 767, 1000, 0, 32000, 100, 0, 0, 0},
        ArrowCase{"RowSumWrapsPast32767", 0, 0, 1023, 767, 0, 700, 100, 32100, 0, 0, 0}),
    ByName{});

TEST_F(CursorTest, ArrowMapsThroughTheZoomEvenPastTheBuiltTable) {
    zoom(2);
    window(0, 0, 2047, 1535);
    show(1, 1500, 101);
    EXPECT_EQ(lit(), ArrowAt(750, 50, 15));
    show(1, 2033, 100);  // 1016
    EXPECT_EQ(lit(), ArrowAt(1016, 50, 15));
    show(1, 2034, 100);  // 1017
    EXPECT_EQ(lit(), Pixels{});
    // Far right of the window, past every entry a build writes: mapped as
    // any figure there is mapped, and drawn because it lands on the screen.
    origin(-1000, 0);
    const ScreenPoint tip = MapToScreen(d(), 3000, 100);
    ASSERT_EQ(tip.x, 500);
    show(1, 3000, 100);
    EXPECT_EQ(lit(), ArrowAt(500, 50, 15));
    show(0, 0, 0);
    EXPECT_EQ(lit(), Pixels{});
}

TEST_F(CursorTest, ArrowIsWhiteAndBlackWhateverTheColourAndMode) {
    call("FillRect", {0, 0, 100, 100});  // colour 15 under the arrow
    snapshot();
    call("SetXorMode");
    call("SetColor", {3});
    show(1, 20, 30);
    Pixels black;
    for (int i = 0; i < kArrowRows; ++i)
        for (int k = 0; k < 8; ++k)
            if (!(ArrowMasks.screenMask[i] & (0x80 >> k)) && !(ArrowMasks.shape[i] & (0x80 >> k)))
                black.emplace_back(20 + k, 30 + i);
    EXPECT_EQ(lit(), Sorted(black));
    for (const Pixel& p : black) EXPECT_EQ(adapter().pixel(p.first, p.second), 0);
    show(0, 0, 0);
    EXPECT_EQ(lit(), Pixels{});
}

TEST_F(CursorTest, HidingWithNothingShownTouchesNothing) {
    show(0, 10, 10);
    style(1, 10);
    show(0, 10, 10);
    EXPECT_EQ(traffic(), 0u);
    EXPECT_EQ(d().state.cursorShown, 0);
}

struct CrossCase {
    const char* name;
    int minX;
    int arm;
    int x, y;
    Pixels expected;
};

void PrintTo(const CrossCase& c, std::ostream* os) { Fields{os}("minX", c.minX)("arm", c.arm)("x", c.x)("y", c.y); }

class Crosshair : public CursorTest, public ::testing::WithParamInterface<CrossCase> {};

TEST_P(Crosshair, InvertsTwoArmsKeepingTheCentreAndComesOffAgain) {
    const CrossCase& c = GetParam();
    window(c.minX, 0, 1023, 767);
    origin(c.minX, 0);
    style(1, c.arm);
    show(1, c.x, c.y);
    EXPECT_EQ(lit(), c.expected);
    EXPECT_EQ(d().state.cursorShown, 1);  // shown even when nothing of it shows
    show(1, c.x, c.y);  // removed and drawn again at the same place
    EXPECT_EQ(lit(), c.expected);
    show(0, 0, 0);
    EXPECT_EQ(lit(), Pixels{});
    EXPECT_EQ(d().state.cursorShown, 0);
    EXPECT_EQ(bus().checkerFaults, 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Arms, Crosshair,
    ::testing::Values(CrossCase{"Arm10", 0, 10, 400, 300, CrossAt(400, 300, 10)},
                      CrossCase{"AcrossTheBanks", 0, 10, 400, 511, CrossAt(400, 511, 10)},
                      CrossCase{"CentreThreeInsideTheLeftEdge", 100, 10, 103, 300, CrossAt(103, 300, 10, 100)},
                      CrossCase{"Arm0", 0, 0, 400, 300, {}},
                      CrossCase{"NegativeArm", 0, -5, 400, 300, {}},
                      CrossCase{"OutsideTheWindow", 100, 10, 50, 300, {}}),
    ByName{});

TEST_F(CursorTest, TwoCrosshairsInARowLeaveOnlyTheSecond) {
    style(1, 10);
    show(1, 400, 300);
    show(1, 405, 303);
    EXPECT_EQ(lit(), CrossAt(405, 303, 10));
    EXPECT_EQ(d().state.cursorX, 405);
    EXPECT_EQ(d().state.cursorY, 303);
}

TEST_F(CursorTest, StyleChangeRemovesTheCursorInItsOldStyle) {
    // The arrow goes, and the next cursor is a crosshair of the new arm.
    show(1, 400, 300);
    style(1, 20);
    EXPECT_EQ(lit(), Pixels{});
    EXPECT_EQ(d().state.cursorShown, 0);
    show(1, 400, 300);
    EXPECT_EQ(lit(), CrossAt(400, 300, 20));
    // The crosshair goes with the arm it was drawn with, and the arrow follows.
    style(0, 30);
    EXPECT_EQ(lit(), Pixels{});
    EXPECT_EQ(d().state.cursorArm, 30);
    show(1, 400, 300);
    EXPECT_EQ(lit(), ArrowAt(400, 300, 15));
    show(0, 0, 0);
    EXPECT_EQ(lit(), Pixels{});
}

}  // namespace
}  // namespace vegadrv::testing
