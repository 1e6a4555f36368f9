// One-bit images: the eight orientations against the table of what each
// draws, clipping by whole rows and whole bytes at every side of the window
// and at zoom 2, the bank boundary, the bus cost of a blit, the drawing
// modes, and the images that are refused without touching any memory.

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "case_names.hpp"
#include "display/adapter_registers.hpp"
#include "drawing_fixture.hpp"

namespace vegadrv::testing {
namespace {

// An image as the driver reads it: rows of whole bytes, bit 7 leftmost.
struct Image {
    int rows, bytes;
    std::vector<uint8_t> data;

    bool bit(int i, int j) const { return (data[static_cast<size_t>(i * bytes + j / 8)] & (0x80 >> (j % 8))) != 0; }
    void set(int i, int j) { data[static_cast<size_t>(i * bytes + j / 8)] |= static_cast<uint8_t>(0x80 >> (j % 8)); }
};

Image Blank(int rows, int bytes) { return Image{rows, bytes, std::vector<uint8_t>(static_cast<size_t>(rows * bytes))}; }

// A source of lastRow + 1 rows and lastColumn + 1 pixels with a pattern of no
// symmetry; the bits past the last column are set, so that a turn that read
// them would show it.
Image Source(int lastColumn, int lastRow) {
    Image s = Blank(lastRow + 1, lastColumn / 8 + 1);
    for (size_t k = 0; k < s.data.size(); ++k) s.data[k] = static_cast<uint8_t>((k * 149 + 7) * 73 >> 3);
    for (int i = 0; i < s.rows; ++i)
        for (int j = lastColumn + 1; j < 8 * s.bytes; ++j) s.set(i, j);
    return s;
}

// The drawn image of each orientation, straight from its definition: drawn
// pixel (i, j) is source pixel (r, c). The image as stored and its rows
// reversed are whole bytes of the source, the bits past the last column too;
// the other orientations place only the source's pixels.
Image Drawn(const Image& src, int a, int b, int orientation) {
    const bool across = (orientation & 1) != 0;  // a quarter turn swaps width and height
    Image out = across ? Blank(a + 1, b / 8 + 1) : Blank(b + 1, a / 8 + 1);
    const int lastJ = orientation == 0 || orientation == 6 ? 8 * out.bytes - 1 : across ? b : a;
    for (int i = 0; i < out.rows; ++i) {
        for (int j = 0; j <= lastJ; ++j) {
            int r = 0, c = 0;
            switch (orientation) {
                case 0: r = i, c = j; break;
                case 1: r = j, c = a - i; break;
                case 2: r = b - i, c = a - j; break;
                case 3: r = b - j, c = i; break;
                case 4: r = i, c = a - j; break;
                case 5: r = j, c = i; break;
                case 6: r = b - i, c = j; break;
                default: r = b - j, c = a - i; break;
            }
            if (src.bit(r, c)) out.set(i, j);
        }
    }
    return out;
}

// The pixels that `rows` rows of `bytes` bytes of `img`, from row firstRow
// and byte firstByte, light with the first bit at (x, row); only those on
// the screen.
Pixels Blitted(const Image& img, int firstRow, int rows, int firstByte, int bytes, int x, int row) {
    Pixels p;
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < 8 * bytes; ++j)
            if (img.bit(firstRow + i, 8 * firstByte + j) && x + j >= 0 && x + j < 1024 && row + i >= 0 &&
                row + i < 768)
                p.emplace_back(x + j, row + i);
    return Sorted(p);
}
Pixels Whole(const Image& img, int x, int row) { return Blitted(img, 0, img.rows, 0, img.bytes, x, row); }

class BitmapTest : public DrawingTest {
protected:
    BitmapTest() : DrawingTest(2) {}

    FarPtr place(const Image& img) {
        const FarPtr at = host.allocate(static_cast<uint16_t>(img.data.size()));
        host.writeBytes(at, img.data);
        return at;
    }
    void bitmap(FarPtr img, int rows, int bytes, int dx, int dy, int a = 0, int b = 0, int orientation = 0) {
        call("DrawBitmap", {img.segment, img.offset, W(rows), W(bytes), W(dx), W(dy), W(a), W(b), W(orientation)});
    }
    // The whole image as stored, drawn from the current position moved to (x, y).
    void drawAt(FarPtr img, const Image& shape, int x, int y) {
        call("MoveTo", {W(x - 5), W(y + 7)});
        bitmap(img, shape.rows, shape.bytes, 5, -7);
    }
    void expectAt(int x, int y) {
        EXPECT_EQ(d().state.currentX, x);
        EXPECT_EQ(d().state.currentY, y);
    }
};

// ---------------------------------------------------------------------------
// Orientations.

struct OrientationCase {
    const char* name;
    int orientation;
    int lastColumn, lastRow;
};

void PrintTo(const OrientationCase& c, std::ostream* os) {
    Fields{os}("name", c.name)("orientation", c.orientation)("lastColumn", c.lastColumn)("lastRow", c.lastRow);
}

class BitmapOrientations : public BitmapTest, public ::testing::WithParamInterface<OrientationCase> {};

TEST_P(BitmapOrientations, DrawTheImageOfTheTableWholeAndCutByAByteAndARow) {
    const OrientationCase& c = GetParam();
    const Image src = Source(c.lastColumn, c.lastRow);
    const Image shape = Drawn(src, c.lastColumn, c.lastRow, c.orientation);
    const FarPtr at = place(src);

    call("MoveTo", {200, 300});
    const Pixels whole = drawn([&] { bitmap(at, shape.rows, shape.bytes, 3, 0, c.lastColumn, c.lastRow, c.orientation); });
    EXPECT_EQ(whole, Whole(shape, 203, 300));
    expectAt(203, 300);

    // Three pixels cut at the left drop the first byte; one row at the top.
    window(206, 301, 1023, 767);
    origin(206, 301);
    call("MoveTo", {203, 300});
    const Pixels cut = drawn([&] { bitmap(at, shape.rows, shape.bytes, 0, 0, c.lastColumn, c.lastRow, c.orientation); });
    EXPECT_EQ(cut, Blitted(shape, 1, shape.rows - 1, 1, shape.bytes - 1, 211, 301));
    EXPECT_EQ(bus().checkerFaults, 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Sources, BitmapOrientations,
    ::testing::Values(OrientationCase{"AsStored", 0, 19, 9}, OrientationCase{"QuarterTurnCounterClockwise", 1, 19, 9},
                      OrientationCase{"HalfTurn", 2, 19, 9}, OrientationCase{"QuarterTurnClockwise", 3, 19, 9},
                      OrientationCase{"MirroredLeftToRight", 4, 19, 9},
                      OrientationCase{"MirroredAboutTheDiagonal", 5, 19, 9},
                      OrientationCase{"MirroredTopToBottom", 6, 19, 9},
                      OrientationCase{"MirroredAboutTheOtherDiagonal", 7, 19, 9},
                      OrientationCase{"QuarterTurnCounterClockwise16x8", 1, 15, 7},
                      OrientationCase{"QuarterTurnClockwise16x8", 3, 15, 7},
                      OrientationCase{"MirroredAboutTheDiagonal16x8", 5, 15, 7},
                      OrientationCase{"MirroredAboutTheOtherDiagonal16x8", 7, 15, 7},
                      OrientationCase{"HalfTurnOfOneByte", 2, 4, 3},
                      OrientationCase{"MirroredLeftToRightOf17Columns", 4, 16, 5}),
    ByName());

TEST_F(BitmapTest, SmallTurnsSpelledOut) {
    // Three rows top to bottom become rows 2, 1, 0; one row mirrors its bits.
    const Image three{3, 1, {0x80, 0x40, 0x20}};
    const FarPtr threeAt = place(three);
    bitmap(threeAt, 3, 1, 40, 40, 7, 2, 6);
    EXPECT_EQ(lit(), (Pixels{{40, 42}, {41, 41}, {42, 40}}));
    snapshot();
    const Image row{1, 1, {0xC1}};
    bitmap(place(row), 1, 1, 40, 0, 7, 0, 4);
    EXPECT_EQ(lit(), (Pixels{{80, 40}, {86, 40}, {87, 40}}));

    // A quarter turn counter-clockwise of 16 x 8 with only the last column
    // set in the top row and the top-left pixel: 16 rows of 1 byte, the last
    // column on top with the top pixel leftmost, the first column at the bottom.
    snapshot();
    Image src = Blank(8, 2);
    src.set(0, 15);
    src.set(0, 0);
    bitmap(place(src), 16, 1, 40, 0, 15, 7, 1);
    EXPECT_EQ(lit(), (Pixels{{120, 40}, {120, 55}}));
}

// ---------------------------------------------------------------------------
// Clipping: a 3-byte, 4-row image in the window (100, 50) to (400, 250) shown
// at screen (10, 20).

struct ClipCase {
    const char* name;
    int zoom;
    int x, y;  // the image's top-left pixel, world
    // What is drawn: rows from firstRow, bytes from firstByte, at (screenX, screenRow).
    int firstRow, rows, firstByte, bytes;
    int screenX, screenRow;
};

void PrintTo(const ClipCase& c, std::ostream* os) {
    Fields{os}("name", c.name)("zoom", c.zoom)("x", c.x)("y", c.y)("firstRow", c.firstRow)("rows", c.rows)(
        "firstByte", c.firstByte)("bytes", c.bytes)("screenX", c.screenX)("screenRow", c.screenRow);
}

const Image kClipped{4, 3, {0xF1, 0x8E, 0x3C, 0x81, 0x42, 0x24, 0xFF, 0x01, 0x80, 0x5A, 0xA5, 0x99}};

class BitmapClipping : public BitmapTest, public ::testing::WithParamInterface<ClipCase> {};

TEST_P(BitmapClipping, DropsWholeRowsAndWholeBytes) {
    const ClipCase& c = GetParam();
    window(100, 50, 400, 250);
    origin(10, 20);
    zoom(c.zoom);
    drawAt(place(kClipped), kClipped, c.x, c.y);
    EXPECT_EQ(lit(), Blitted(kClipped, c.firstRow, c.rows, c.firstByte, c.bytes, c.screenX, c.screenRow));
    expectAt(c.x, c.y);
    EXPECT_EQ(bus().checkerFaults, 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Window100To400By50To250, BitmapClipping,
    ::testing::Values(
        ClipCase{"Inside", 1, 103, 50, 0, 4, 0, 3, 13, 20},
        ClipCase{"LeftCut3DropsTheFirstByte", 1, 97, 50, 0, 4, 1, 2, 15, 20},
        ClipCase{"LeftCut8", 1, 92, 50, 0, 4, 1, 2, 10, 20},
        ClipCase{"LeftCut9DropsTwoBytes", 1, 91, 50, 0, 4, 2, 1, 17, 20},
        ClipCase{"RightEdgeExact", 1, 377, 50, 0, 4, 0, 3, 287, 20},
        ClipCase{"RightCut1DropsTheLastByte", 1, 378, 50, 0, 4, 0, 2, 288, 20},
        ClipCase{"RightCut9DropsTwoBytes", 1, 386, 50, 0, 4, 0, 1, 296, 20},
        ClipCase{"TopCut2", 1, 103, 48, 2, 2, 0, 3, 13, 20},
        ClipCase{"BottomEdgeExact", 1, 103, 247, 0, 4, 0, 3, 13, 217},
        ClipCase{"BottomCut1", 1, 103, 248, 0, 3, 0, 3, 13, 218},
        ClipCase{"OnTheBottomRow", 1, 103, 250, 0, 1, 0, 3, 13, 220},
        ClipCase{"TopLeftCorner", 1, 97, 48, 2, 2, 1, 2, 15, 20},
        ClipCase{"BottomRightCorner", 1, 378, 248, 0, 3, 0, 2, 288, 218},
        ClipCase{"WhollyLeft", 1, 75, 50, 0, 0, 0, 0, 0, 0},
        ClipCase{"LastByteEndsLeftOfTheWindow", 1, 76, 50, 0, 0, 0, 0, 0, 0},
        ClipCase{"FirstPixelOnTheRightEdge", 1, 400, 50, 0, 0, 0, 0, 0, 0},
        ClipCase{"PastTheRightEdge", 1, 401, 50, 0, 0, 0, 0, 0, 0},
        ClipCase{"WhollyAbove", 1, 103, 45, 0, 0, 0, 0, 0, 0},
        ClipCase{"LastRowAboveTheWindow", 1, 103, 46, 0, 0, 0, 0, 0, 0},
        ClipCase{"PastTheBottomEdge", 1, 103, 251, 0, 0, 0, 0, 0, 0},
        // Zoom 2: one bit is still one pixel, the world extent doubles.
        ClipCase{"Zoom2Inside", 2, 110, 60, 0, 4, 0, 3, 15, 25},
        ClipCase{"Zoom2LeftCut6", 2, 94, 60, 0, 4, 1, 2, 15, 25},
        ClipCase{"Zoom2LeftCut17", 2, 83, 60, 0, 4, 2, 1, 18, 25},
        ClipCase{"Zoom2TopCut3", 2, 110, 47, 2, 2, 0, 3, 15, 21},
        ClipCase{"Zoom2BottomCut3", 2, 110, 246, 0, 2, 0, 3, 15, 118},
        ClipCase{"Zoom2RightCut2", 2, 355, 60, 0, 4, 0, 2, 137, 25},
        ClipCase{"Zoom2LastByteEndsLeftOfTheWindow", 2, 52, 60, 0, 0, 0, 0, 0, 0}),
    ByName());

TEST_F(BitmapTest, AnImageWiderThanTheWindowLosesAByteAtEachSide) {
    window(100, 50, 110, 250);
    origin(10, 20);
    drawAt(place(kClipped), kClipped, 95, 50);
    EXPECT_EQ(lit(), Blitted(kClipped, 0, 4, 1, 1, 13, 20));
}

// ---------------------------------------------------------------------------
// The bank boundary and the bus cost.

struct BlitCase {
    const char* name;
    int windowMinX;
    int x;
    int firstByte, bytes, screenX;
    uint64_t screenBytesPerRow;
};

void PrintTo(const BlitCase& c, std::ostream* os) {
    Fields{os}("name", c.name)("windowMinX", c.windowMinX)("x", c.x)("firstByte", c.firstByte)("bytes", c.bytes)(
        "screenX", c.screenX)("screenBytesPerRow", c.screenBytesPerRow);
}

class BitmapBlits : public BitmapTest, public ::testing::WithParamInterface<BlitCase> {};

TEST_P(BitmapBlits, CrossTheBankBoundaryWithOneSetUpAndOneReadAndWritePerByte) {
    const BlitCase& c = GetParam();
    // The drawing registers' cost of one set-up: a one-pixel line.
    call("DrawLine", {0, 0, 0, 0});
    const uint64_t mapMask = bus().sequencerAccesses[reg::kMapMask];
    const uint64_t function = bus().graphicsAccesses[reg::kFunctionSelect];
    snapshot();

    Image img = Blank(20, 2);
    for (size_t k = 0; k < img.data.size(); ++k) img.data[k] = static_cast<uint8_t>(0x81 | (k << 1));
    const FarPtr at = place(img);
    window(c.windowMinX, 0, 1023, 767);
    origin(c.windowMinX, 0);
    d().state.currentBank = 2;
    adapter().resetCounters();
    drawAt(at, img, c.x, 500);

    EXPECT_EQ(lit(), Blitted(img, 0, 20, c.firstByte, c.bytes, c.screenX, 500));
    EXPECT_EQ(bus().windowReads, 20 * c.screenBytesPerRow);
    EXPECT_EQ(bus().windowWrites, 20 * c.screenBytesPerRow);
    EXPECT_EQ(bankWrites(), 2u);  // bank 0 for row 500, bank 1 at row 512
    EXPECT_EQ(bus().sequencerAccesses[reg::kMapMask], mapMask);
    EXPECT_EQ(bus().graphicsAccesses[reg::kFunctionSelect], function);
    EXPECT_EQ(bus().checkerFaults, 0u);
}

INSTANTIATE_TEST_SUITE_P(Rows500To519, BitmapBlits,
                         ::testing::Values(BlitCase{"Aligned", 0, 304, 0, 2, 304, 2},
                                           BlitCase{"ShiftedOneMoreByte", 0, 303, 0, 2, 303, 3},
                                           BlitCase{"CutAcrossAligned", 306, 304, 1, 1, 312, 1},
                                           BlitCase{"CutAcrossShifted", 305, 303, 1, 1, 311, 2}),
                         ByName());

// ---------------------------------------------------------------------------
// Drawing modes: set bits combine with the screen by the raster function,
// clear bits leave it.

struct ModeCase {
    const char* name;
    const char* mode;
    int color;
    uint8_t background, drawn;
};

void PrintTo(const ModeCase& c, std::ostream* os) {
    Fields{os}("name", c.name)("mode", c.mode)("color", c.color)("background", c.background)("drawn", c.drawn);
}

class BitmapModes : public BitmapTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(BitmapModes, CombineSetBitsAndLeaveClearOnes) {
    const ModeCase& c = GetParam();
    const Image img{2, 2, {0xA5, 0x0F, 0x3C, 0xC3}};
    for (int row = 60; row < 62; ++row)
        for (int x = 96; x < 120; ++x) adapter().setPixel(x, row, c.background);
    call(c.mode);
    call("SetColor", {static_cast<uint16_t>(c.color)});
    drawAt(place(img), img, 101, 60);
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 16; ++j)
            EXPECT_EQ(adapter().pixel(101 + j, 60 + i), img.bit(i, j) ? c.drawn : c.background)
                << "pixel " << 101 + j << ", " << 60 + i;
    EXPECT_EQ(adapter().pixel(100, 60), c.background);
    EXPECT_EQ(adapter().pixel(117, 61), c.background);
    EXPECT_EQ(bus().checkerFaults, 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Colours, BitmapModes,
    ::testing::Values(ModeCase{"OrAddsPlanes", "SetNormalMode", 1, 2, 3},
                      ModeCase{"OrKeepsPlanesAlreadySet", "SetNormalMode", 4, 5, 5},
                      ModeCase{"XorFlipsPlanes", "SetXorMode", 10, 5, 15},
                      ModeCase{"XorClearsPlanesAlreadySet", "SetXorMode", 4, 5, 1},
                      ModeCase{"HighlightInvertsWhateverTheColour", "SetHighlightMode", 3, 5, 10},
                      ModeCase{"ColourZeroChangesNothing", "SetNormalMode", 0, 6, 6}),
    ByName());

TEST_F(BitmapTest, XorTwiceRestoresTheScreen) {
    for (int row = 0; row < 768; row += 3)
        for (int x = 0; x < 1024; x += 5) adapter().setPixel(x, row, static_cast<uint8_t>((x + row) & 15));
    snapshot();
    call("SetXorMode");
    call("SetColor", {9});
    const Image src = Source(19, 9);
    const FarPtr at = place(src);
    window(100, 100, 900, 700);
    origin(100, 100);
    // Whole and shifted, cut across, turned, across the bank boundary.
    const std::vector<std::vector<int>> calls = {
        {10, 3, 103, 200, 0, 0, 0}, {10, 3, 97, 200, 0, 0, 0}, {20, 2, 301, 98, 19, 9, 5}, {10, 3, 205, 505, 19, 9, 2}};
    for (const std::vector<int>& p : calls) {
        call("MoveTo", {W(p[2]), W(p[3])});
        bitmap(at, p[0], p[1], 0, 0, p[4], p[5], p[6]);
        EXPECT_NE(lit(), Pixels{});
        bitmap(at, p[0], p[1], 0, 0, p[4], p[5], p[6]);
        EXPECT_EQ(lit(), Pixels{}) << "at " << p[2] << ", " << p[3];
        expectAt(p[2], p[3]);
    }
    EXPECT_EQ(bus().checkerFaults, 0u);
}

// ---------------------------------------------------------------------------
// The screen's edges and the host's memory.

TEST_F(BitmapTest, BytesOffTheScreenAreSkipped) {
    const Image src = Source(31, 5);
    const FarPtr at = place(src);
    const std::vector<uint8_t> offScreenBefore = offScreen();
    // A view that maps the window's corner above and left of the screen.
    origin(-5, -3);
    drawAt(at, src, 0, 0);
    EXPECT_EQ(lit(), Whole(src, -5, -3));
    // A window larger than the screen: nothing wraps into the next row or
    // reaches past row 767.
    snapshot();
    window(0, 0, 2047, 1535);
    origin(0, 0);
    drawAt(at, src, 1010, 765);
    EXPECT_EQ(lit(), Whole(src, 1010, 765));
    EXPECT_EQ(offScreen(), offScreenBefore);
    EXPECT_EQ(bus().checkerFaults, 0u);
}

TEST_F(BitmapTest, RowsAreReadOnPastTheEndOfASegment) {
    const Image src = Source(63, 3);
    const FarPtr at = place(src);
    const Pixels expected = drawn([&] { drawAt(at, src, 100, 100); });
    // The same bytes with an offset that passes FFFFh after 17 to 32 of them.
    const uint32_t linear = at.linear();
    const auto offset = static_cast<uint16_t>(0xFFE0 + linear % 16);
    const FarPtr high{offset, static_cast<uint16_t>((linear - offset) / 16)};
    ASSERT_EQ(high.linear(), at.linear());
    drawAt(high, src, 100, 100);
    EXPECT_EQ(lit(), expected);
}

// ---------------------------------------------------------------------------
// Images that are refused: nothing drawn, no memory written, and the current
// position moved all the same.

struct RefusedCase {
    const char* name;
    int rows, bytes;
    int lastColumn, lastRow, orientation;
};

void PrintTo(const RefusedCase& c, std::ostream* os) {
    Fields{os}("name", c.name)("rows", c.rows)("bytes", c.bytes)("lastColumn", c.lastColumn)("lastRow", c.lastRow)(
        "orientation", c.orientation);
}

class BitmapRefused : public BitmapTest, public ::testing::WithParamInterface<RefusedCase> {
protected:
    std::vector<uint8_t> workBuffer() {
        std::vector<uint8_t> bytes;
        const FarPtr w = d().state.workBufferPtr;
        for (uint32_t k = 0; k < 0x4000; ++k) bytes.push_back(m().readByte(w + static_cast<uint16_t>(k)));
        return bytes;
    }
};

TEST_P(BitmapRefused, DrawNothingAndWriteNothing) {
    const RefusedCase& c = GetParam();
    const FarPtr at = place(Source(63, 7));
    const std::vector<uint8_t> before = workBuffer();
    call("MoveTo", {300, 300});
    bitmap(at, c.rows, c.bytes, 4, -2, c.lastColumn, c.lastRow, c.orientation);
    EXPECT_EQ(lit(), Pixels{});
    EXPECT_EQ(bus().windowWrites, 0u);
    EXPECT_EQ(workBuffer(), before);
    expectAt(304, 298);
}

INSTANTIATE_TEST_SUITE_P(
    Images, BitmapRefused,
    ::testing::Values(RefusedCase{"NoRows", 0, 2, 0, 0, 0}, RefusedCase{"NegativeRows", -3, 2, 0, 0, 0},
                      RefusedCase{"NoBytes", 4, 0, 0, 0, 0}, RefusedCase{"NegativeBytes", 4, -1, 0, 0, 0},
                      RefusedCase{"Bytes129", 4, 129, 0, 0, 0}, RefusedCase{"Orientation8", 4, 2, 15, 3, 8},
                      RefusedCase{"NegativeLastColumn", 4, 2, -1, 3, 1},
                      RefusedCase{"NegativeLastRow", 4, 2, 15, -1, 2},
                      // 513 rows of 16 bytes do not fit the second half.
                      RefusedCase{"MirrorCopyPast8K", 1, 16, 127, 512, 6},
                      // (246 + 9) x (248 + 9) = 65535: 8194 bytes cleared, past the first half.
                      RefusedCase{"TurnClearedPast8K", 1, 1, 246, 248, 1},
                      // 9 x 7281 = 65529: 8194 bytes cleared, the least product past the limit.
                      RefusedCase{"TurnClearedJustPast8K", 1, 1, 0, 7272, 3},
                      RefusedCase{"TurnProductPast16Bits", 1, 1, 247, 247, 3},
                      RefusedCase{"DrawnImagePast8K", 1025, 8, 7, 0, 2}),
    ByName());

TEST_F(BitmapTest, ZoomZeroDrawsNothing) {
    const FarPtr at = place(kClipped);
    d().state.zoomFactor = 0;
    drawAt(at, kClipped, 100, 100);
    d().state.zoomFactor = 1;
    EXPECT_EQ(lit(), Pixels{});
    expectAt(100, 100);
}

TEST_F(BitmapTest, WithoutAWorkBufferOnlyTheImageAsStoredIsDrawn) {
    const Image src = Source(15, 3);
    const FarPtr at = place(src);
    call("FreeBuffers");
    ASSERT_EQ(d().state.workBufferPtr.segment, 0);
    call("MoveTo", {50, 50});
    bitmap(at, 16, 1, 0, 0, 15, 3, 1);
    bitmap(at, 4, 2, 0, 0, 15, 3, 6);
    EXPECT_EQ(lit(), Pixels{});
    bitmap(at, 4, 2, 0, 0, 15, 3, 0);
    EXPECT_EQ(lit(), Whole(src, 50, 50));
}

TEST_F(BitmapTest, TheLargestTurnsStayInsideTheWorkBuffer) {
    // Memory on either side of the WorkBuffer.
    const FarPtr w = d().state.workBufferPtr;
    const FarPtr below{0, static_cast<uint16_t>(w.segment - 1)}, above{0, static_cast<uint16_t>(w.segment + 0x400)};
    const auto around = [&] {
        std::vector<uint8_t> bytes;
        for (uint16_t k = 0; k < 16; ++k) bytes.insert(bytes.end(), {m().readByte(below + k), m().readByte(above + k)});
        return bytes;
    };
    const std::vector<uint8_t> before = around();

    // 255 x 255 is the largest square product whose cleared area fits.
    const Image src = Source(246, 246);
    const FarPtr at = place(src);
    for (int orientation = 1; orientation <= 7; ++orientation) {
        const Image turned = Drawn(src, 246, 246, orientation);
        const Pixels p = drawn([&] {
            call("MoveTo", {0, 0});
            bitmap(at, turned.rows, turned.bytes, 0, 0, 246, 246, orientation);
        });
        EXPECT_EQ(p, Whole(turned, 0, 0)) << "orientation " << orientation;
    }
    // The cleared area at its limit: (244 + 9) x (250 + 9) = 65527 clears
    // exactly 8 KB.
    const Image wide = Source(244, 250);
    const Image turnedWide = Drawn(wide, 244, 250, 1);
    const Pixels q = drawn([&] { bitmap(place(wide), turnedWide.rows, turnedWide.bytes, 0, 0, 244, 250, 1); });
    EXPECT_EQ(q, Whole(turnedWide, 0, 0));
    // The mirror copy at its limit: 512 rows of 16 bytes, the second half full.
    const Image tall = Source(127, 511);
    const Pixels p = drawn([&] { bitmap(place(tall), 512, 16, 0, 0, 127, 511, 6); });
    EXPECT_EQ(p, Whole(Drawn(tall, 127, 511, 6), 0, 0));
    EXPECT_EQ(around(), before);
    EXPECT_EQ(bus().checkerFaults, 0u);
}

}  // namespace
}  // namespace vegadrv::testing
