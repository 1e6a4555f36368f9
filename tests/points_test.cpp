// Point lists: the first pair absolute, the others offsets from it, the count
// and the (0, 0) pair that end the list, the window test of each point, and
// one register set-up for the whole list.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drawing_fixture.hpp"
#include "pixel_writes.hpp"

namespace vegadrv::testing {
namespace {

class PointListTest : public DrawingTest {
protected:
    // Places the pairs in host memory, the way the host lays out a list.
    FarPtr place(const std::vector<Pixel>& pairs) {
        const FarPtr list = host.allocate(static_cast<uint16_t>(4 * pairs.size() + 4));
        placeAt(list, pairs);
        return list;
    }
    void placeAt(FarPtr list, const std::vector<Pixel>& pairs) {
        for (size_t k = 0; k < pairs.size(); ++k) {
            const uint32_t at = list.linear() + 4 * static_cast<uint32_t>(k);
            m().writeWord(FarPtr{static_cast<uint16_t>(at & 0xF), static_cast<uint16_t>(at >> 4)}, W(pairs[k].first));
            m().writeWord(FarPtr{static_cast<uint16_t>((at + 2) & 0xF), static_cast<uint16_t>((at + 2) >> 4)},
                          W(pairs[k].second));
        }
    }
    void drawList(int count, FarPtr list) { call("DrawPointList", {W(count), list.segment, list.offset}); }
};

struct ListCase {
    const char* name;
    int count;
    std::vector<Pixel> pairs;
    Pixels written;  // in the order the pixels are written
};

void PrintTo(const ListCase& c, std::ostream* os) { *os << c.name; }

class PlotsTheList : public PointListTest, public ::testing::WithParamInterface<ListCase> {};

TEST_P(PlotsTheList, InOrderWithOneSetUp) {
    const ListCase& c = GetParam();
    window(0, 0, 200, 150);
    call("MoveTo", {W(-7), W(9)});
    const FarPtr list = place(c.pairs);
    adapter().resetCounters();
    const Strokes strokes = StrokesOf(adapter(), [&] { drawList(c.count, list); });
    ASSERT_EQ(strokes.size(), 1u);  // the registers are set up once
    EXPECT_EQ(strokes[0], c.written);
    EXPECT_EQ(bus().windowReads, c.written.size());
    EXPECT_EQ(bus().windowWrites, c.written.size());
    EXPECT_EQ(bus().checkerFaults, 0u);
    EXPECT_EQ(d().state.currentX, -7);
    EXPECT_EQ(d().state.currentY, 9);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, PlotsTheList,
    ::testing::Values(
        ListCase{"OffsetsFromTheFirstPair", 3, {{10, 10}, {1, 0}, {2, 0}}, {{10, 10}, {11, 10}, {12, 10}}},
        ListCase{"ZeroPairEndsTheList",
                 5,
                 {{100, 100}, {5, 0}, {0, 5}, {0, 0}, {7, 7}},
                 {{100, 100}, {105, 100}, {100, 105}}},
        ListCase{"CountStopsBeforeTheNextPair", 2, {{10, 10}, {1, 1}, {2, 2}}, {{10, 10}, {11, 11}}},
        ListCase{"CountOneIsTheFirstPairOnly", 1, {{10, 10}, {1, 1}}, {{10, 10}}},
        ListCase{"CountZeroStillPlotsTheFirstPair", 0, {{10, 10}, {1, 1}}, {{10, 10}}},
        ListCase{"NegativeCountStillPlotsTheFirstPair", -3, {{10, 10}, {1, 1}}, {{10, 10}}},
        ListCase{"FirstPairAtTheOrigin", 3, {{0, 0}, {3, 4}, {5, 0}}, {{0, 0}, {3, 4}, {5, 0}}},
        ListCase{"EdgesInOutsideSkipped",
                 5,
                 {{50, 0}, {150, 20}, {151, 20}, {0, -1}, {-50, 150}},
                 {{50, 0}, {200, 20}, {0, 150}}},
        ListCase{"FirstPairOutsideOthersDrawn", 2, {{-1, 10}, {5, 0}}, {{4, 10}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PointListTest, APointTwiceInXorModeIsInvertedTwice) {
    call("SetXorMode");
    const FarPtr list = place({{20, 20}, {5, 5}, {1, 0}, {5, 5}});
    const Strokes strokes = StrokesOf(adapter(), [&] { drawList(4, list); });
    ASSERT_EQ(strokes.size(), 1u);
    EXPECT_EQ(strokes[0], (Pixels{{20, 20}, {25, 25}, {21, 20}, {25, 25}}));
    EXPECT_EQ(lit(), (Pixels{{20, 20}, {21, 20}}));
    drawList(4, list);
    EXPECT_EQ(lit(), Pixels{});
}

TEST_F(PointListTest, MapsEachPointThroughTheView) {
    window(100, 200, 400, 500);
    origin(10, 20);
    const FarPtr list = place({{100, 200}, {300, 300}});
    drawList(2, list);
    EXPECT_EQ(lit(), (Pixels{{10, 20}, {310, 320}}));
}

// A list that runs past the end of its segment goes on in the next 64 KB of
// host memory, not at the start of its segment.
TEST_F(PointListTest, AListAcrossTheEndOfItsSegmentIsReadInPlace) {
    const FarPtr block = host.allocate(0xFFF0);
    // The list's first pair 8 bytes before the end of the segment it names.
    uint32_t at = block.linear() > 0xFFF8 ? block.linear() : 0xFFF8;
    at += (24 - at % 16) % 16;
    ASSERT_LE(at + 16, block.linear() + 0xFFF0);
    const FarPtr list{0xFFF8, static_cast<uint16_t>((at - 0xFFF8) / 16)};
    ASSERT_EQ(list.linear(), at);
    placeAt(list, {{30, 30}, {1, 0}, {2, 0}, {3, 0}});
    drawList(4, list);
    EXPECT_EQ(lit(), (Pixels{{30, 30}, {31, 30}, {32, 30}, {33, 30}}));
}

}  // namespace
}  // namespace vegadrv::testing
