// Pixels and lines in screen space: the pixels each path sets, the bytes it
// writes, the bank changes at the step from row 511 to row 512, and that
// nothing lands outside the visible screen.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "case_names.hpp"
#include "display/adapter_registers.hpp"
#include "display/line_engine.hpp"
#include "drawing_fixture.hpp"
#include "machine/bus_op_log.hpp"
#include "view/drawing_modes.hpp"

namespace vegadrv::testing {
namespace {

// Draws lines and pixels on a simulated adapter and checks both the picture and the bus traffic
// that made it. Tables of named cases feed parameterized tests, whose shared fixture turns an Ends
// into a solid or dashed engine call. Expected pixels come from literal lists or from the same
// line drawn elsewhere and moved back, while counters and operation logs show the reads, writes
// and bank changes. The counters accumulate, so a test resets them before the call it measures.
struct Ends {
    // The fields are int so that cases can shift ends inside braces, where an int expression would
    // not narrow to int16_t. The values must still fit int16_t, because solid and dash cast them.
    int x1, row1, x2, row2;
};

// GoogleTest finds PrintTo by argument type and uses it in failure messages; without it a failing
// case would be shown as raw bytes.
void PrintTo(const Ends& e, std::ostream* os) { Fields{os}("x1", e.x1)("row1", e.row1)("x2", e.x2)("row2", e.row2); }

class LineEngineTest : public DrawingTest {
protected:
    void solid(const Ends& e) {
        DrawScreenLine(d(), static_cast<int16_t>(e.x1), static_cast<int16_t>(e.row1), static_cast<int16_t>(e.x2),
                       static_cast<int16_t>(e.row2));
    }
    void dash(const Ends& e) {
        DrawScreenDashedLine(d(), static_cast<int16_t>(e.x1), static_cast<int16_t>(e.row1),
                             static_cast<int16_t>(e.x2), static_cast<int16_t>(e.row2));
    }
};

struct SolidCase {
    const char* name;
    Ends ends;
    // Pixels are (x, row) pairs and may be listed in drawing order, since the test sorts them
    // before comparing.
    Pixels expected;
};

void PrintTo(const SolidCase& c, std::ostream* os) {
    Fields{os}("name", c.name)("ends", c.ends)("expected", c.expected);
}

class SolidLinePixels : public LineEngineTest, public ::testing::WithParamInterface<SolidCase> {};

// Every sloped line gives the same pixels with its ends in either order.
TEST_P(SolidLinePixels, BothEndOrders) {
    const SolidCase& c = GetParam();
    const Ends e = c.ends, reversed{e.x2, e.row2, e.x1, e.row1};
    EXPECT_EQ(drawn([&] { solid(e); }), Sorted(c.expected));
    // Halfway points make the order of the ends matter. From (0, 0) to (8, 3) the exact row at x 4
    // is 1.5 and row 1 is expected; from (0, 3) to (8, 0) it is 1.5 again and row 2 is expected.
    // The tie keeps the row reached coming from the left, so a walk that started at the right end
    // would have to break it the other way.
    if (e.row1 != e.row2 && e.x1 != e.x2) {
        EXPECT_EQ(drawn([&] { solid(reversed); }), Sorted(c.expected));
    }
    EXPECT_EQ(bus().checkerFaults, 0u);
    // A planar write combines with the latches that the preceding read filled, so a write without
    // its own read would mix in stale neighbouring pixels.
    EXPECT_EQ(bus().windowReads, bus().windowWrites);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SolidLinePixels,
    ::testing::Values(
        SolidCase{"XMajorTwoToOne", {0, 0, 4, 2}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}},
        SolidCase{"XMajorDown", {0, 0, 8, 3}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}, {5, 2}, {6, 2}, {7, 3}, {8, 3}}},
        SolidCase{"XMajorUp", {0, 3, 8, 0}, {{0, 3}, {1, 3}, {2, 2}, {3, 2}, {4, 2}, {5, 1}, {6, 1}, {7, 0}, {8, 0}}},
        SolidCase{"YMajor", {0, 0, 2, 4}, {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {2, 4}}},
        SolidCase{"DiagonalLeftDown", {3, 0, 0, 3}, {{3, 0}, {2, 1}, {1, 2}, {0, 3}}},
        SolidCase{"DiagonalAcrossBytes", {6, 10, 10, 14}, {{6, 10}, {7, 11}, {8, 12}, {9, 13}, {10, 14}}},
        SolidCase{"DiagonalLeftAcrossBytes", {9, 20, 6, 23}, {{9, 20}, {8, 21}, {7, 22}, {6, 23}}},
        SolidCase{"OnePixel", {5, 5, 5, 5}, {{5, 5}}},
        SolidCase{"ShortColumn", {9, 3, 9, 5}, {{9, 3}, {9, 4}, {9, 5}}}),
    ByName());

struct SpanCase {
    const char* name;
    int x1, x2;
    // The bytes in write order, with the leftmost pixel in the top bit. For x 3 to 20 the first
    // byte is 0xFF >> 3 = 0x1F, the middle one 0xFF, and the last holds pixels 16 to 20, 0xF8.
    // When both ends share a byte the two edge masks are combined: 3 to 5 gives 0x1F & 0xFC =
    // 0x1C.
    std::vector<uint8_t> bytes;
};

void PrintTo(const SpanCase& c, std::ostream* os) {
    Fields{os}("name", c.name)("x1", c.x1)("x2", c.x2)("bytes", c.bytes);
}

class SpanBytes : public LineEngineTest, public ::testing::WithParamInterface<SpanCase> {};

TEST_P(SpanBytes, OneReadAndOneWritePerByteWithEdgeMasks) {
    const SpanCase& c = GetParam();
    EXPECT_EQ(windowWritesOf([&] { solid({c.x1, 40, c.x2, 40}); }), c.bytes);
    EXPECT_EQ(bus().windowReads, c.bytes.size());
    EXPECT_EQ(bus().checkerFaults, 0u);
    Pixels row;
    // The bytes alone do not show where they landed, so the lit pixels are checked too, both ends
    // included.
    for (int x = c.x1; x <= c.x2; ++x) row.emplace_back(x, 40);
    EXPECT_EQ(lit(), row);
}

INSTANTIATE_TEST_SUITE_P(Cases, SpanBytes,
                         ::testing::Values(SpanCase{"ThreeTo20", 3, 20, {0x1F, 0xFF, 0xF8}},
                                           SpanCase{"ThreeTo5", 3, 5, {0x1C}},
                                           SpanCase{"ZeroTo7", 0, 7, {0xFF}},
                                           SpanCase{"ZeroTo8", 0, 8, {0xFF, 0x80}},
                                           SpanCase{"SevenTo8", 7, 8, {0x01, 0x80}},
                                           SpanCase{"WholeRow", 0, 1023, std::vector<uint8_t>(128, 0xFF)}),
                         ByName());

struct DashCase {
    const char* name;
    Ends ends;
    Pixels expected;
};

void PrintTo(const DashCase& c, std::ostream* os) {
    Fields{os}("name", c.name)("ends", c.ends)("expected", c.expected);
}

class DashedLinePixels : public LineEngineTest, public ::testing::WithParamInterface<DashCase> {};

// The pattern is two pixels on and two off, counted from the smaller end: step k is lit when k % 4
// is 0 or 1. Clipping must not restart it. From x -2 to 9, steps 0 and 1 fall off the screen,
// steps 2 and 3 are the gap at x 0 and 1, and the first visible pixels are steps 4 and 5, at x 2
// and 3.
TEST_P(DashedLinePixels, PatternRunsFromTheSmallerEnd) {
    const DashCase& c = GetParam();
    const Ends e = c.ends, reversed{e.x2, e.row2, e.x1, e.row1};
    EXPECT_EQ(drawn([&] { dash(e); }), Sorted(c.expected));
    EXPECT_EQ(drawn([&] { dash(reversed); }), Sorted(c.expected));
    EXPECT_EQ(bus().checkerFaults, 0u);
    EXPECT_EQ(bus().windowReads, bus().windowWrites);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DashedLinePixels,
    ::testing::Values(DashCase{"Row", {0, 0, 9, 0}, {{0, 0}, {1, 0}, {4, 0}, {5, 0}, {8, 0}, {9, 0}}},
                      DashCase{"Column", {0, 0, 0, 5}, {{0, 0}, {0, 1}, {0, 4}, {0, 5}}},
                      DashCase{"Diagonal", {0, 0, 6, 6}, {{0, 0}, {1, 1}, {4, 4}, {5, 5}}},
                      DashCase{"OnePixel", {7, 7, 7, 7}, {{7, 7}}},
                      DashCase{"OffTheLeftEdge", {-2, 0, 9, 0}, {{2, 0}, {3, 0}, {6, 0}, {7, 0}}}),
    ByName());

TEST_F(LineEngineTest, DashedLineVisitsTheSkippedPixelsToo) {
    const std::vector<uint8_t> writes = windowWritesOf([&] { dash({0, 0, 5, 0}); });
    // One write per pixel, even for neighbours in the same byte. The gap at x 2 and 3 is written
    // as 0x00 after its read, so dashed and solid walks keep the same bus rhythm.
    EXPECT_EQ(writes, (std::vector<uint8_t>{0x80, 0x40, 0x00, 0x00, 0x08, 0x04}));
    EXPECT_EQ(bus().windowReads, 6u);
}

// A line drawn across the step from row 511 to row 512 sets the pixels of the
// same line drawn higher up, moved down: any bank slip would put pixels 512
// rows off.
struct CrossingCase {
    const char* name;
    Ends ends;  // crosses 511/512
    bool dashed;
};

void PrintTo(const CrossingCase& c, std::ostream* os) {
    Fields{os}("name", c.name)("ends", c.ends)("dashed", c.dashed);
}

class BankCrossing : public LineEngineTest, public ::testing::WithParamInterface<CrossingCase> {};

TEST_P(BankCrossing, SamePixelsAsAboveAndAtMostTwoBankWrites) {
    const CrossingCase& c = GetParam();
    const auto draw = [&](const Ends& e) {
        if (c.dashed) dash(e);
        else solid(e);
    };
    // Large enough to lift every case clear of the boundary: the lowest row used, 530, becomes
    // 230, and the highest, 490, becomes 190, still on the screen.
    constexpr int kShift = 300;
    const Pixels high = drawn([&] { draw({c.ends.x1, c.ends.row1 - kShift, c.ends.x2, c.ends.row2 - kShift}); });
    // Drops the traffic of the reference line, so that the bank count below belongs to the
    // crossing line alone.
    adapter().resetCounters();
    const Pixels crossing = drawn([&] { draw(c.ends); });
    Pixels moved;
    for (const Pixel& p : high) moved.emplace_back(p.first, p.second + kShift);
    // No sorting is needed here: adding the same number to every row leaves the order of the
    // pixels unchanged.
    EXPECT_EQ(crossing, moved);
    // One write may select the bank of the first pixel and one more the other bank at the
    // crossing. A walk that programmed the bank for each row would exceed this.
    EXPECT_LE(bankWrites(), 2u);
    EXPECT_EQ(bus().checkerFaults, 0u);
    EXPECT_EQ(bus().windowReads, bus().windowWrites);
}

INSTANTIATE_TEST_SUITE_P(Cases, BankCrossing,
                         ::testing::Values(CrossingCase{"Column", {40, 500, 40, 520}, false},
                                           CrossingCase{"XMajor", {10, 505, 90, 518}, false},
                                           CrossingCase{"XMajorUp", {10, 518, 90, 505}, false},
                                           CrossingCase{"YMajor", {30, 490, 37, 530}, false},
                                           CrossingCase{"Diagonal", {100, 508, 90, 518}, false},
                                           CrossingCase{"DiagonalRight", {100, 508, 110, 518}, false},
                                           CrossingCase{"DashedXMajor", {10, 505, 90, 518}, true},
                                           CrossingCase{"DashedYMajor", {30, 490, 37, 530}, true},
                                           CrossingCase{"DashedColumn", {40, 500, 40, 520}, true}),
                         ByName());

TEST_F(LineEngineTest, ColumnFrom500To520Sets12PixelsInBank0And9InBank1) {
    machine::BusOpLog trace;
    adapter().trace = &trace;
    solid({40, 500, 40, 520});
    // Detached as soon as the line is drawn, so that the log holds only that line and the adapter
    // does not keep a pointer to a local variable.
    adapter().trace = nullptr;
    // Two entries are enough because a row takes 128 bytes and a bank 65536, so the 768 visible
    // rows end within bank 1.
    int inBank[2] = {0, 0};
    for (const auto& op : trace)
        if (op.kind == machine::BusOpKind::WindowWrite) ++inBank[op.bank];
    EXPECT_EQ(inBank[0], 12);
    EXPECT_EQ(inBank[1], 9);
}

TEST_F(LineEngineTest, DiagonalSwitchesBankBetweenRows511And512) {
    machine::BusOpLog trace;
    adapter().trace = &trace;
    solid({0, 510, 3, 513});
    adapter().trace = nullptr;
    std::vector<std::pair<uint16_t, uint8_t>> writes;
    for (const auto& op : trace)
        if (op.kind == machine::BusOpKind::WindowWrite) writes.emplace_back(op.address, op.bank);
    // The address is row * 128 within the bank, and x 0 to 3 all share the first byte of the row.
    // Row 510 gives 0xFF00 and row 511 gives 0xFF80; row 512 would give 0x10000, which is address
    // 0 in bank 1. A late switch would show here as address 0x0000 with bank 0.
    EXPECT_EQ(writes, (std::vector<std::pair<uint16_t, uint8_t>>{{0xFF00, 0}, {0xFF80, 0}, {0x0000, 1}, {0x0080, 1}}));
}

TEST_F(LineEngineTest, DrawingRegistersAreProgrammedOncePerLine) {
    // One line for each shape: row, column, mostly horizontal, mostly vertical and exact diagonal.
    // The count must stay at two whatever the length, so register set-up may not move into a pixel
    // loop.
    for (const Ends& e : {Ends{0, 0, 1000, 0}, Ends{3, 0, 3, 700}, Ends{0, 0, 1000, 700}, Ends{0, 0, 300, 700},
                          Ends{0, 0, 700, 700}}) {
        adapter().resetCounters();
        solid(e);
        EXPECT_EQ(bus().sequencerAccesses[reg::kMapMask], 2u);
        EXPECT_EQ(bus().graphicsAccesses[reg::kFunctionSelect], 2u);
        adapter().resetCounters();
        dash(e);
        EXPECT_EQ(bus().sequencerAccesses[reg::kMapMask], 2u);
        EXPECT_EQ(bus().graphicsAccesses[reg::kFunctionSelect], 2u);
    }
}

// With bank 0 selected, lines within bank 0: the sloped solid walks and every
// dashed line (row, column and diagonal too: dashed lines have no fast paths)
// program the bank once, at their first pixel; spans, columns and diagonals
// use the bank already selected.
TEST_F(LineEngineTest, SlopedLinesReprogramTheBankAtTheirFirstPixelOnly) {
    const struct {
        Ends ends;
        uint64_t solidWrites, dashedWrites;
    } cases[] = {{{0, 0, 100, 40}, 1, 1}, {{0, 0, 40, 100}, 1, 1}, {{0, 0, 100, 0}, 0, 1},
                 {{5, 0, 5, 100}, 0, 1},  {{0, 0, 50, 50}, 0, 1},  {{60, 10, 10, 60}, 0, 1}};
    for (const auto& c : cases) {
        // Row 300 lies in bank 0, so this plot leaves bank 0 selected. The solid line then stays
        // within rows 0 to 100, and the dashed line after it starts from the same bank.
        PlotPixel(d(), 0, 300);
        adapter().resetCounters();
        solid(c.ends);
        EXPECT_EQ(bankWrites(), c.solidWrites) << c.ends.x2 << "," << c.ends.row2;
        adapter().resetCounters();
        dash(c.ends);
        EXPECT_EQ(bankWrites(), c.dashedWrites) << c.ends.x2 << "," << c.ends.row2;
    }
}

TEST_F(LineEngineTest, XorTwiceRestoresTheScreen) {
    // A picture under the lines, so that every kind of byte is met.
    for (int row = 0; row < 768; row += 3)
        for (int x = row % 7; x < 1024; x += 5) adapter().setPixel(x, row, static_cast<uint8_t>((x + row) & 15));
    const std::vector<uint8_t> picture = screen();
    SetXorMode(d());
    SetColor(d(), 9);
    // The lines cover the row, the column, both slopes, the diagonal and the single pixel; several
    // cross from bank 0 to bank 1, so restoring is checked in both.
    const Ends lines[] = {{3, 500, 900, 500}, {3, 500, 3, 600}, {0, 0, 1023, 767}, {5, 700, 20, 10},
                          {100, 400, 300, 600}, {7, 7, 7, 7}};
    for (const Ends& e : lines) {
        solid(e);
        // Without this check a line that drew nothing would pass, since the screen would also
        // match the picture after two calls. XOR with colour 9 changes any pixel it meets: 5
        // becomes 12, and the second pass turns 12 back into 5.
        EXPECT_NE(screen(), picture);
        solid(e);
        EXPECT_EQ(screen(), picture);
        dash(e);
        dash(e);
        EXPECT_EQ(screen(), picture);
    }
    PlotPixel(d(), 9, 9);
    PlotPixel(d(), 9, 9);
    EXPECT_EQ(screen(), picture);
    EXPECT_EQ(bus().checkerFaults, 0u);
}

TEST_F(LineEngineTest, PixelRunWritesWithThePreparedRegisters) {
    // WritePixel relies on the registers set here, so the preparation must come before the run and
    // no other drawing may come between them. Six pixels then cost the register accesses of one
    // set-up, and one bank write because they share row 600.
    PreparePixelWrites(d());
    for (int x = 0; x < 16; x += 3) WritePixel(d(), static_cast<int16_t>(x), 600);
    EXPECT_EQ(lit(), (Pixels{{0, 600}, {3, 600}, {6, 600}, {9, 600}, {12, 600}, {15, 600}}));
    EXPECT_EQ(bus().sequencerAccesses[reg::kMapMask], 2u);
    EXPECT_EQ(bankWrites(), 1u);
}

// Whatever the ends, only the part of a line on the screen is drawn: the
// pixels of the same line moved onto the screen, moved back and cut.
struct OffScreenCase {
    const char* name;
    Ends ends;
    // The row shift -100, for example, takes row 800 to row 700. The test subtracts the shift
    // again before it cuts the pixels to the screen.
    int dx, drow;  // a shift that brings the whole line onto the screen
    bool dashed;
};

void PrintTo(const OffScreenCase& c, std::ostream* os) {
    Fields{os}("name", c.name)("ends", c.ends)("dx", c.dx)("drow", c.drow)("dashed", c.dashed);
}

class OffScreenLine : public LineEngineTest, public ::testing::WithParamInterface<OffScreenCase> {};

TEST_P(OffScreenLine, DrawsOnlyItsVisiblePixels) {
    const OffScreenCase& c = GetParam();
    const auto draw = [&](const Ends& e) {
        if (c.dashed) dash(e);
        else solid(e);
    };
    // The shifted line serves as the reference for slope rounding and dash phase. An engine that
    // clipped by moving the start to the screen edge and beginning afresh there would differ from
    // it: the dashed line from x -101 reaches x 0 at step 101, and 101 % 4 = 1 is a lit step.
    const Pixels shifted = drawn([&] { draw({c.ends.x1 + c.dx, c.ends.row1 + c.drow, c.ends.x2 + c.dx,
                                              c.ends.row2 + c.drow}); });
    Pixels expected;
    for (const Pixel& p : shifted)
        if (OnScreen(p.first - c.dx, p.second - c.drow)) expected.emplace_back(p.first - c.dx, p.second - c.drow);
    // Taken after the reference line and before the clipped one, so that a difference can come
    // only from the clipped line.
    const std::vector<uint8_t> hidden = offScreen();
    adapter().resetCounters();
    const Pixels visible = drawn([&] { draw(c.ends); });
    EXPECT_EQ(visible, Sorted(expected));
    EXPECT_EQ(offScreen(), hidden);
    EXPECT_EQ(bus().checkerFaults, 0u);
    EXPECT_EQ(bus().windowReads, bus().windowWrites);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OffScreenLine,
    ::testing::Values(OffScreenCase{"RowBothSides", {-40, 700, 1100, 700}, 0, 0, false},
                      OffScreenCase{"RowBelowScreen", {0, 800, 50, 800}, 0, -100, false},
                      OffScreenCase{"RowReversed", {1030, 5, 1010, 5}, -100, 0, false},
                      OffScreenCase{"ColumnBothEnds", {500, -30, 500, 900}, 0, 0, false},
                      OffScreenCase{"ColumnRightOfScreen", {1024, 0, 1024, 99}, -1, 0, false},
                      OffScreenCase{"XMajorIntoBottom", {100, 700, 400, 800}, 0, -200, false},
                      OffScreenCase{"XMajorFromLeft", {-100, 0, 200, 60}, 100, 0, false},
                      OffScreenCase{"YMajorFromTop", {50, -60, 80, 100}, 0, 60, false},
                      OffScreenCase{"YMajorRightToLeftOut", {10, 600, -20, 767}, 20, 0, false},
                      OffScreenCase{"DiagonalOffBottomRight", {1000, 740, 1040, 780}, -100, -100, false},
                      OffScreenCase{"DashedFromLeft", {-101, 5, 200, 30}, 101, 0, true},
                      OffScreenCase{"DashedIntoBottom", {60, 700, 75, 780}, 0, -100, true}),
    ByName());

TEST_F(LineEngineTest, FarOffScreenLinesWriteNothing) {
    const std::vector<uint8_t> hidden = offScreen();
    // Each line lies wholly beyond one edge, some by a single pixel, as at row 768 or x 1024, and
    // others span the full 16-bit range. Both walks must reject them without a single write.
    const Ends lines[] = {{-32768, -32768, 32767, -1}, {0, 768, 1023, 30000}, {2000, 0, 2000, 767},
                          {0, -5, 1023, -5},          {-32768, 900, 32767, 900}, {1024, 0, 32767, 32767}};
    for (const Ends& e : lines) {
        solid(e);
        dash(e);
    }
    // One pixel past each edge. Unchecked, x 1024 on row 0 would give byte 128, which is the first
    // byte of row 1, so the pixel would show up on the visible screen.
    PlotPixel(d(), 1024, 0);
    PlotPixel(d(), -1, 0);
    PlotPixel(d(), 0, 768);
    PlotPixel(d(), 0, -1);
    EXPECT_EQ(bus().windowWrites, 0u);
    EXPECT_EQ(offScreen(), hidden);
    EXPECT_EQ(lit(), Pixels{});
}

TEST_F(LineEngineTest, ALineAcrossTheWholeSignedRangeDrawsItsScreenPart) {
    // From far up-left to far down-right through the screen's corner (0, 0).
    const Pixels p = drawn([&] { solid({-32768, -32768, 32767, 32767}); });
    Pixels diagonal;
    for (int k = 0; k <= 767; ++k) diagonal.emplace_back(k, k);
    EXPECT_EQ(p, diagonal);
}

}  // namespace
}  // namespace vegadrv::testing
