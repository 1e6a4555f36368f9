// Bold lines: the two companions and the line itself, drawn in that order
// through the solid line entry, for every class of direction and at the zooms
// that draw bold; the pixels they set and the current position they leave.

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>
#include <vector>

#include "drawing_fixture.hpp"
#include "machine/bus_op_log.hpp"

namespace vegadrv::testing {
namespace {

using Ends = std::array<int, 4>;  // x1, y1, x2, y2 in world units

// A bold line and the three plain lines it must come to, in drawing order.
struct BoldCase {
    const char* name;
    int zoom;
    Ends bold;
    // The line itself comes last, so its end is where the position is left; the companions end
    // elsewhere.
    std::vector<Ends> lines;
};

void PrintTo(const BoldCase& c, std::ostream* os) { *os << c.name; }

// Everything on the bus but the values read back from the bank register,
// which depend on the bank that the previous drawing left selected.
struct Op {
    machine::BusOpKind kind;
    uint8_t value, bank;
    uint16_t address;
    bool operator==(const Op&) const = default;
};

class BoldLineTest : public DrawingTest {
protected:
    BoldLineTest() : DrawingTest(3) {}

    void SetUp() override {
        DrawingTest::SetUp();
        // World (0, 0) lands on screen (200, 100), so companions left of and
        // above the origin still show.
        window(-200, -100, 823, 667);
        // In XOR mode a pixel set by two of the three lines goes dark again, so an overlap shows
        // up as missing pixels.
        call("SetXorMode");
        snapshot();
    }

    void bold(const Ends& e) { call("DrawBoldLine", {W(e[0]), W(e[1]), W(e[2]), W(e[3])}); }

    template <typename F>
    std::vector<Op> busOf(F draw) {
        machine::BusOpLog log;
        // Gives every recording the same start. 2 is neither of the two banks, so the first access
        // has to select its bank whatever the drawing before left; otherwise the sequences could
        // differ by a bank write.
        d().state.currentBank = 2;
        adapter().trace = &log;
        drawn(draw);
        // The log is local to this method, so the adapter must let go of it before the return.
        adapter().trace = nullptr;
        std::vector<Op> ops;
        for (const auto& op : log)
            ops.push_back(Op{op.kind, op.kind == machine::BusOpKind::PortRead ? uint8_t{0} : op.value, op.bank,
                             op.address});
        return ops;
    }
};

class BoldCompanions : public BoldLineTest, public ::testing::WithParamInterface<BoldCase> {};

// Compares bus operations, not pixels, so the order of the lines and the direction of each must
// agree, not just the picture.
TEST_P(BoldCompanions, AreThePlainLinesInOrder) {
    const BoldCase& c = GetParam();
    zoom(c.zoom);
    const std::vector<Op> boldOps = busOf([&] { bold(c.bold); });
    // Checked before the plain lines run: the last of them has the same end and could hide a wrong
    // position.
    EXPECT_EQ(d().state.currentX, c.bold[2]);
    EXPECT_EQ(d().state.currentY, c.bold[3]);
    const std::vector<Op> plainOps = busOf([&] {
        for (const Ends& e : c.lines) line(e[0], e[1], e[2], e[3]);
    });
    EXPECT_EQ(boldOps, plainOps);
}

TEST_P(BoldCompanions, ShareNoPixelSoXorTwiceRestores) {
    const BoldCase& c = GetParam();
    zoom(c.zoom);
    size_t separate = 0;
    // Sums the lines drawn singly. One pixel shared by two of them would make the bold line's
    // count two smaller than this sum.
    for (const Ends& e : c.lines) separate += drawn([&] { line(e[0], e[1], e[2], e[3]); }).size();
    bold(c.bold);
    EXPECT_EQ(lit().size(), separate);
    bold(c.bold);
    EXPECT_EQ(lit(), Pixels{});
    EXPECT_EQ(bus().checkerFaults, 0u);
}

// Steep and vertical lines get companions left and right, shallow and horizontal ones above and
// below. On a diagonal the companions differ in length from the line: for (0, 0) to (5, 5) they
// run (0, -1) to (6, 5) and (-1, 0) to (5, 6), seven pixels each beside six, while the way back
// gives five each. A single point counts as vertical.
INSTANTIATE_TEST_SUITE_P(
    Classes, BoldCompanions,
    ::testing::Values(
        // Axis-aligned: the second companion is drawn back from the end.
        BoldCase{"Vertical", 1, {10, 10, 10, 20}, {{9, 10, 9, 20}, {11, 20, 11, 10}, {10, 10, 10, 20}}},
        BoldCase{"VerticalUp", 1, {10, 20, 10, 10}, {{9, 20, 9, 10}, {11, 10, 11, 20}, {10, 20, 10, 10}}},
        BoldCase{"Horizontal", 1, {10, 10, 20, 10}, {{10, 9, 20, 9}, {20, 11, 10, 11}, {10, 10, 20, 10}}},
        BoldCase{"HorizontalLeft", 1, {20, 10, 10, 10}, {{20, 9, 10, 9}, {10, 11, 20, 11}, {20, 10, 10, 10}}},
        BoldCase{"Steep", 1, {10, 10, 13, 20}, {{9, 10, 12, 20}, {11, 10, 14, 20}, {10, 10, 13, 20}}},
        BoldCase{"SteepUpLeft", 1, {13, 20, 10, 10}, {{12, 20, 9, 10}, {14, 20, 11, 10}, {13, 20, 10, 10}}},
        BoldCase{"Shallow", 1, {10, 10, 20, 13}, {{10, 9, 20, 12}, {10, 11, 20, 14}, {10, 10, 20, 13}}},
        BoldCase{"ShallowUp", 1, {10, 13, 20, 10}, {{10, 12, 20, 9}, {10, 14, 20, 11}, {10, 13, 20, 10}}},
        BoldCase{"DiagonalEqualSigns", 1, {0, 0, 5, 5}, {{0, -1, 6, 5}, {-1, 0, 5, 6}, {0, 0, 5, 5}}},
        BoldCase{"DiagonalEqualSignsBack", 1, {5, 5, 0, 0}, {{5, 4, 1, 0}, {4, 5, 0, 1}, {5, 5, 0, 0}}},
        BoldCase{"DiagonalOppositeSigns", 1, {0, 0, 5, -5}, {{-1, 0, 5, -6}, {0, 1, 6, -5}, {0, 0, 5, -5}}},
        BoldCase{"DiagonalOppositeSignsBack", 1, {0, 0, -5, 5}, {{-1, 0, -5, 4}, {0, 1, -4, 5}, {0, 0, -5, 5}}},
        BoldCase{"OnePoint", 1, {7, 7, 7, 7}, {{6, 7, 6, 7}, {8, 7, 8, 7}, {7, 7, 7, 7}}},
        // Zoom 2: two world units are one pixel.
        BoldCase{"Zoom2Vertical", 2, {10, 10, 10, 20}, {{8, 10, 8, 20}, {12, 20, 12, 10}, {10, 10, 10, 20}}},
        BoldCase{"Zoom2Horizontal", 2, {10, 10, 30, 10}, {{10, 8, 30, 8}, {30, 12, 10, 12}, {10, 10, 30, 10}}},
        BoldCase{"Zoom2Steep", 2, {10, 10, 16, 40}, {{8, 10, 14, 40}, {12, 10, 18, 40}, {10, 10, 16, 40}}},
        BoldCase{"Zoom2Shallow", 2, {10, 10, 40, 16}, {{10, 8, 40, 14}, {10, 12, 40, 18}, {10, 10, 40, 16}}},
        BoldCase{"Zoom2DiagonalEqualSigns", 2, {0, 0, 20, 20}, {{0, -2, 22, 20}, {-2, 0, 20, 22}, {0, 0, 20, 20}}},
        BoldCase{"Zoom2DiagonalOppositeSigns",
                 2,
                 {0, 0, 20, -20},
                 {{-2, 0, 20, -22}, {0, 2, 22, -20}, {0, 0, 20, -20}}},
        // Above zoom 2 the line alone.
        BoldCase{"Zoom3Steep", 3, {10, 10, 16, 40}, {{10, 10, 16, 40}}},
        BoldCase{"Zoom3Vertical", 3, {10, 10, 10, 40}, {{10, 10, 10, 40}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Both end rows are included, so 10 to 20 is 11 rows. The result is sorted because it is compared
// element by element with what drawn returns.
Pixels Columns(std::initializer_list<int> xs, int top, int bottom) {
    Pixels p;
    for (int x : xs)
        for (int row = top; row <= bottom; ++row) p.emplace_back(x, row);
    return Sorted(p);
}

class BoldPixels : public DrawingTest {
protected:
    BoldPixels() : DrawingTest(3) {}
};

TEST_F(BoldPixels, AxisLinesAreThreeColumnsOrRows) {
    EXPECT_EQ(drawn([&] { call("DrawBoldLine", {10, 10, 10, 20}); }), Columns({9, 10, 11}, 10, 20));
    EXPECT_EQ(d().state.currentX, 10);
    EXPECT_EQ(d().state.currentY, 20);
    Pixels rows;
    for (int x = 10; x <= 20; ++x)
        for (int row : {9, 10, 11}) rows.emplace_back(x, row);
    EXPECT_EQ(drawn([&] { call("DrawBoldLine", {10, 10, 20, 10}); }), Sorted(rows));
}

// Rows 10 to 20 with three pixels each make 33. Three different columns that span only 2 from
// first to last must be neighbours.
TEST_F(BoldPixels, SteepLineHasThreeNeighboursInEveryRow) {
    const Pixels p = drawn([&] { call("DrawBoldLine", {10, 10, 13, 20}); });
    ASSERT_EQ(p.size(), 33u);
    for (int row = 10; row <= 20; ++row) {
        std::vector<int> xs;
        for (const Pixel& q : p)
            if (q.second == row) xs.push_back(q.first);
        ASSERT_EQ(xs.size(), 3u) << "row " << row;
        EXPECT_EQ(xs[2] - xs[0], 2) << "row " << row;
    }
}

// A point has no direction and is treated as vertical, so the companions lie at columns 29 and 31
// of the same row.
TEST_F(BoldPixels, RelativeZeroLengthSetsThreePixels) {
    call("MoveTo", {30, 40});
    EXPECT_EQ(drawn([&] { call("DrawBoldLineRel", {0, 0}); }), (Pixels{{29, 40}, {30, 40}, {31, 40}}));
    EXPECT_EQ(d().state.currentX, 30);
    EXPECT_EQ(d().state.currentY, 40);
}

// At zoom 2 world 10 is pixel 5, and the companions at world 8 and 12 are pixels 4 and 6. At zoom
// 3 only the line remains, at 30 / 3 = 10.
TEST_F(BoldPixels, ZoomTwoCompanionsAreOnePixelBeside) {
    zoom(2);
    EXPECT_EQ(drawn([&] { call("DrawBoldLine", {10, 10, 10, 20}); }), Columns({4, 5, 6}, 5, 10));
    zoom(3);
    EXPECT_EQ(drawn([&] { call("DrawBoldLine", {30, 30, 30, 60}); }), Columns({10}, 10, 20));
}

// The offset (3, 10) is added to the position (10, 10), so the result must match the absolute call
// that ends at (13, 20).
TEST_F(BoldPixels, RelativeLineStartsAtTheCurrentPositionAndEndsAtItsEnd) {
    call("MoveTo", {10, 10});
    const Pixels rel = drawn([&] { call("DrawBoldLineRel", {3, 10}); });
    EXPECT_EQ(d().state.currentX, 13);
    EXPECT_EQ(d().state.currentY, 20);
    EXPECT_EQ(rel, drawn([&] { call("DrawBoldLine", {10, 10, 13, 20}); }));
}

TEST_F(BoldPixels, CompanionOutsideTheWindowIsCutWhileTheLineIsDrawn) {
    // Window minimum and origin are both (10, 0), so world and screen coincide. The companion at
    // column 9 falls outside, and its loss must not affect the other two lines.
    window(10, 0, 100, 100);
    origin(10, 0);
    EXPECT_EQ(drawn([&] { call("DrawBoldLine", {10, 10, 10, 20}); }), Columns({10, 11}, 10, 20));
    EXPECT_EQ(d().state.currentX, 10);
    EXPECT_EQ(d().state.currentY, 20);
    // Wholly outside: nothing, and the current position still moves to the end.
    EXPECT_EQ(drawn([&] { call("DrawBoldLine", {W(-50), 10, W(-40), 60}); }), Pixels{});
    // The position is the end that was asked for, in world units, not a point clipped to the
    // window.
    EXPECT_EQ(d().state.currentX, -40);
    EXPECT_EQ(d().state.currentY, 60);
}

}  // namespace
}  // namespace vegadrv::testing
