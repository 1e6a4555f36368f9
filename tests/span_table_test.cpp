// The SpanTable: its rows, the empty marker, the recording rule and the edge
// walk, which must visit the points a solid line plots.

#include <gtest/gtest.h>

#include <tuple>

#include "drawing_fixture.hpp"
#include "display/line_engine.hpp"
#include "primitives/span_table.hpp"

namespace vegadrv::testing {
namespace {

class SpanTableTest : public DrawingTest {
protected:
    // The rows of the table as (row, min, max) for the rows that received points.
    std::vector<std::tuple<int, int, int>> filled(const SpanTable& t) {
        std::vector<std::tuple<int, int, int>> rows;
        for (uint16_t i = 0; i < t.rows(); ++i) {
            const SpanRow r = t.row(i);
            if (!r.empty()) rows.emplace_back(t.worldRow(i), r.minX, r.maxX);
        }
        return rows;
    }
};

TEST_F(SpanTableTest, RowsRunFromTheWindowTopToTheLastRowOnTheScreen) {
    window(10, 100, 500, 2000);
    origin(0, 600);  // rows 100..267 are on the screen
    SpanTable t(d());
    EXPECT_EQ(LastFillableRow(d().state), 267);
    ASSERT_EQ(t.rows(), 168);
    EXPECT_EQ(t.worldRow(0), 100);
    const SpanRow r = t.row(0);
    EXPECT_EQ(r.minX, 502);  // windowMaxX + 2
    EXPECT_EQ(r.maxX, 8);    // windowMinX - 2
    EXPECT_TRUE(r.empty());
}

TEST_F(SpanTableTest, RecordingLowersTheMinimumAndRaisesTheMaximumApart) {
    window(0, 0, 100, 50);
    SpanTable t(d());
    t.record(40, 5);
    t.record(30, 5);
    t.record(60, 5);
    t.record(102, 6);  // at the minimum's marker: only the maximum moves
    t.record(-2, 7);   // at the maximum's marker: only the minimum moves
    t.record(7, 51);   // below the table: dropped
    t.record(7, -1);   // above it: dropped
    EXPECT_EQ(filled(t), (std::vector<std::tuple<int, int, int>>{{5, 30, 60}, {6, 102, 102}, {7, -2, -2}}));
}

TEST_F(SpanTableTest, AtZoomTwoAnEntryGathersTheWorldRowsOfOneScreenRow) {
    window(0, 10, 3000, 3000);
    d().state.zoomFactor = 2;  // the table's rows do not depend on the ScaleTable
    origin(0, 700);           // screen rows 700..767: world rows 10..145
    EXPECT_EQ(LastFillableRow(d().state), 145);
    SpanTable t(d());
    ASSERT_EQ(t.rows(), 68);
    EXPECT_EQ(t.worldRow(67), 144);
    t.record(5, 144);
    t.record(9, 145);
    t.record(7, 146);  // past the last fillable row
    EXPECT_EQ(filled(t), (std::vector<std::tuple<int, int, int>>{{144, 5, 9}}));
    window(0, 10, 3000, 10);
    origin(0, 767);
    EXPECT_EQ(SpanTable(d()).rows(), 1);
    window(0, 10, 3000, 9);
    EXPECT_EQ(SpanTable(d()).rows(), 0);
}

// At the largest zooms the world rows that the screen shows below an origin
// near -32768 pass 31 bits; below the screen there are none at any zoom.
TEST_F(SpanTableTest, TheLastRowHoldsForEveryZoomAndOrigin) {
    struct Case {
        uint16_t zoom;
        int originRow, windowMinY, windowMaxY;
        int32_t last;
        uint16_t rows;
    };
    for (const Case c : {Case{65000, -32768, -32768, 32767, 32767, 2}, Case{65535, -32768, -32768, 32767, 32767, 2},
                         Case{64036, -32767, -32768, 32767, 32767, 2}, Case{2, 767, -32768, 32767, -32767, 1},
                         Case{2, 768, -32768, 32767, -32769, 0}, Case{65535, 32767, -32768, 32767, -32769, 0},
                         Case{3, 0, 100, 50, 50, 0}}) {
        window(0, c.windowMinY, 100, c.windowMaxY);
        d().state.zoomFactor = c.zoom;
        origin(0, c.originRow);
        EXPECT_EQ(LastFillableRow(d().state), c.last) << c.zoom << " " << c.originRow;
        EXPECT_EQ(SpanTable(d()).rows(), c.rows) << c.zoom << " " << c.originRow;
    }
}

TEST_F(SpanTableTest, NoRowsWithoutAWorkBufferOrBelowTheScreen) {
    window(0, 0, 100, 50);
    origin(0, 768);  // the window's top row lies below the screen
    EXPECT_EQ(SpanTable(d()).rows(), 0);

    origin(0, 0);
    call("FreeBuffers");
    const std::vector<uint8_t> vectors = [&] {
        std::vector<uint8_t> v;
        for (uint16_t a = 0; a < 0x400; ++a) v.push_back(m().readByte(FarPtr{a, 0}));
        return v;
    }();
    SpanTable t(d());
    t.record(5, 5);
    t.walkEdge(0, 0, 30, 20);
    EXPECT_EQ(t.rows(), 0);
    for (uint16_t a = 0; a < 0x400; ++a) ASSERT_EQ(m().readByte(FarPtr{a, 0}), vectors[a]) << a;
}

// Edges in every direction class: the table's points are the pixels that the
// solid screen line lights for the same segment (window and screen at zoom 1).
struct Edge {
    const char* name;
    int16_t xa, ya, xb, yb;
};

void PrintTo(const Edge& e, std::ostream* os) { *os << e.name; }

class EdgeWalk : public SpanTableTest, public ::testing::WithParamInterface<Edge> {};

TEST_P(EdgeWalk, VisitsThePointsOfTheSolidLine) {
    const Edge e = GetParam();
    SpanTable t(d());
    t.walkEdge(e.xa, e.ya, e.xb, e.yb);
    const Pixels line = drawn([&] { DrawScreenLine(d(), e.xa, e.ya, e.xb, e.yb); });
    // One point per row of a line that is at most one pixel wide per row.
    std::vector<std::tuple<int, int, int>> expected;
    for (int row = 0; row < 768; ++row) {
        int lo = 2000, hi = -1;
        for (const Pixel& p : line)
            if (p.second == row) lo = std::min(lo, p.first), hi = std::max(hi, p.first);
        if (hi >= 0) expected.emplace_back(row, lo, hi);
    }
    EXPECT_EQ(filled(t), expected);
}

INSTANTIATE_TEST_SUITE_P(Classes, EdgeWalk,
                         ::testing::Values(Edge{"AlongX", 10, 20, 40, 27}, Edge{"AlongXBackward", 40, 27, 10, 20},
                                           Edge{"AlongXUpward", 10, 27, 40, 20}, Edge{"AlongRows", 30, 10, 36, 50},
                                           Edge{"AlongRowsBackward", 36, 50, 30, 10},
                                           Edge{"Diagonal", 10, 10, 20, 20}, Edge{"AntiDiagonal", 20, 10, 10, 20},
                                           Edge{"SinglePoint", 7, 9, 7, 9}, Edge{"Row", 3, 9, 60, 9},
                                           Edge{"Column", 3, 9, 3, 60}),
                         [](const ::testing::TestParamInfo<Edge>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vegadrv::testing
