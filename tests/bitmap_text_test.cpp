// Bitmap text: glyph placement and shifting, the overbar, the bank step inside
// a cell, window clipping, the length cut, the banner.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "case_names.hpp"
#include "text/banner_texts.hpp"
#include "text/font8x8.hpp"
#include "text_fixture.hpp"

namespace vegadrv::testing {
namespace {

// Bytes run from the bottom row up: at y = 200 the 0x00 belongs to row 200 and the 0x38 to row
// 193.
const std::vector<uint8_t> kA = {0x00, 0x82, 0x82, 0xFE, 0x82, 0x82, 0x44, 0x38};
const std::vector<uint8_t> kBar = {0, 0, 0, 0, 0, 0, 0, 0xFF};  // a full row as the top row of a cell

// There is no range check, so the caller must pass only codes that have a glyph.
std::vector<uint8_t> GlyphOf(char c) {
    const uint8_t* g = &Font8x8.bytes[(c - kFirstBitmapCode) * kBitmapGlyphBytes];
    return std::vector<uint8_t>(g, g + kBitmapGlyphBytes);
}

// Character i takes the cell at x + 8 * i. Codes below 32 add no pixels but still use up their
// index, which keeps later characters in place. Nothing is clipped, so a test that expects a cut
// must shorten the string itself.
Pixels TextPixels(const std::string& s, int x, int y) {
    Pixels p;
    for (size_t i = 0; i < s.size(); ++i)
        if (s[i] >= 32) p = Joined(p, CellPixels(GlyphOf(s[i]), x + 8 * static_cast<int>(i), y));
    return p;
}

using BitmapTextTest = TextTest;

struct CellCase {
    const char* name;
    int x, y;
    uint64_t reads;  // window reads of one cell: one per row, two when shifted
};

void PrintTo(const CellCase& c, std::ostream* os) { Fields{os}("name", c.name)("x", c.x)("y", c.y)("reads", c.reads); }

class GlyphCell : public BitmapTextTest, public ::testing::WithParamInterface<CellCase> {};

// An aligned cell touches one byte per row, 8 in all; any other x spreads each row over two bytes,
// 16 in all. Each read is matched by one write.
TEST_P(GlyphCell, DrawsTheGlyphRowsBottomUpWithOneAccessPerByte) {
    const CellCase c = GetParam();
    ptext("A", c.x, c.y);
    EXPECT_EQ(lit(), CellPixels(kA, c.x, c.y));
    EXPECT_EQ(bus().windowReads, c.reads);
    EXPECT_EQ(bus().windowWrites, c.reads);
    EXPECT_EQ(bus().checkerFaults, 0u);
}

// Baseline 7 puts the top row on row 0, x = 1009 uses bytes 126 and 127, the last two of a row,
// and baseline 515 covers rows 508 to 515, on both sides of the bank boundary between 511 and 512.
INSTANTIATE_TEST_SUITE_P(Cells, GlyphCell,
                         ::testing::Values(CellCase{"Aligned", 96, 200, 8}, CellCase{"ShiftedBy4", 100, 200, 16},
                                           CellCase{"ShiftedBy7", 103, 200, 16}, CellCase{"TopOfScreen", 0, 7, 8},
                                           CellCase{"RightEdge", 1009, 767, 16},
                                           CellCase{"AcrossBanksAligned", 200, 515, 8},
                                           CellCase{"AcrossBanksShifted", 203, 515, 16}),
                         ByName());

TEST_F(BitmapTextTest, CellAcrossTheBankBoundarySwitchesOnlyAtTheBorrow) {
    ptext("A", 200, 300);  // leaves bank 0 selected
    adapter().resetCounters();
    ptext("A", 200, 515);
    EXPECT_EQ(bankWrites(), 2u);  // bank 1 for row 515, bank 0 after row 512
    // Rows 504 to 511 all lie in bank 0, which the previous cell left selected, so no bank write
    // is due.
    adapter().resetCounters();
    ptext("A", 200, 511);
    EXPECT_EQ(bankWrites(), 0u);
}

struct BarCase {
    const char* name;
    int code, x, y;
    int barRow;  // -1: no bar
    bool glyph;
};

void PrintTo(const BarCase& c, std::ostream* os) {
    Fields{os}("name", c.name)("code", c.code)("x", c.x)("y", c.y)("barRow", c.barRow)("glyph", c.glyph);
}

class Overbar : public BitmapTextTest, public ::testing::WithParamInterface<BarCase> {};

// 0xC1 is 0x80 + 'A': the same glyph, with a bar at y - 9 for a shifted cell and y - 10 for an
// aligned one. For y = 200 that is row 191 or 190, above a cell whose top is row 193. A bar above
// row 0 is left out while the glyph is still drawn.
TEST_P(Overbar, LiesOneOrTwoRowsAboveTheCell) {
    const BarCase c = GetParam();
    ptext(std::string(1, static_cast<char>(c.code)), c.x, c.y);
    Pixels expected = c.glyph ? CellPixels(kA, c.x, c.y) : Pixels{};
    // The set row of kBar is the top of its cell, seven rows above the baseline, hence the 7:
    // barRow 191 gives baseline 198.
    if (c.barRow >= 0) expected = Joined(expected, CellPixels(kBar, c.x, c.barRow + 7));
    EXPECT_EQ(lit(), expected);
    EXPECT_EQ(bus().checkerFaults, 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, Overbar,
    ::testing::Values(BarCase{"ShiftedOneEmptyRow", 0xC1, 101, 200, 191, true},
                      BarCase{"AlignedTwoEmptyRows", 0xC1, 96, 200, 190, true},
                      BarCase{"AcrossTheBanks", 0xC1, 101, 519, 510, true},
                      BarCase{"NoGlyphNoBar", 0x81, 96, 200, -1, false},
                      BarCase{"ShiftedOnRowZero", 0xC1, 101, 9, 0, true},
                      BarCase{"AlignedAboveRowZeroSkipped", 0xC1, 96, 9, -1, true},
                      BarCase{"ShiftedAboveRowZeroSkipped", 0xC1, 101, 7, -1, true}),
    ByName());

class ZoomedBitmapTextTest : public TextTest {
protected:
    ZoomedBitmapTextTest() : TextTest(2) {}
};

// The position moves although no pixel is set: an absolute entry takes its start point, the
// relative one adds its offset, (100, 200) + (5, -5) = (105, 195).
TEST_F(ZoomedBitmapTextTest, DrawsNothingButMovesThePosition) {
    zoom(2);
    text(10, "AB", 100, 200);
    expectPosition(100, 200);
    ptext("AB", 50, 60);
    expectPosition(50, 60);
    position(100, 200);
    ptext("AB", 5, -5, "DrawPTextRel");
    expectPosition(105, 195);
    EXPECT_TRUE(lit().empty());
}

TEST_F(ZoomedBitmapTextTest, BannerIsDrawnWhateverTheZoom) {
    zoom(2);
    call("ShowBanner");
    EXPECT_EQ(lit(), TextPixels(std::string(AdapterDescription) + VersionText, 0, 28));
}

// The text starts at 100 + 16 = 116, and the position stays there instead of moving past the two
// cells to 132.
TEST_F(BitmapTextTest, RelativeEntriesStartAtTheOffsetAndStayThere) {
    for (const char* entry : {"DrawTextRel", "DrawPTextRel"}) {
        SCOPED_TRACE(entry);
        position(100, 200);
        const Pixels p = drawn([&] {
            if (std::string(entry) == "DrawTextRel") text(10, "AB", 16, 0, entry);
            else ptext("AB", 16, 0, entry);
        });
        EXPECT_EQ(p, TextPixels("AB", 116, 200));
        expectPosition(116, 200);
    }
}

struct LimitCase {
    int limit;
    int length;   // of the NUL-terminated text (0: 400 characters and no NUL)
    int copied;   // characters that reach TextBuffer
};

void PrintTo(const LimitCase& c, std::ostream* os) {
    Fields{os}("limit", c.limit)("length", c.length)("copied", c.copied);
}

class LimitCut : public BitmapTextTest, public ::testing::WithParamInterface<LimitCase> {};

// The count kept is the least of limit + 1, 255 and the text's length, and a negative limit keeps
// nothing. Limit 3 on six characters keeps 4, limit 10 on two keeps 2, and limit 300 stops at 255.
TEST_P(LimitCut, KeepsLimitPlusOneCharactersAtMost255) {
    const LimitCase c = GetParam();
    std::string s;
    for (int i = 0; i < (c.length ? c.length : 400); ++i) s += static_cast<char>('A' + i % 26);
    const FarPtr p = c.length ? cstr(s) : hostBytes(std::vector<uint8_t>(s.begin(), s.end()));
    call("DrawText", {W(c.limit), p.segment, p.offset, W(0), W(100)});
    EXPECT_EQ(d().state.TextBuffer[0], c.copied);
    EXPECT_EQ(std::string(d().state.TextBuffer + 1, d().state.TextBuffer + 1 + c.copied), s.substr(0, static_cast<size_t>(c.copied)));
    // A cell needs x + 8 <= 1023. The 128th would start at 1016 and fails this, so 127 show even
    // when 255 were copied.
    const int shown = c.copied < 127 ? c.copied : 127;  // the window ends at 1023
    EXPECT_EQ(lit(), TextPixels(s.substr(0, static_cast<size_t>(shown)), 0, 100));
}

INSTANTIATE_TEST_SUITE_P(Limits, LimitCut,
                         ::testing::Values(LimitCase{3, 6, 4}, LimitCase{10, 2, 2}, LimitCase{0, 6, 1},
                                           LimitCase{300, 0, 255}, LimitCase{254, 0, 255}, LimitCase{253, 0, 254},
                                           LimitCase{-1, 6, 0}, LimitCase{-300, 6, 0}),
                         [](const auto& info) {
                             const LimitCase& c = info.param;
                             return "Limit" + NameOf(c.limit) + (c.length ? "Text" + NameOf(c.length) : "NoNul");
                         });

struct ClipCase {
    const char* name;
    int minX, minY, maxX, maxY;
    int x, y;
    const char* text;
    int firstDrawn, count;  // characters drawn, each in its own place
};

void PrintTo(const ClipCase& c, std::ostream* os) {
    Fields{os}("name", c.name)("minX", c.minX)("minY", c.minY)("maxX", c.maxX)("maxY", c.maxY)("x", c.x)("y", c.y)(
        "text", c.text)("firstDrawn", c.firstDrawn)("count", c.count);
}

class WindowClip : public BitmapTextTest, public ::testing::WithParamInterface<ClipCase> {};

// A cell is drawn whole or not at all. With minX = 20 the cells at 0, 8 and 16 are dropped and the
// one at 24 is drawn; with maxX = 200 the cell at 192 is the last, as x + 8 may not exceed maxX.
// Rows y - 7 to y must all be inside, which decides for the whole string.
TEST_P(WindowClip, DrawsWholeCellsInsideTheWindowWhereTheyBelong) {
    const ClipCase c = GetParam();
    window(c.minX, c.minY, c.maxX, c.maxY);
    origin(c.minX, c.minY);  // world and screen coincide
    ptext(c.text, c.x, c.y);
    const std::string s(c.text);
    Pixels expected;
    for (int i = c.firstDrawn; i < c.firstDrawn + c.count; ++i)
        expected = Joined(expected, TextPixels(s.substr(static_cast<size_t>(i), 1), c.x + 8 * i, c.y));
    EXPECT_EQ(lit(), expected);
    expectPosition(c.x, c.y);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, WindowClip,
    ::testing::Values(ClipCase{"LastColumnOnTheEdgeIsNotDrawn", 0, 0, 1023, 767, 1016, 100, "AB", 0, 0},
                      ClipCase{"OneCharacterFits", 0, 0, 1023, 767, 1015, 100, "AB", 0, 1},
                      ClipCase{"StartsLeftOfTheWindow", 16, 0, 1023, 767, 0, 100, "ABCD", 2, 2},
                      ClipCase{"PartlyLeftIsSkippedWhole", 20, 0, 1023, 767, 0, 100, "ABCD", 3, 1},
                      ClipCase{"EndsLeftOfTheWindow", 100, 0, 1023, 767, 60, 100, "ABCD", 0, 0},
                      ClipCase{"StopsAtTheRightEdge", 0, 0, 200, 767, 160, 100, "ABCDEF", 0, 5},
                      ClipCase{"TopRowAboveTheWindow", 0, 100, 1023, 767, 40, 106, "AB", 0, 0},
                      ClipCase{"TopRowOnTheWindow", 0, 100, 1023, 767, 40, 107, "AB", 0, 2},
                      ClipCase{"BottomRowOnTheWindow", 0, 0, 1023, 300, 40, 300, "AB", 0, 2},
                      ClipCase{"BottomRowBelowTheWindow", 0, 0, 1023, 300, 40, 301, "AB", 0, 0},
                      ClipCase{"StartsRightOfTheWindow", 0, 0, 500, 767, 501, 100, "AB", 0, 0}),
    ByName());

// World to screen is point - window minimum + origin: 1010 - 1000 + 30 = 40 and 2100 - 2000 + 40 =
// 140.
TEST_F(BitmapTextTest, MapsThroughTheViewOrigin) {
    window(1000, 2000, 1500, 2300);
    origin(30, 40);
    ptext("AB", 1010, 2100);
    EXPECT_EQ(lit(), TextPixels("AB", 40, 140));
}

// A view origin that puts the window's image partly off the screen: the cells
// that would leave the screen are not drawn, and no byte outside the visible
// screen changes (off-screen memory holds the cursor's background and the
// saved region).
struct OffScreenCase {
    const char* name;
    int originX, originY;
    int x, y;  // world position of "ABC"
    int drawn;  // leading characters drawn whole
};

void PrintTo(const OffScreenCase& c, std::ostream* os) {
    Fields{os}("name", c.name)("originX", c.originX)("originY", c.originY)("x", c.x)("y", c.y)("drawn", c.drawn);
}

class OffScreenText : public BitmapTextTest, public ::testing::WithParamInterface<OffScreenCase> {};

// The window alone would let these cells through, so the screen's edges must be checked as well.
// Origin 1008 puts A at 1008 and B at 1016, while C would start at 1024. Origin -20 turns baseline
// 26 into row 6, with the top row at -1.
TEST_P(OffScreenText, DrawsOnlyCellsWhollyOnTheScreen) {
    const OffScreenCase c = GetParam();
    // Bank 1 starts at row 512 and a row takes 128 bytes, so the visible rows end at offset
    // 0x7FFF. The 16-bit counter wraps from 0xFFFF to 0, which is what ends the loop; a wider type
    // would run on.
    for (uint16_t off = 0x8000; off != 0; ++off)
        for (int plane = 0; plane < 4; ++plane) adapter().setPlaneByte(plane, 1, off, 0x5A);
    window(0, 0, 1023, 767);
    origin(c.originX, c.originY);
    ptext("ABC", c.x, c.y);
    EXPECT_EQ(lit(), TextPixels(std::string("ABC").substr(0, static_cast<size_t>(c.drawn)), c.x + c.originX,
                                c.y + c.originY));
    for (uint16_t off = 0x8000; off != 0; ++off)
        for (int plane = 0; plane < 4; ++plane) ASSERT_EQ(adapter().planeByte(plane, 1, off), 0x5A) << off;
}

INSTANTIATE_TEST_SUITE_P(
    Views, OffScreenText,
    ::testing::Values(OffScreenCase{"AboveTheScreen", 0, -20, 40, 26, 0},
                      OffScreenCase{"PastTheRightEdge", 1008, 0, 0, 100, 2},
                      OffScreenCase{"ShiftedPastTheRightEdge", 1001, 0, 0, 100, 2},
                      OffScreenCase{"BelowTheLastRow", 0, 700, 8, 70, 0},
                      OffScreenCase{"LastRowCornerStaysOnScreen", 1008, 760, 0, 7, 2}),
    ByName());

TEST_F(BitmapTextTest, CodesWithoutAGlyphStillTakeTheirCell) {
    // The explicit length 5 keeps the NUL and the C behind it in the string. The line feed and the
    // NUL hold the cells at 104 and 120.
    ptext(std::string("A\nB\0C", 5), 96, 200);
    EXPECT_EQ(lit(), Joined(TextPixels("A", 96, 200), Joined(TextPixels("B", 112, 200), TextPixels("C", 128, 200))));
}

TEST_F(BitmapTextTest, XorTwiceRestoresThePicture) {
    // Coloured pixels lie under both the cells (rows 193 to 200) and the overbar (row 191), so a
    // draw that overwrote them could not be undone by the second call.
    for (int x = 90; x < 140; ++x)
        for (int row = 185; row < 205; row += 2) adapter().setPixel(x, row, static_cast<uint8_t>(x % 16));
    const std::vector<uint8_t> before = screen();
    call("SetColor", {W(9)});
    call("SetXorMode");
    ptext("\xC1Xy", 93, 200);
    // Without this check a call that draws nothing would pass too.
    EXPECT_NE(screen(), before);
    ptext("\xC1Xy", 93, 200);
    EXPECT_EQ(screen(), before);
    EXPECT_EQ(bus().checkerFaults, 0u);
}

TEST_F(BitmapTextTest, BannerShowsBothTextsOnRow28WhateverTheView) {
    const std::string both = std::string(AdapterDescription) + VersionText;
    ASSERT_EQ(both.size(), 72u);
    const Pixels expected = TextPixels(both, 0, 28);
    // The banner's place, screen (0, 28), lies outside this window, and the origin must not shift
    // it.
    window(500, 500, 600, 600);
    origin(300, 300);
    position(7, 9);
    call("ShowBanner");
    EXPECT_EQ(lit(), expected);
    expectPosition(7, 9);
    // The date's last digit takes the 70th position, the line end draws nothing.
    EXPECT_EQ(expected.back().first / 8, 69);
}

}  // namespace
}  // namespace vegadrv::testing
