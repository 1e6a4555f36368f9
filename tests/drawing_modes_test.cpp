// Colour, drawing modes and the saved drawing state, through the host path.

#include <gtest/gtest.h>

#include <string>

#include "case_names.hpp"
#include "display/banks.hpp"
#include "display/frame_tables.hpp"
#include "display/register_setups.hpp"
#include "driver_fixture.hpp"

namespace vegadrv {
namespace {

// SetUp only loads the driver; a test that plots pixels must call openFullScreen first.
class DrawingModesTest : public testing::DriverTest {
protected:
    uint8_t getColor() { return static_cast<uint8_t>(call("GetColor")); }
    void setColor(uint16_t word) { call("SetColor", {word}); }

    // One pixel the way the drawing routines set it.
    void plot(int16_t x, int16_t row) {
        SetupDrawColor(d());
        const uint16_t offset = AddressPixel(d(), x, row);
        // The read fills the adapter's latches with the byte's eight pixels, which the write then
        // combines with its data. Without it, stale latches would be merged in. x must not be
        // negative, as x % 8 indexes the mask table.
        d().io.readWindow(offset);
        d().io.writeWindow(offset, PixelMaskTable[x % 8]);
    }
};

struct ColorCase {
    uint16_t word;  // as pushed; only the low byte counts
    uint8_t color;
    uint8_t planeMask;
};

// GoogleTest finds this by argument lookup, so it must stay in ColorCase's namespace; a failure
// then shows the fields by name.
void PrintTo(const ColorCase& c, std::ostream* os) {
    testing::Fields{os}("word", c.word)("color", c.color)("planeMask", c.planeMask);
}

class SetColorTest : public DrawingModesTest, public ::testing::WithParamInterface<ColorCase> {};

TEST_P(SetColorTest, SelectsThePlanesOfTheColour) {
    const ColorCase c = GetParam();
    setColor(c.word);
    EXPECT_EQ(getColor(), c.color);
    EXPECT_EQ(d().state.planeMask, c.planeMask);
}

// Masks equal the colour except that 7 and 8 trade places: 7 selects plane 3 alone (08h), 8
// selects planes 0 to 2 (07h). Test names use the whole word, so FF07h becomes Word65287 and does
// not clash with Word7.
INSTANTIATE_TEST_SUITE_P(Colours, SetColorTest,
                         ::testing::Values(ColorCase{0, 0, 0x00}, ColorCase{3, 3, 0x03}, ColorCase{7, 7, 0x08},
                                           ColorCase{8, 8, 0x07}, ColorCase{15, 15, 0x0F},
                                           ColorCase{0xFF07, 7, 0x08}),
                         [](const auto& info) { return "Word" + std::to_string(info.param.word); });

TEST_F(DrawingModesTest, ColoursAboveFifteenChangeNothing) {
    setColor(5);
    // 16 is the first value out of range and 255 the last in a byte; 0110h has the low byte 10h,
    // again 16, so it is refused too.
    for (uint16_t word : {uint16_t{16}, uint16_t{255}, uint16_t{0x0110}}) {
        setColor(word);
        EXPECT_EQ(getColor(), 5) << word;
        EXPECT_EQ(d().state.planeMask, 0x05) << word;
    }
}

TEST_F(DrawingModesTest, StartsAsColourFifteenOnAllPlanesInOrMode) {
    EXPECT_EQ(getColor(), 15);
    // Loading leaves FFh here, while choosing colour 15 through SetColor gives 0Fh.
    EXPECT_EQ(d().state.planeMask, 0xFF);
    EXPECT_EQ(d().state.rasterOp, 0x10);
}

TEST_F(DrawingModesTest, HighlightTurnsEveryColourButZeroIntoFifteenAndInverts) {
    openFullScreen();
    setColor(2);
    call("SetHighlightMode");
    EXPECT_EQ(getColor(), 2);  // unchanged, but all four planes now
    EXPECT_EQ(d().state.planeMask, 0x0F);
    EXPECT_EQ(d().state.rasterOp, 0x18);

    setColor(3);
    EXPECT_EQ(getColor(), 15);
    EXPECT_EQ(d().state.planeMask, 0x0F);
    // With all four planes inverted, 5 (0101b) becomes 10 (1010b).
    adapter().setPixel(40, 600, 5);
    plot(40, 600);
    EXPECT_EQ(adapter().pixel(40, 600), 10);

    // Colour 0 stays 0 in highlight mode and selects no plane, so the plot below leaves the pixel
    // at 10.
    setColor(0);
    EXPECT_EQ(d().state.planeMask, 0x00);
    plot(40, 600);
    EXPECT_EQ(adapter().pixel(40, 600), 10);

    // Leaving highlight restores the identity map but keeps the planes.
    setColor(3);
    call("SetNormalMode");
    EXPECT_EQ(d().state.rasterOp, 0x10);
    EXPECT_EQ(d().state.planeMask, 0x0F);
    EXPECT_EQ(getColor(), 15);
    // The colour still read as 15 because the mode change left the stored value alone; only a new
    // SetColor goes through the identity map.
    setColor(3);
    EXPECT_EQ(getColor(), 3);
    EXPECT_EQ(adapter().counters.checkerFaults, 0u);
}

TEST_F(DrawingModesTest, XorModeDrawsTwiceBackToThePicture) {
    openFullScreen();
    call("SetXorMode");
    setColor(6);
    EXPECT_EQ(d().state.rasterOp, 0x18);
    // 12 (1100b) XOR 6 (0110b) is 10 (1010b), and a second XOR with 6 gives 12 again.
    adapter().setPixel(8, 8, 12);
    plot(8, 8);
    EXPECT_EQ(adapter().pixel(8, 8), 12 ^ 6);
    plot(8, 8);
    EXPECT_EQ(adapter().pixel(8, 8), 12);
}

TEST_F(DrawingModesTest, RestoreBringsBackTheSavedColourViewAndPosition) {
    setColor(9);
    // The fields are set directly, to values that differ from one another, so that a restore that
    // mixes up two of them fails.
    d().state.zoomFactor = 3;
    d().state.currentX = -5;
    d().state.currentY = 6;
    d().state.windowMinX = -100;
    d().state.windowMinY = -200;
    d().state.windowMaxX = 300;
    d().state.windowMaxY = 400;
    d().state.viewOriginX = 11;
    d().state.viewOriginY = 12;
    const DriverState saved = d().state;
    call("SaveDrawState");

    // Every field checked below is moved off its saved value first; otherwise a restore that
    // skipped it would still pass.
    setColor(4);
    d().state.zoomFactor = 1;
    d().state.currentX = d().state.currentY = 0;
    d().state.windowMinX = d().state.windowMinY = d().state.windowMaxX = d().state.windowMaxY = 0;
    d().state.viewOriginX = d().state.viewOriginY = 0;
    call("SetXorMode");
    call("RestoreDrawState");

    EXPECT_EQ(getColor(), 9);
    EXPECT_EQ(d().state.planeMask, 0x09);
    EXPECT_EQ(d().state.zoomFactor, 3);
    EXPECT_EQ(d().state.currentX, saved.currentX);
    EXPECT_EQ(d().state.currentY, saved.currentY);
    EXPECT_EQ(d().state.windowMinX, saved.windowMinX);
    EXPECT_EQ(d().state.windowMinY, saved.windowMinY);
    EXPECT_EQ(d().state.windowMaxX, saved.windowMaxX);
    EXPECT_EQ(d().state.windowMaxY, saved.windowMaxY);
    EXPECT_EQ(d().state.viewOriginX, saved.viewOriginX);
    EXPECT_EQ(d().state.viewOriginY, saved.viewOriginY);
    EXPECT_EQ(d().state.rasterOp, 0x18);  // the mode is not part of the state
    // The restore takes the zoom from 1 back to 3, and FFFFh matches neither.
    EXPECT_EQ(d().state.scaleTableZoom, 0xFFFF);

    // The record survives the restore.
    setColor(1);
    call("RestoreDrawState");
    EXPECT_EQ(getColor(), 9);
}

TEST_F(DrawingModesTest, RestoreWithoutSaveGivesTheInitialValues) {
    setColor(4);
    d().state.zoomFactor = 2;
    d().state.windowMaxX = 99;
    call("RestoreDrawState");
    EXPECT_EQ(getColor(), 15);
    // This is the mask SetColor gives for 15, not the FFh found right after loading.
    EXPECT_EQ(d().state.planeMask, 0x0F);
    EXPECT_EQ(d().state.zoomFactor, 1);
    EXPECT_EQ(d().state.windowMaxX, 0);
}

// The save comes before the mode change, so colour 3 was stored unmapped. The map in force at the
// restore turns it into 15 and selects all four planes.
TEST_F(DrawingModesTest, RestoreInHighlightModePassesTheColourThroughTheMap) {
    setColor(3);
    call("SaveDrawState");
    call("SetHighlightMode");
    call("RestoreDrawState");
    EXPECT_EQ(getColor(), 15);
    EXPECT_EQ(d().state.planeMask, 0x0F);
}

}  // namespace
}  // namespace vegadrv
