// Erased, filled and inverted rectangles: clipping and mapping in world
// coordinates, the bytes of each row, the bank step, and the pixel values
// each core gives.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "case_names.hpp"
#include "primitives/rects.hpp"
#include "drawing_fixture.hpp"
#include "machine/bus_op_log.hpp"

namespace vegadrv::testing {
namespace {

// Both ends are inclusive, and an end below its start gives an empty list. Columns form the outer
// loop, so pixels come out in (x, row) order; the bank test compares lit() with a Box without
// Sorted and relies on that.
Pixels Box(int left, int top, int right, int bottom) {
    Pixels p;
    for (int x = left; x <= right; ++x)
        for (int row = top; row <= bottom; ++row) p.emplace_back(x, row);
    return p;
}

class RectTest : public DrawingTest {
protected:
    explicit RectTest(uint16_t zoomLimit = 1) : DrawingTest(zoomLimit) {}
    void rect(const char* entry, int x1, int y1, int x2, int y2) {
        call(entry, {W(x1), W(y1), W(x2), W(y2)});
    }
    // Sets pixels through the adapter rather than a driver entry, so a background doesn't depend
    // on the drawing code under test.
    void paint(const Pixels& area, uint8_t value) {
        for (const Pixel& p : area) adapter().setPixel(p.first, p.second, value);
    }
    // Gives the bytes written to the video window in the order they were written, so a caller can
    // check row order as well as masks.
    std::vector<uint8_t> writesOf(const char* entry, int x1, int y1, int x2, int y2) {
        return windowWritesOf([&] { rect(entry, x1, y1, x2, y2); });
    }
};

// What each entry covers, in a window of (100, 50) to (300, 200) shown from
// screen (10, 20).
struct CoverCase {
    // The corners are world coordinates, while expected holds screen pixels: screen = world -
    // window corner + origin. World (150, 60) gives 150 - 100 + 10 = 60 and 60 - 50 + 20 = 30.
    const char* name;
    int x1, y1, x2, y2;
    Pixels expected;
};

void PrintTo(const CoverCase& c, std::ostream* os) {
    Fields{os}("name", c.name)("x1", c.x1)("y1", c.y1)("x2", c.x2)("y2", c.y2)("expected", c.expected);
}

class RectCover : public RectTest, public ::testing::WithParamInterface<CoverCase> {};

TEST_P(RectCover, EveryEntryCoversTheSamePixels) {
    const CoverCase& c = GetParam();
    window(100, 50, 300, 200);
    origin(10, 20);
    // Sets a current position that no case uses as a corner; the checks at the end prove that
    // rectangles leave it alone.
    call("MoveTo", {W(-7), W(9)});
    for (const char* entry : {"FillRect", "InvertRect"}) {
        EXPECT_EQ(drawn([&] { rect(entry, c.x1, c.y1, c.x2, c.y2); }), Sorted(c.expected)) << entry;
    }
    // Erasing shows on a painted screen.
    paint(Box(0, 0, 400, 300), 6);
    // Makes the painted screen the baseline, so lit() reports the pixels that erasing changed. On
    // a black screen an erase would change nothing to see.
    snapshot();
    rect("EraseRect", c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(lit(), Sorted(c.expected)) << "EraseRect";
    EXPECT_EQ(d().state.currentX, -7);
    EXPECT_EQ(d().state.currentY, 9);
    EXPECT_EQ(bus().checkerFaults, 0u);
    // Equal counts mean that each written byte cost one read. The read fills the adapter's
    // latches, from which the pixels outside the mask are kept.
    EXPECT_EQ(bus().windowReads, bus().windowWrites);
}

// Corners out of order draw nothing; they are not swapped. The window's edges belong to it: X 0 to
// 100 keeps column 100, shown at 10, while X 0 to 99 keeps none. LargerThanWindow is cut to
// 100..300 by 50..200, which lands on 10..210 by 20..170.
INSTANTIATE_TEST_SUITE_P(
    Cases, RectCover,
    ::testing::Values(CoverCase{"OnePixel", 150, 60, 150, 60, {{60, 30}}},
                      CoverCase{"XOutOfOrder", 151, 60, 150, 70, {}},
                      CoverCase{"YOutOfOrder", 150, 61, 160, 60, {}},
                      CoverCase{"LeftEdgeColumn", 0, 60, 100, 62, Box(10, 30, 10, 32)},
                      CoverCase{"LeftOfWindow", 0, 60, 99, 62, {}},
                      CoverCase{"BelowWindow", 120, 201, 130, 300, {}},
                      CoverCase{"LargerThanWindow", -1000, -1000, 1000, 1000, Box(10, 20, 210, 170)},
                      CoverCase{"SameByte", 99, 60, 103, 61, Box(10, 30, 13, 31)},
                      CoverCase{"AcrossBytes", 103, 55, 135, 57, Box(13, 25, 45, 27)}),
    ByName());

struct RowBytesCase {
    const char* name;
    int left, right;  // screen columns, zoom 1 and origin 0
    // The mask bytes of one row, with the leftmost pixel in bit 7. Columns 3 to 20 take bits 4 to
    // 0 of byte 0 (0x1F), all of byte 1 (0xFF) and bits 7 to 3 of byte 2 (0xF8).
    std::vector<uint8_t> row;
};

void PrintTo(const RowBytesCase& c, std::ostream* os) {
    Fields{os}("name", c.name)("left", c.left)("right", c.right)("row", c.row);
}

class RowBytes : public RectTest, public ::testing::WithParamInterface<RowBytesCase> {};

// Two rows are drawn so that the step from one row to the next is checked too. Fill and invert
// write the mask itself, as OR and XOR act where a bit is 1. Erase writes the complement, as AND
// clears where a bit is 0 and keeps the neighbours where it is 1.
TEST_P(RowBytes, OneReadAndOneWritePerByte) {
    const RowBytesCase& c = GetParam();
    std::vector<uint8_t> twoRows = c.row;
    twoRows.insert(twoRows.end(), c.row.begin(), c.row.end());
    EXPECT_EQ(writesOf("FillRect", c.left, 10, c.right, 11), twoRows);
    EXPECT_EQ(writesOf("InvertRect", c.left, 10, c.right, 11), twoRows);
    std::vector<uint8_t> complement;
    for (uint8_t b : twoRows) complement.push_back(static_cast<uint8_t>(~b));
    EXPECT_EQ(writesOf("EraseRect", c.left, 10, c.right, 11), complement);
    EXPECT_EQ(bus().windowReads, bus().windowWrites);
    EXPECT_EQ(bus().checkerFaults, 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, RowBytes,
                         ::testing::Values(RowBytesCase{"SameByte9To13", 9, 13, {0x7C}},
                                           RowBytesCase{"ByteBoundaries8To23", 8, 23, {0xFF, 0xFF}},
                                           RowBytesCase{"LeftBoundary8To20", 8, 20, {0xFF, 0xF8}},
                                           RowBytesCase{"PartialBoth3To20", 3, 20, {0x1F, 0xFF, 0xF8}},
                                           RowBytesCase{"RightOnLastPixel5To15", 5, 15, {0x07, 0xFF}},
                                           RowBytesCase{"TwoPixelsAcross7To8", 7, 8, {0x01, 0x80}},
                                           RowBytesCase{"WholeRow", 0, 1023, std::vector<uint8_t>(128, 0xFF)}),
                         ByName());

// The bit is 7 - 13 % 8 = 2, so the mask is 0x04, written once for each of the rows 0 to 2. Erase
// writes its complement, 0xFB, just as for wider rectangles.
TEST_F(RectTest, EraseAndInvertWriteAOneColumnWithThePixelMask) {
    // A one-column erase and fill on bit 2 of byte 1 (X 13).
    EXPECT_EQ(writesOf("InvertRect", 13, 0, 13, 2), (std::vector<uint8_t>{0x04, 0x04, 0x04}));
    EXPECT_EQ(writesOf("EraseRect", 13, 0, 13, 2), (std::vector<uint8_t>{0xFB, 0xFB, 0xFB}));
    EXPECT_EQ(writesOf("FillRect", 13, 0, 13, 2), (std::vector<uint8_t>{0x04, 0x04, 0x04}));
}

// Rows 500 to 520 lie in both banks: each row drawn once, the bank register
// written at most twice.
struct BankCase {
    const char* name;
    const char* entry;
    int left, right;
};

void PrintTo(const BankCase& c, std::ostream* os) {
    Fields{os}("name", c.name)("entry", c.entry)("left", c.left)("right", c.right);
}

class RectBankStep : public RectTest, public ::testing::WithParamInterface<BankCase> {};

// A row takes 128 bytes, so a 64 KB bank holds 512 rows: rows 500 to 511 are the last 12 of bank
// 0, and 512 to 520 the first 9 of bank 1. Two bank writes suffice, one to select the first bank
// and one at the step.
TEST_P(RectBankStep, EveryRowOnceAcross511And512) {
    const BankCase& c = GetParam();
    paint(Box(0, 490, 100, 530), 5);
    snapshot();
    // Must follow the painting, so that the counts below cover the rectangle alone.
    adapter().resetCounters();
    machine::BusOpLog trace;
    adapter().trace = &trace;
    rect(c.entry, c.left, 500, c.right, 520);
    // The adapter holds a pointer to the local log, so it is detached before the log goes out of
    // scope.
    adapter().trace = nullptr;
    EXPECT_EQ(lit(), Box(c.left, 500, c.right, 520));
    EXPECT_LE(bankWrites(), 2u);
    // The division rounds down, so the product matches only when the writes share out evenly over
    // the 21 rows. Columns 3 to 60 touch bytes 0 to 7: 8 per row, 168 in all, 96 of them in bank
    // 0.
    const uint64_t perRow = bus().windowWrites / 21;
    EXPECT_EQ(bus().windowWrites, perRow * 21);
    size_t inBank0 = 0;
    for (const auto& op : trace)
        if (op.kind == machine::BusOpKind::WindowWrite && op.bank == 0) ++inBank0;
    EXPECT_EQ(inBank0, perRow * 12);
}

INSTANTIATE_TEST_SUITE_P(Cases, RectBankStep,
                         ::testing::Values(BankCase{"Erase", "EraseRect", 3, 60}, BankCase{"Invert", "InvertRect", 3, 60},
                                           BankCase{"Fill", "FillRect", 3, 60},
                                           BankCase{"EraseWide", "EraseRect", 3, 100},
                                           BankCase{"FillWide", "FillRect", 3, 100},
                                           BankCase{"EraseColumn", "EraseRect", 17, 17},
                                           BankCase{"InvertColumn", "InvertRect", 17, 17},
                                           BankCase{"FillColumn", "FillRect", 17, 17}),
                         ByName());

// Pixel values each core gives, for a wide rectangle and a one-pixel-wide one.
struct ValueCase {
    const char* name;
    const char* entry;
    const char* mode;  // "SetNormalMode" or "SetXorMode"
    uint8_t color;
    uint8_t before, after;
};

void PrintTo(const ValueCase& c, std::ostream* os) {
    Fields{os}("name", c.name)("entry", c.entry)("mode", c.mode)("color", c.color)("before", c.before)(
        "after", c.after);
}

// Invert gives 15 - value and erase gives 0, whatever the colour and mode. Fill follows the mode:
// XOR with plane 1 turns 3 into 2, and OR with plane 8 turns 3 into 11.
class RectValues : public RectTest, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(RectValues, WideAndOneColumnAlike) {
    const ValueCase& c = GetParam();
    call(c.mode);
    call("SetColor", {c.color});
    paint(Box(0, 0, 40, 10), c.before);
    rect(c.entry, 2, 1, 30, 4);
    rect(c.entry, 35, 1, 35, 4);
    for (const Pixel& p : Box(2, 1, 30, 4)) ASSERT_EQ(adapter().pixel(p.first, p.second), c.after) << p.first;
    for (const Pixel& p : Box(35, 1, 35, 4)) ASSERT_EQ(adapter().pixel(p.first, p.second), c.after);
    // These neighbours are the likeliest to be hit by a wrong mask or row count: column 1 shares a
    // byte with column 2, column 31 shares one with column 30, and row 5 follows the last row.
    EXPECT_EQ(adapter().pixel(1, 1), c.before);
    EXPECT_EQ(adapter().pixel(31, 1), c.before);
    EXPECT_EQ(adapter().pixel(2, 5), c.before);
    EXPECT_EQ(bus().checkerFaults, 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, RectValues,
                         ::testing::Values(ValueCase{"InvertFive", "InvertRect", "SetNormalMode", 3, 5, 10},
                                           ValueCase{"InvertInXorMode", "InvertRect", "SetXorMode", 1, 5, 10},
                                           ValueCase{"EraseOr", "EraseRect", "SetNormalMode", 7, 13, 0},
                                           ValueCase{"EraseXor", "EraseRect", "SetXorMode", 15, 13, 0},
                                           ValueCase{"FillXorPlane1", "FillRect", "SetXorMode", 1, 3, 2},
                                           ValueCase{"FillOrPlane8", "FillRect", "SetNormalMode", 7, 3, 11}),
                         ByName());

// The register writes of a rectangle across both banks, bank register aside:
// each core's set-up once, in its order, never per row or byte.
TEST_F(RectTest, EachCoreProgramsItsRegistersOnceInOrder) {
    call("SetXorMode");
    call("SetColor", {2});
    // Fill enables only the planes of the current colour, so its expected map mask is taken from
    // the driver state. Erase and invert enable all four with 0x0F.
    const uint8_t planes = d().state.planeMask;
    using Write = std::pair<char, std::pair<int, int>>;  // 'S' sequencer or 'G' graphics, index, value
    const struct {
        const char* entry;
        std::vector<Write> writes;
    } cases[] = {
        {"EraseRect", {{'G', {0x05, 0x00}}, {'G', {0x03, 0x08}}, {'S', {0x02, 0x0F}}, {'G', {0x05, 0x00}}, {'G', {0x03, 0x10}}}},
        {"InvertRect", {{'G', {0x03, 0x18}}, {'S', {0x02, 0x0F}}, {'G', {0x05, 0x00}}, {'G', {0x03, 0x10}}}},
        {"FillRect", {{'S', {0x02, planes}}, {'G', {0x03, 0x18}}}},
    };
    for (const auto& c : cases) {
        // The first pair spans several bytes and the second is one column wide; both must program
        // the same registers in the same order.
        for (const auto& [left, right] : {std::pair<int, int>{3, 60}, {17, 17}}) {
            machine::BusOpLog trace;
            adapter().trace = &trace;
            rect(c.entry, left, 500, right, 520);
            adapter().trace = nullptr;
            std::vector<Write> writes;
            // A data port write goes to the register last named at its index port, so the index is
            // tracked to label each value. A core that relied on an index set before the trace
            // would be logged under index 0, which no expected list holds.
            uint8_t seqIndex = 0, gcIndex = 0;
            for (const auto& op : trace) {
                if (op.kind != machine::BusOpKind::PortWrite) continue;
                if (op.address == 0x3C4) seqIndex = op.value;
                else if (op.address == 0x3CE) gcIndex = op.value;
                else if (op.address == 0x3C5 && seqIndex != 0xF6) writes.push_back({'S', {seqIndex, op.value}});
                else if (op.address == 0x3CF) writes.push_back({'G', {gcIndex, op.value}});
            }
            EXPECT_EQ(writes, c.writes) << c.entry << " " << left << ".." << right;
        }
    }
}

// In graphics register 3, 0x08 selects AND, 0x10 OR and 0x18 XOR. Erase and invert end with OR
// even though XOR mode is set, so a later fill has to program its own function, as the last checks
// show.
TEST_F(RectTest, RegistersComeBackToTheirDefaultsAfterEraseAndInvert) {
    call("SetXorMode");
    call("SetColor", {2});
    for (const char* entry : {"EraseRect", "InvertRect"}) {
        rect(entry, 0, 0, 50, 50);
        EXPECT_EQ(adapter().graphics(0x05), 0x00) << entry;
        EXPECT_EQ(adapter().graphics(0x03), 0x10) << entry;
    }
    rect("FillRect", 0, 0, 50, 50);
    EXPECT_EQ(adapter().graphics(0x03), 0x18);
    EXPECT_EQ(adapter().sequencer(0x02) & 0x0F, 0x02);
}

TEST_F(RectTest, InvertTwiceRestores) {
    for (int row = 0; row < 768; row += 2)
        for (int x = row % 5; x < 1024; x += 3) adapter().setPixel(x, row, static_cast<uint8_t>((x ^ row) & 15));
    const std::vector<uint8_t> picture = screen();
    // The rectangles cover the whole screen, one column across the bank boundary, a small area
    // with partial bytes at both sides, and a large one that starts on the last bit of a byte.
    for (const auto& r : {std::vector<int>{0, 0, 1023, 767}, {13, 500, 13, 520}, {3, 3, 9, 9}, {511, 100, 700, 767}}) {
        rect("InvertRect", r[0], r[1], r[2], r[3]);
        // Without this check, an invert that did nothing would pass as well.
        EXPECT_NE(screen(), picture);
        rect("InvertRect", r[0], r[1], r[2], r[3]);
        EXPECT_EQ(screen(), picture);
    }
}

class ZoomedRectTest : public RectTest {
protected:
    // The zoom limit is fixed when the fixture is built, so the tests that call zoom(4) need this
    // class.
    ZoomedRectTest() : RectTest(4) {}
};

// Offsets from the window corner are divided by 4 and rounded down: 103 - 100 = 3 stays on pixel
// 0, while 104 - 100 = 4 reaches pixel 1.
TEST_F(ZoomedRectTest, ZoomFourCoversOnePixelPerFourUnits) {
    window(100, 100, 900, 900);
    zoom(4);
    EXPECT_EQ(drawn([&] { rect("FillRect", 100, 100, 103, 103); }), (Pixels{{0, 0}}));
    EXPECT_EQ(drawn([&] { rect("FillRect", 100, 100, 104, 103); }), (Pixels{{0, 0}, {1, 0}}));
    EXPECT_EQ(drawn([&] { rect("InvertRect", 100, 100, 103, 104); }), (Pixels{{0, 0}, {0, 1}}));
}

// Screen-space cores cut what lies off the screen: off-screen video memory
// keeps its content whatever the view puts where.
TEST_F(RectTest, OffScreenPartsAreCutAway) {
    // The 768 visible rows of 128 bytes end at offset 0x8000 of bank 1. The filler mixes ones and
    // zeros, so stray erases, fills and inversions can all show. The counter is wider than 16 bits
    // because a 16-bit one would wrap and never pass 0xFFFF.
    for (int plane = 0; plane < 4; ++plane)
        for (uint32_t offset = 0x8000; offset <= 0xFFFF; offset += 7)
            adapter().setPlaneByte(plane, 1, static_cast<uint16_t>(offset), 0x5A);
    const std::vector<uint8_t> hidden = offScreen();

    window(0, 0, 3000, 3000);
    origin(1000, 700);
    // World 0 lands on (1000, 700), so only 24 columns and 68 rows are left. World X 30 would be
    // column 1030; uncut, its byte 128 would fall in the next row, at column 6.
    EXPECT_EQ(drawn([&] { rect("FillRect", 0, 0, 3000, 3000); }), Box(1000, 700, 1023, 767));
    EXPECT_EQ(drawn([&] { rect("InvertRect", 20, 0, 20, 3000); }), Box(1020, 700, 1020, 767));
    EXPECT_EQ(drawn([&] { rect("FillRect", 30, 0, 30, 3000); }), Pixels{});
    EXPECT_EQ(drawn([&] { rect("EraseRect", 30, 0, 40, 3000); }), Pixels{});
    origin(-500, -600);
    // The negative origin cuts the left and top: the far corner lands on 600 - 500 = 100 and 700 -
    // 600 = 100.
    EXPECT_EQ(drawn([&] { rect("InvertRect", 0, 0, 600, 700); }), Box(0, 0, 100, 100));
    paint(Box(0, 0, 1023, 767), 9);
    rect("EraseRect", 0, 0, 3000, 3000);
    EXPECT_EQ(adapter().pixel(0, 0), 0);
    EXPECT_EQ(adapter().pixel(1023, 767), 0);
    // The first column past the right edge: nothing of the rectangle is left to draw.
    origin(1024, 0);
    EXPECT_EQ(drawn([&] { rect("InvertRect", 0, 0, 3000, 3000); }), Pixels{});
    EXPECT_EQ(offScreen(), hidden);
    EXPECT_EQ(bus().checkerFaults, 0u);
}

}  // namespace
}  // namespace vegadrv::testing
