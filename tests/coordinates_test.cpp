// The view: window, origin, zoom and its ScaleTable, the current position, and
// the mapping every drawing routine uses.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "case_names.hpp"
#include "drawing_fixture.hpp"
#include "view/coordinates.hpp"

namespace vegadrv::testing {
namespace {

// Entry i of the table block; the block can pass 64 KB, so the segment steps.
uint16_t TableEntry(machine::Machine& m, uint16_t segment, uint32_t i) {
    return m.readWord(FarPtr{static_cast<uint16_t>(2 * i % 16), static_cast<uint16_t>(segment + 2 * i / 16)});
}

class ViewTest : public DrawingTest {
protected:
    explicit ViewTest(uint16_t zoomLimit = 0) : DrawingTest(zoomLimit) {}

    uint16_t entry(uint32_t i) { return TableEntry(m(), d().state.scaleTableSegment, i); }
    // The whole table block, spare paragraph included.
    std::vector<uint16_t> block() {
        std::vector<uint16_t> v;
        for (uint32_t i = 0; i < uint32_t{d().state.scaleTableEntries} + 8; ++i) v.push_back(entry(i));
        return v;
    }
    uint16_t getZoom() { return static_cast<uint16_t>(call("GetZoom")); }
};

struct BuildCase {
    uint16_t zoom;
    uint32_t built;  // entries the build writes
};

void PrintTo(const BuildCase& c, std::ostream* os) { Fields{os}("zoom", c.zoom)("built", c.built); }

class ScaleTableBuild : public ViewTest, public ::testing::WithParamInterface<BuildCase> {};

TEST_P(ScaleTableBuild, HoldsIndexDivZoomUpToTheCountAndNothingBeyond) {
    const BuildCase c = GetParam();
    zoom(c.zoom);
    EXPECT_EQ(getZoom(), c.zoom);
    EXPECT_EQ(d().state.scaleTableZoom, c.zoom);
    const std::vector<uint16_t> table = block();
    for (uint32_t i = 0; i < c.built; ++i) ASSERT_EQ(table[i], i / c.zoom) << "entry " << i;
    // Beyond the build the fresh table's identity content is left.
    for (uint32_t i = c.built; i < table.size(); ++i) ASSERT_EQ(table[i], i) << "entry " << i;
}

INSTANTIATE_TEST_SUITE_P(Zooms, ScaleTableBuild,
                         ::testing::Values(BuildCase{3, 3072}, BuildCase{31, 31744}, BuildCase{32, 32736},
                                           BuildCase{100, 32700}, BuildCase{2, 2048}),
                         [](const auto& info) { return "Zoom" + std::to_string(info.param.zoom); });

TEST_F(ViewTest, SwitchingThroughZoomOneBuildsOnce) {
    zoom(4);
    EXPECT_EQ(getZoom(), 4);
    // A mark in the table shows whether a later call builds again.
    m().writeWord(FarPtr{10, d().state.scaleTableSegment}, 0xBEEF);
    zoom(1);
    EXPECT_EQ(getZoom(), 1);
    EXPECT_EQ(d().state.scaleTableZoom, 4);
    zoom(4);
    EXPECT_EQ(getZoom(), 4);
    EXPECT_EQ(entry(5), 0xBEEF);
    zoom(5);
    EXPECT_EQ(entry(5), 1);
}

// Refused zooms leave the zoom, the table and the record of its build as they were.
struct RefusalCase {
    const char* name;
    uint16_t zoomLimit;
    uint16_t accepted;  // set first (1 when the table cannot take any other)
    uint16_t refused;
};

void PrintTo(const RefusalCase& c, std::ostream* os) {
    Fields{os}("name", c.name)("zoomLimit", c.zoomLimit)("accepted", c.accepted)("refused", c.refused);
}

class RefusedZoom : public ViewTest, public ::testing::WithParamInterface<RefusalCase> {
protected:
    RefusedZoom() : ViewTest(GetParam().zoomLimit) {}
};

TEST_P(RefusedZoom, ChangesNothing) {
    const RefusalCase c = GetParam();
    zoom(c.accepted);
    ASSERT_EQ(getZoom(), c.accepted);
    const uint16_t builtFor = d().state.scaleTableZoom;
    const std::vector<uint16_t> table = block();
    zoom(c.refused);
    EXPECT_EQ(getZoom(), c.accepted);
    EXPECT_EQ(d().state.scaleTableZoom, builtFor);
    EXPECT_EQ(block(), table);
}

INSTANTIATE_TEST_SUITE_P(Cases, RefusedZoom,
                         ::testing::Values(RefusalCase{"ZeroWithTable", 0, 7, 0},
                                           RefusalCase{"ZeroWithoutTable", 1, 1, 0},
                                           RefusalCase{"TwoWithoutTable", 1, 1, 2},
                                           RefusalCase{"ThreeInTableForTwo", 2, 2, 3},
                                           RefusalCase{"ThirtyTwoInTableFor31", 31, 31, 32},
                                           RefusalCase{"HundredInTableFor31", 31, 5, 100}),
                         ByName());

TEST_F(ViewTest, ZoomWithinTheLimitIsBuilt) {
    // The largest zoom each table size serves.
    for (const auto& [limit, z] : {std::pair<uint16_t, uint16_t>{2, 2}, {31, 31}, {40, 40}, {32, 1000}}) {
        call("CloseDisplay");
        ASSERT_EQ(open(limit).status, 0);
        zoom(z);
        EXPECT_EQ(getZoom(), z) << "limit " << limit;
    }
}

TEST_F(ViewTest, ZoomWithoutTheTableAfterFreeBuffersIsRefused) {
    zoom(4);
    call("FreeBuffers");
    zoom(8);
    EXPECT_EQ(getZoom(), 4);
    zoom(1);
    EXPECT_EQ(getZoom(), 1);
}

TEST_F(ViewTest, MappingThroughOriginAndZoom) {
    window(100, 50, 900, 700);
    origin(10, 20);
    zoom(4);
    EXPECT_EQ(MapToScreen(d(), 100, 50).x, 10);
    EXPECT_EQ(MapToScreen(d(), 103, 53).x, 10);
    EXPECT_EQ(MapToScreen(d(), 104, 53).x, 11);
    EXPECT_EQ(MapToScreen(d(), 103, 53).row, 20);
    EXPECT_EQ(MapToScreen(d(), 103, 54).row, 21);
    // At zoom 1 the table, still built for 4, is not read.
    zoom(1);
    EXPECT_EQ(MapToScreen(d(), 100, 50).x, 10);
    EXPECT_EQ(MapToScreen(d(), 100, 50).row, 20);
    EXPECT_EQ(MapToScreen(d(), 104, 57).x, 14);
    EXPECT_EQ(MapToScreen(d(), 104, 57).row, 27);
}

class SmallTableTest : public ViewTest {
protected:
    SmallTableTest() : ViewTest(2) {}
};

TEST_F(SmallTableTest, MappingNeverReadsPastTheTable) {
    // The table lies at the top of conventional memory: what follows it (the
    // video window, for the larger indexes) must not be read as table entries.
    zoom(2);
    ASSERT_EQ(d().state.scaleTableEntries, 2048);
    ASSERT_GE(uint32_t{d().state.scaleTableSegment} * 16 + 2 * 32767, 0xA0000u);  // would reach the window
    adapter().resetCounters();
    EXPECT_EQ(ScreenOffset(d(), 2047), 1023);
    EXPECT_EQ(ScreenOffset(d(), 2048), 1024);
    EXPECT_EQ(ScreenOffset(d(), 32767), 16383);
    EXPECT_EQ(ScreenOffset(d(), -2), 32767);
    EXPECT_EQ(bus().windowReads, 0u);

    // Once the table is released nothing is read from where it was.
    const uint16_t segment = d().state.scaleTableSegment;
    call("FreeBuffers");
    m().writeWord(FarPtr{20, segment}, 0x4444);
    m().writeWord(FarPtr{20, 0}, 0x5555);
    EXPECT_EQ(ScreenOffset(d(), 10), 5);
}

TEST_F(ViewTest, RelativeMoveWrapsAtSixteenBits) {
    call("MoveTo", {W(32767), W(-32768)});
    call("MoveRel", {1, W(-1)});
    EXPECT_EQ(d().state.currentX, -32768);
    EXPECT_EQ(d().state.currentY, 32767);
}

TEST_F(ViewTest, ScreenExtentIgnoresTheView) {
    window(-5000, -5000, 5000, 5000);
    zoom(12);
    const FarPtr x = host.allocate(2), y = host.allocate(2);
    call("GetScreenExtent", {x.segment, x.offset, y.segment, y.offset});
    EXPECT_EQ(m().readWord(x), 1023);
    EXPECT_EQ(m().readWord(y), 767);
}

TEST_F(ViewTest, AnInvertedWindowIsStoredAndShowsNothing) {
    window(10, 20, 5, 8);
    EXPECT_EQ(d().state.windowMinX, 10);
    EXPECT_EQ(d().state.windowMinY, 20);
    EXPECT_EQ(d().state.windowMaxX, 5);
    EXPECT_EQ(d().state.windowMaxY, 8);
    line(0, 0, 50, 50);
    line(7, 0, 7, 50);
    line(0, 10, 50, 10);
    dashed(0, 0, 50, 50);
    dashed(7, 14, 7, 14);
    call("FillRect", {0, 0, 50, 50});
    EXPECT_EQ(lit(), Pixels{});
}

}  // namespace
}  // namespace vegadrv::testing
