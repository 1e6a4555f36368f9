// The arrow sprite: its mask tables, the masks shifted to the tip's column,
// the pixels it sets whatever the colour and mode, its background kept in all
// four planes across the bank boundary, and the bus cost of each pass.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "case_names.hpp"
#include "display/adapter_registers.hpp"
#include "display/arrow_sprite.hpp"
#include "display/off_screen_areas.hpp"
#include "drawing_fixture.hpp"

namespace vegadrv::testing {
namespace {

// The tables as they are usually written, in hexadecimal, against which the
// picture in the source is checked.
constexpr uint8_t kScreenMaskHex[15] = {0x3F, 0x1F, 0x0F, 0x07, 0x03, 0x01, 0x00, 0x00,
                                        0x03, 0x03, 0x61, 0xE1, 0xF0, 0xF0, 0xF0};
constexpr uint8_t kShapeHex[15] = {0x80, 0xC0, 0xE0, 0xF0, 0xF8, 0xFC, 0xFE, 0xF0,
                                   0xD8, 0x98, 0x0C, 0x0C, 0x06, 0x06, 0x00};

TEST(ArrowMasks, PictureGivesTheTablesAndNoBitIsBothWhiteAndBlack) {
    for (int i = 0; i < kArrowRows; ++i) {
        EXPECT_EQ(ArrowMasks.screenMask[i], kScreenMaskHex[i]) << "row " << i;
        EXPECT_EQ(ArrowMasks.shape[i], kShapeHex[i]) << "row " << i;
        EXPECT_EQ(ArrowMasks.shape[i] & ArrowMasks.screenMask[i], 0) << "row " << i;
    }
}

// A background of every value in every plane: neighbouring pixels differ.
uint8_t Background(int x, int row) { return static_cast<uint8_t>((x * 7 + row * 3 + (x >> 3)) & 15); }

// Plane `plane` of byte `column` of a row of that background.
uint8_t PlaneByte(int plane, int column, int row) {
    uint8_t bits = 0;
    for (int bit = 0; bit < 8; ++bit)
        if ((Background(column * 8 + bit, row) >> plane) & 1) bits = static_cast<uint8_t>(bits | (0x80 >> bit));
    return bits;
}

struct SpriteCase {
    const char* name;
    int x, row, rows;
    const char* mode;  // the drawing mode in force, which must not matter
    int color;
    int width;              // bytes per row
    uint64_t drawBanks;     // bank-register writes of the draw (bank unknown before)
    uint64_t eraseBanks;
};

void PrintTo(const SpriteCase& c, std::ostream* os) {
    Fields{os}("x", c.x)("row", c.row)("rows", c.rows)("mode", c.mode)("color", c.color);
}

class ArrowSprite : public DrawingTest, public ::testing::WithParamInterface<SpriteCase> {
protected:
    void paintAround(int x, int row) {
        for (int r = row - 2; r <= row + 16; ++r)
            for (int c = (x & ~7) - 8; c < (x & ~7) + 24; ++c)
                if (c >= 0 && c < 1024 && r >= 0 && r < 768) adapter().setPixel(c, r, Background(c, r));
    }
};

TEST_P(ArrowSprite, DrawsWhiteOverBlackAndErasingPutsEveryPlaneBack) {
    const SpriteCase& c = GetParam();
    call(c.mode);
    call("SetColor", {W(c.color)});
    paintAround(c.x, c.row);
    const std::vector<uint8_t> before = screen();
    const std::vector<uint8_t> hiddenBefore = offScreen();
    d().state.currentBank = 2;
    adapter().resetCounters();

    DrawArrowSprite(d(), static_cast<uint8_t>(c.rows), static_cast<int16_t>(c.x), static_cast<int16_t>(c.row));

    // White where the shape is 1, black where the mask is 0, else the picture.
    std::vector<uint8_t> expected = before;
    for (int i = 0; i < c.rows; ++i)
        for (int k = 0; k < 8; ++k) {
            const uint8_t bit = static_cast<uint8_t>(0x80 >> k);
            uint8_t& p = expected[static_cast<size_t>((c.row + i) * 1024 + c.x + k)];
            if (ArrowMasks.shape[i] & bit) p = 15;
            else if (!(ArrowMasks.screenMask[i] & bit)) p = 0;
        }
    EXPECT_EQ(Changed(expected, screen()), Pixels{});
    const uint64_t bytes = static_cast<uint64_t>(c.rows * c.width);
    EXPECT_EQ(d().state.spriteWidth, c.width);
    EXPECT_EQ(bus().windowReads, 3 * bytes);  // save, outline and shape: one read and one write a byte
    EXPECT_EQ(bus().windowWrites, 3 * bytes);
    EXPECT_EQ(bankWrites(), c.drawBanks);
    EXPECT_EQ(bus().checkerFaults, 0u);
    EXPECT_EQ(adapter().graphics(reg::kGraphicsMode), reg::kWriteMode0);
    EXPECT_EQ(adapter().graphics(reg::kFunctionSelect), reg::kFunctionOr);
    EXPECT_EQ(adapter().sequencer(reg::kMapMask), reg::kAllPlanes);

    // Off the screen only the save area changed, and only the bytes it needs.
    const std::vector<uint8_t> hidden = offScreen();
    for (size_t i = 0; i < hidden.size(); ++i) {
        const auto offset = static_cast<uint16_t>(0x8000 + i % 0x8000);
        if (offset < kSpriteSaveArea || offset >= kSpriteSaveArea + bytes) {
            ASSERT_EQ(hidden[i], hiddenBefore[i]) << "plane " << i / 0x8000 << " offset " << offset;
        }
    }

    adapter().resetCounters();
    EraseArrowSprite(d());
    EXPECT_EQ(Changed(before, screen()), Pixels{});
    // The pixel values cover the planes; the plane bytes say it plainly.
    for (int plane = 0; plane < 4; ++plane) {
        for (int row = c.row; row < c.row + c.rows; ++row) {
            for (int k = 0; k < c.width; ++k) {
                const auto offset = static_cast<uint16_t>((row % 512) * 128 + c.x / 8 + k);
                ASSERT_EQ(adapter().planeByte(plane, row < 512 ? 0 : 1, offset), PlaneByte(plane, c.x / 8 + k, row))
                    << "plane " << plane << " row " << row;
            }
        }
    }
    expectLatchCopy("erase", bytes, c.eraseBanks);
}

// The draw selects the tip's bank (AddressPixel), then once per pass, plus
// the write bank alone for the save; the erase the tip's bank and the read
// bank alone. Each pass steps one row down after every row, so an arrow that
// reaches row 511 pays for the step to row 512 in each pass.
INSTANTIATE_TEST_SUITE_P(
    Positions, ArrowSprite,
    ::testing::Values(SpriteCase{"Aligned", 64, 100, 15, "SetNormalMode", 15, 1, 5, 2},
                      SpriteCase{"X13", 13, 20, 15, "SetNormalMode", 3, 2, 5, 2},
                      SpriteCase{"XorMode", 13, 20, 15, "SetXorMode", 9, 2, 5, 2},
                      SpriteCase{"HighlightMode", 301, 40, 15, "SetHighlightMode", 1, 2, 5, 2},
                      SpriteCase{"TipOnRow505", 301, 505, 15, "SetXorMode", 6, 2, 8, 3},
                      SpriteCase{"EndsOnRow511", 200, 497, 15, "SetNormalMode", 2, 1, 8, 3},
                      SpriteCase{"StartsOnRow512", 200, 512, 15, "SetNormalMode", 2, 1, 5, 2},
                      SpriteCase{"RightEdge", 1016, 600, 15, "SetNormalMode", 7, 1, 5, 2},
                      SpriteCase{"EightRowsAtTheBottom", 1009, 760, 8, "SetNormalMode", 15, 2, 5, 2},
                      SpriteCase{"TipAlone", 0, 767, 1, "SetXorMode", 15, 1, 5, 2}),
    ByName{});

using ArrowSpriteState = DrawingTest;

TEST_F(ArrowSpriteState, MasksAreShiftedOnceToTheTipsColumn) {
    DrawArrowSprite(d(), 15, 13, 20);
    const DriverState& s = d().state;
    EXPECT_EQ(s.spriteWidth, 2);
    EXPECT_EQ(s.spriteMask[0][0], 0xF9);
    EXPECT_EQ(s.spriteMask[0][1], 0xFF);
    EXPECT_EQ(s.spriteShape[0][0], 0x04);
    EXPECT_EQ(s.spriteShape[0][1], 0x00);
    // Row 10, "B..BWWB.", across the byte boundary at column 16.
    EXPECT_EQ(s.spriteMask[10][0], 0xFB);
    EXPECT_EQ(s.spriteMask[10][1], 0x0F);
    EXPECT_EQ(s.spriteShape[10][0], 0x00);
    EXPECT_EQ(s.spriteShape[10][1], 0x60);
    EXPECT_EQ(s.spriteRow, 20);
    EXPECT_EQ(s.spriteRows, 15);
    EXPECT_EQ(s.spriteOffset, 20 * 128 + 1);
    EraseArrowSprite(d());
}

}  // namespace
}  // namespace vegadrv::testing
