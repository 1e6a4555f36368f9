// Region save and restore: the bytes a region covers, the pixels back exactly
// after drawing over them whatever the colour and mode, the way across the
// bank boundary, the size of the store, the regions that are refused, and the
// bus cost of each copy.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "case_names.hpp"
#include "display/off_screen_areas.hpp"
#include "drawing_fixture.hpp"

namespace vegadrv::testing {
namespace {

class RegionTest : public DrawingTest {
protected:
    void SetUp() override {
        DrawingTest::SetUp();
        // Every value in every plane, different from pixel to pixel.
        for (int row = 0; row < 768; ++row)
            for (int x = 0; x < 1024; ++x) adapter().setPixel(x, row, static_cast<uint8_t>((x * 5 + row * 3 + (x >> 4)) & 15));
        snapshot();
    }
    void save(int left, int top, int right, int bottom) {
        call("SaveRegion", {W(left), W(top), W(right), W(bottom)});
    }
    // Draws over the whole screen in XOR and then OR mode.
    void drawOver() {
        call("SetXorMode");
        call("SetColor", {6});
        call("FillRect", {0, 0, 1023, 767});
        call("SetNormalMode");
        call("SetColor", {9});
        call("FillRect", {0, 300, 1023, 700});
    }
};

struct RegionCase {
    const char* name;
    int left, top, right, bottom;
    int firstColumn, bytesPerRow;
    uint64_t saveBanks, restoreBanks;  // bank-register writes, the bank unknown before
};

void PrintTo(const RegionCase& c, std::ostream* os) {
    Fields{os}("left", c.left)("top", c.top)("right", c.right)("bottom", c.bottom);
}

class RegionSaves : public RegionTest, public ::testing::WithParamInterface<RegionCase> {};

TEST_P(RegionSaves, AndRestoresEveryPixelOfItsBytesAtOneReadAndWriteEach) {
    const RegionCase& c = GetParam();
    const int rows = c.bottom - c.top + 1;
    const uint64_t bytes = static_cast<uint64_t>(rows * c.bytesPerRow);
    d().state.currentBank = 2;
    save(c.left, c.top, c.right, c.bottom);
    EXPECT_EQ(d().state.regionSaved, 0xFF);
    EXPECT_EQ(d().state.savedRegion,
              (SavedRegion{static_cast<uint16_t>(c.top), static_cast<uint16_t>(rows),
                           static_cast<uint16_t>((c.top % 512) * 128 + c.firstColumn / 8),
                           static_cast<uint16_t>(c.bytesPerRow)}));
    EXPECT_EQ(lit(), Pixels{});
    expectLatchCopy("save", bytes, c.saveBanks);

    drawOver();  // leaves the colour and XOR/OR modes that the restore must ignore
    call("SetXorMode");
    const std::vector<uint8_t> drawnOver = screen();
    adapter().resetCounters();
    call("RestoreRegion");

    // The region's whole bytes are back; every other pixel keeps the drawing.
    std::vector<uint8_t> expected = drawnOver;
    for (int row = c.top; row <= c.bottom; ++row)
        for (int x = c.firstColumn; x < c.firstColumn + 8 * c.bytesPerRow; ++x)
            expected[static_cast<size_t>(row * 1024 + x)] = blank[static_cast<size_t>(row * 1024 + x)];
    EXPECT_EQ(Changed(expected, screen()), Pixels{});
    EXPECT_EQ(d().state.regionSaved, 0x00);
    expectLatchCopy("restore", bytes, c.restoreBanks);

    // Once restored, nothing waits: a second restore touches nothing.
    const std::vector<uint8_t> restored = screen();
    adapter().resetCounters();
    d().state.currentBank = 0;
    call("RestoreRegion");
    EXPECT_EQ(Changed(restored, screen()), Pixels{});
    EXPECT_EQ(bus().portAccesses + bus().windowReads + bus().windowWrites, 0u);
    EXPECT_EQ(d().state.currentBank, 2);
}

// The save selects the top row's bank and then the write bank alone; the
// restore the first row's bank and then the read bank alone. Each steps one
// row down after every row and pays one bank write at the step to row 512,
// the step after a last row of 511 included.
INSTANTIATE_TEST_SUITE_P(
    Regions, RegionSaves,
    ::testing::Values(RegionCase{"Left13Right20", 13, 40, 20, 60, 8, 2, 2, 2},
                      RegionCase{"OnePixel", 1023, 767, 1023, 767, 1016, 1, 2, 2},
                      RegionCase{"Rows500To520", 100, 500, 355, 520, 96, 33, 3, 3},
                      RegionCase{"EndsOnRow511", 0, 400, 63, 511, 0, 8, 3, 3},
                      RegionCase{"Bank1", 512, 600, 1023, 767, 512, 64, 2, 2},
                      RegionCase{"FullWidth254Rows", 0, 0, 1023, 253, 0, 128, 2, 2},
                      RegionCase{"FullWidth254RowsAcrossTheBanks", 0, 400, 1023, 653, 0, 128, 3, 3}),
    ByName{});

struct RefusedCase {
    const char* name;
    int left, top, right, bottom;
};

void PrintTo(const RefusedCase& c, std::ostream* os) {
    Fields{os}("left", c.left)("top", c.top)("right", c.right)("bottom", c.bottom);
}

class RefusedRegions : public RegionTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedRegions, SaveNothingAndKeepTheRegionSavedBefore) {
    const RefusedCase& c = GetParam();
    // Nothing saved yet: still nothing after.
    save(c.left, c.top, c.right, c.bottom);
    EXPECT_EQ(d().state.regionSaved, 0x00);
    EXPECT_EQ(bus().portAccesses + bus().windowReads + bus().windowWrites, 0u);

    // A region saved before stays, and is what the restore brings back.
    save(200, 200, 215, 201);
    const DriverState before = d().state;
    const std::vector<uint8_t> hidden = offScreen();
    adapter().resetCounters();
    save(c.left, c.top, c.right, c.bottom);
    EXPECT_TRUE(d().state == before);
    EXPECT_EQ(offScreen(), hidden);
    EXPECT_EQ(bus().portAccesses + bus().windowReads + bus().windowWrites, 0u);
    drawOver();
    call("RestoreRegion");
    for (int x = 200; x <= 215; ++x)
        EXPECT_EQ(adapter().pixel(x, 201), blank[static_cast<size_t>(201 * 1024 + x)]) << "x " << x;
}

INSTANTIATE_TEST_SUITE_P(
    Regions, RefusedRegions,
    ::testing::Values(RefusedCase{"LeftPastRight", 21, 10, 20, 20}, RefusedCase{"TopBelowBottom", 0, 11, 100, 10},
                      RefusedCase{"LeftOffTheScreen", -1, 10, 20, 20}, RefusedCase{"TopOffTheScreen", 0, -1, 20, 20},
                      RefusedCase{"RightOffTheScreen", 1000, 10, 1024, 20},
                      RefusedCase{"BottomOffTheScreen", 0, 760, 20, 768},
                      RefusedCase{"FullWidth255Rows", 0, 0, 1023, 254},
                      RefusedCase{"WholeScreen", 0, 0, 1023, 767},  // 98,304 bytes: past 16 bits too
                      RefusedCase{"EndsOfTheRange", -32768, -32768, 32767, 32767}),
    ByName{});

TEST_F(RegionTest, RestoreWithNothingSavedChangesNothing) {
    d().state.currentBank = 1;
    call("RestoreRegion");
    EXPECT_EQ(lit(), Pixels{});
    EXPECT_EQ(bus().portAccesses + bus().windowReads + bus().windowWrites, 0u);
    EXPECT_EQ(d().state.currentBank, 2);  // the next selection programs the register
}

TEST_F(RegionTest, ASecondSaveReplacesTheFirst) {
    save(0, 0, 7, 0);
    save(64, 10, 79, 11);
    drawOver();
    const std::vector<uint8_t> drawnOver = screen();
    call("RestoreRegion");
    Pixels back;
    for (int row = 10; row <= 11; ++row)
        for (int x = 64; x <= 79; ++x)
            if (drawnOver[static_cast<size_t>(row * 1024 + x)] != blank[static_cast<size_t>(row * 1024 + x)])
                back.emplace_back(x, row);
    EXPECT_EQ(Changed(drawnOver, screen()), Sorted(back));
}

}  // namespace
}  // namespace vegadrv::testing
