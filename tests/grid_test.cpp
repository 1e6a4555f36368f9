// Grid dots: where the dots land at each zoom (the truncated screen spacing
// added up dot by dot), the empty and meaningless grids, the screen's edges,
// and the bus cost of a grid.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "display/adapter_registers.hpp"
#include "drawing_fixture.hpp"

namespace vegadrv::testing {
namespace {

std::vector<int> Every(int first, int spacing, int count) {
    std::vector<int> v;
    for (int k = 0; k < count; ++k) v.push_back(first + k * spacing);
    return v;
}

Pixels Dots(const std::vector<int>& xs, const std::vector<int>& rows) {
    Pixels p;
    for (int x : xs)
        for (int row : rows) p.emplace_back(x, row);
    return Sorted(p);
}

// A grid in the window (0, 0) to (100, 50): the call and the screen X and
// rows its dots must take.
struct GridCase {
    const char* name;
    int zoom;
    int originX, originY;
    int step;
    bool withOffset;
    int offsetX, offsetY;
    std::vector<int> xs, rows;
};

void PrintTo(const GridCase& c, std::ostream* os) { *os << c.name; }

class GridTest : public DrawingTest {
protected:
    GridTest() : DrawingTest(3) {}
    void SetUp() override {
        DrawingTest::SetUp();
        window(0, 0, 100, 50);
    }
    void grid(int step) { call("DrawGrid", {W(step)}); }
    void grid(int step, int offsetX, int offsetY) { call("DrawGridOffset", {W(step), W(offsetX), W(offsetY)}); }
};

class GridDots : public GridTest, public ::testing::WithParamInterface<GridCase> {};

TEST_P(GridDots, LandOnTheirPixelsAtOneReadAndWriteEach) {
    const GridCase& c = GetParam();
    zoom(c.zoom);
    origin(c.originX, c.originY);
    call("MoveTo", {W(-7), W(9)});
    d().state.currentBank = 2;
    adapter().resetCounters();
    if (c.withOffset) grid(c.step, c.offsetX, c.offsetY);
    else grid(c.step);

    const Pixels expected = Dots(c.xs, c.rows);
    EXPECT_EQ(lit(), expected);
    EXPECT_EQ(bus().windowReads, expected.size());
    EXPECT_EQ(bus().windowWrites, expected.size());
    EXPECT_EQ(bus().checkerFaults, 0u);
    EXPECT_LE(bankWrites(), 2u);
    EXPECT_EQ(d().state.currentX, -7);
    EXPECT_EQ(d().state.currentY, 9);
}

INSTANTIATE_TEST_SUITE_P(
    Window0To100By50, GridDots,
    ::testing::Values(
        GridCase{"Step10", 1, 0, 0, 10, false, 0, 0, Every(0, 10, 11), Every(0, 10, 6)},
        GridCase{"Step30", 1, 0, 0, 30, false, 0, 0, Every(0, 30, 4), Every(0, 30, 2)},
        GridCase{"Offset5", 1, 0, 0, 10, true, 5, 5, Every(5, 10, 10), Every(5, 10, 5)},
        GridCase{"OffsetOnTheFarCorner", 1, 0, 0, 10, true, 100, 50, {100}, {50}},
        GridCase{"OffsetPastTheRightEdge", 1, 0, 0, 10, true, 101, 0, {}, {}},
        GridCase{"OffsetPastTheBottomEdge", 1, 0, 0, 10, true, 0, 51, {}, {}},
        GridCase{"StepWiderThanTheWindow", 1, 0, 0, 500, false, 0, 0, {0}, {0}},
        GridCase{"ViewOriginAcrossTheBanks", 1, 200, 500, 10, false, 0, 0, Every(200, 10, 11), Every(500, 10, 6)},
        GridCase{"Zoom2Step10", 2, 0, 0, 10, false, 0, 0, Every(0, 5, 11), Every(0, 5, 6)},
        // World X 100 maps to pixel 50; its dot stands at 40.
        GridCase{"Zoom2Step5FallsShort", 2, 0, 0, 5, false, 0, 0, Every(0, 2, 21), Every(0, 2, 11)},
        GridCase{"Zoom2OddOffset", 2, 0, 0, 10, true, 5, 3, Every(2, 5, 10), Every(1, 5, 5)},
        GridCase{"Zoom3Step10FallsShort", 3, 0, 0, 10, false, 0, 0, Every(0, 3, 11), Every(0, 3, 6)},
        // Dots whose place lies off the screen are left out, the rest drawn.
        GridCase{"CutAtTheTopLeft", 1, -25, -25, 10, false, 0, 0, Every(5, 10, 8), Every(5, 10, 3)},
        GridCase{"CutAtTheBottomRight", 1, 1000, 760, 10, false, 0, 0, Every(1000, 10, 3), {760}},
        // Outside what a host may ask: nothing.
        GridCase{"StepZero", 1, 0, 0, 0, false, 0, 0, {}, {}},
        GridCase{"NegativeOffsetX", 1, 0, 0, 10, true, -10, 0, {}, {}},
        GridCase{"NegativeOffsetY", 1, 0, 0, 10, true, 0, -1, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GridTest, ProgramsTheDrawingRegistersOnceAndTheBankTwiceAtMost) {
    // A one-pixel line costs one set-up of the drawing registers.
    window(0, 0, 1023, 767);
    call("SetXorMode");
    call("DrawLine", {300, 20, 300, 20});
    const uint64_t mapMask = bus().sequencerAccesses[reg::kMapMask];
    const uint64_t function = bus().graphicsAccesses[reg::kFunctionSelect];
    ASSERT_GT(mapMask, 0u);
    ASSERT_GT(function, 0u);

    // A full-window grid of 128 x 96 dots, from row 0 down across row 512,
    // once with bank 0 selected before (one bank write, at the crossing) and
    // once with bank 1 (one more, for the first dot).
    for (const auto& [lastRow, banks] : {std::pair{20, 1u}, std::pair{600, 2u}}) {
        call("DrawLine", {300, W(lastRow), 300, W(lastRow)});
        snapshot();
        adapter().resetCounters();
        grid(8);
        EXPECT_EQ(lit().size(), 128u * 96u);
        EXPECT_EQ(bus().windowReads, 128u * 96u);
        EXPECT_EQ(bus().windowWrites, 128u * 96u);
        EXPECT_EQ(bankWrites(), banks) << "after row " << lastRow;
        EXPECT_EQ(bus().sequencerAccesses[reg::kMapMask], mapMask);
        EXPECT_EQ(bus().graphicsAccesses[reg::kFunctionSelect], function);
        EXPECT_EQ(bus().checkerFaults, 0u);
    }
}

TEST_F(GridTest, SpacingOfZeroPutsEveryDotOnTheFirstPixel) {
    zoom(2);
    // 101 x 51 dots: an odd number inverts the pixel in XOR mode.
    call("SetXorMode");
    grid(1);
    EXPECT_EQ(lit(), (Pixels{{0, 0}}));
    // 101 x 50 dots: an even number leaves it as it was.
    snapshot();
    window(0, 0, 100, 49);
    grid(1);
    EXPECT_EQ(lit(), Pixels{});
    // In OR mode any number of dots sets it.
    adapter().setPixel(0, 0, 0);
    snapshot();
    call("SetNormalMode");
    grid(1);
    EXPECT_EQ(lit(), (Pixels{{0, 0}}));
    EXPECT_EQ(bus().checkerFaults, 0u);
}

TEST_F(GridTest, ZoomZeroDrawsNothing) {
    d().state.zoomFactor = 0;
    grid(10);
    grid(10, 5, 5);
    d().state.zoomFactor = 1;
    EXPECT_EQ(lit(), Pixels{});
    EXPECT_EQ(bus().windowWrites, 0u);
}

TEST_F(GridTest, AGridFarLargerThanTheScreenVisitsOnlyTheScreen) {
    window(0, 0, 32767, 32767);
    const std::vector<uint8_t> offScreenBefore = offScreen();
    grid(1);
    EXPECT_EQ(lit().size(), 1024u * 768u);
    EXPECT_EQ(bus().windowWrites, 1024u * 768u);
    EXPECT_EQ(bus().checkerFaults, 0u);
    EXPECT_EQ(offScreen(), offScreenBefore);
}

TEST_F(GridTest, TheWindowsMinimumCornerIsTheFirstDotWherever) {
    window(-1000, 300, -900, 350);
    origin(20, 30);
    grid(25);
    EXPECT_EQ(lit(), Dots(Every(20, 25, 5), Every(30, 25, 3)));
}

}  // namespace
}  // namespace vegadrv::testing
