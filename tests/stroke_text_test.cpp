// Stroke text: sizes and columns, the overbar, the symbol marker, the bitmap
// shortcut, clipping through the line entries.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "case_names.hpp"
#include "text/stroke_text.hpp"
#include "text_fixture.hpp"

namespace vegadrv::testing {
namespace {

using Polyline = std::vector<std::pair<int, int>>;

// Compares stroke text with the same figure built another way: a test gathers the expected pixels
// from lines(), bitmap() or rendered(), sends the text through a driver entry and compares the two
// sets. Each helper takes its picture through drawn(), so one test can take several in a row.
// Zoom, window, origin and the pending symbol marker live in the driver and carry over from one
// picture to the next, so they must be set before the picture that depends on them.
class StrokeTextTest : public TextTest {
protected:
    // The limit covers zoom 2, the largest these tests set.
    StrokeTextTest() : TextTest(2) {}

    // The pixels of polylines drawn with DrawLine, taken back off the screen.
    Pixels lines(const std::vector<Polyline>& polylines) {
        return drawn([&] {
            // A polyline of n points gives n - 1 lines; with fewer than two points the inner loop
            // draws nothing.
            for (const Polyline& p : polylines)
                for (size_t i = 1; i < p.size(); ++i) line(p[i - 1].first, p[i - 1].second, p[i].first, p[i].second);
        });
    }
    Pixels strokes(const std::string& s, int x, int y, int size) {
        return drawn([&] { stroke(s, x, y, size); });
    }
    Pixels bitmap(const std::string& s, int x, int y) {
        return drawn([&] { ptext(s, x, y); });
    }
    // The stroke renderer itself at (x, y), whatever the size and zoom.
    Pixels rendered(const std::string& s, int x, int y, int size) {
        return drawn([&] {
            // The length has to fit one byte, so the text may hold at most 255 characters.
            std::vector<uint8_t> b{static_cast<uint8_t>(s.size())};
            for (char c : s) b.push_back(static_cast<uint8_t>(c));
            // The renderer takes no coordinates and starts at the current position, so that is
            // stored straight into the state first.
            d().state.currentX = static_cast<int16_t>(x);
            d().state.currentY = static_cast<int16_t>(y);
            RenderStrokeText(d(), TextSource::Buffer(b.data()), static_cast<int16_t>(size));
        });
    }
    // A capital L is 7 units high and 4 wide with its corner at (x, y): at (100, 200) and size 2
    // it goes down from row 186 and right to column 108.
    Pixels L(int x, int y, int s) { return lines({{{x, y - 7 * s}, {x, y}, {x + 4 * s, y}}}); }
};

TEST_F(StrokeTextTest, LetterLAtSize2) {
    const Pixels drawnL = strokes("L", 100, 200, 2);
    expectPosition(100, 200);
    EXPECT_EQ(bus().checkerFaults, 0u);
    EXPECT_EQ(drawnL, lines({{{100, 186}, {100, 200}, {108, 200}}}));
}

struct PlacementCase {
    const char* name;
    const char* text;
    int size;
    std::vector<std::pair<int, int>> origins;  // where each L stands
};

void PrintTo(const PlacementCase& c, std::ostream* os) {
    Fields{os}("name", c.name)("text", c.text)("size", c.size)("origins", c.origins);
}

class Placement : public StrokeTextTest, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(Placement, CharactersFollowInRowsOrColumns) {
    const PlacementCase c = GetParam();
    Pixels expected;
    // The sign of the size chooses row or column; the strokes scale with its magnitude.
    const int s = c.size < 0 ? -c.size : c.size;
    for (const auto& o : c.origins) expected = Joined(expected, L(o.first, o.second, s));
    EXPECT_EQ(strokes(c.text, 100, 200, c.size), expected);
    // The position stays at the start of the text and does not follow the characters.
    expectPosition(100, 200);
}

// A row advances 8 units a character and a column 10 units downward: at size 2 the second L stands
// at 100 + 16 = 116, at size -2 on row 200 + 20 = 220. Size 0 expects an empty pixel set.
INSTANTIATE_TEST_SUITE_P(
    Sizes, Placement,
    ::testing::Values(PlacementCase{"RowAtSize2", "LL", 2, {{100, 200}, {116, 200}}},
                      PlacementCase{"ColumnAtSize2", "LL", -2, {{100, 200}, {100, 220}}},
                      PlacementCase{"ColumnAtSize3", "LLL", -3, {{100, 200}, {100, 230}, {100, 260}}},
                      PlacementCase{"SpaceAdvances", "L L", 2, {{100, 200}, {132, 200}}},
                      PlacementCase{"ControlCodesAdvanceLikeSpace", "L\x16L\x1FL", 2,
                                    {{100, 200}, {132, 200}, {164, 200}}},
                      PlacementCase{"SizeZeroDrawsNothing", "LL", 0, {}}),
    ByName());

TEST_F(StrokeTextTest, CommaAndSemicolonAdvanceNineUnits) {
    for (const char* t : {"L,L", "L;L"}) {
        SCOPED_TRACE(t);
        // The mark stands one normal advance after the first L, at 116; its own advance of 9 units
        // at size 2 puts the next L at 116 + 18 = 134.
        const Pixels mark = rendered(std::string(1, t[1]), 116, 200, 2);
        EXPECT_EQ(strokes(t, 100, 200, 2), Joined(Joined(L(100, 200, 2), mark), L(134, 200, 2)));
    }
}

TEST_F(StrokeTextTest, OverbarLiesOneUnitAboveTheCapitals) {
    // CCh is L (4Ch) with the top bit set, which asks for the bar. The bar lies 8 units up and is
    // 8 wide: at size 3 on row 200 - 24 = 176, from 100 to 124.
    EXPECT_EQ(strokes("\xCC", 100, 200, 3), Joined(lines({{{100, 176}, {124, 176}}}), L(100, 200, 3)));
    // In a column every character carries its own bar.
    const Pixels column = strokes("\xCC\xCC", 100, 200, -1);
    expectPosition(100, 200);
    EXPECT_EQ(column, Joined(Joined(lines({{{100, 192}, {108, 192}}}), L(100, 200, 1)),
                             Joined(lines({{{100, 202}, {108, 202}}}), L(100, 210, 1))));
}

struct ShortcutCase {
    const char* name;
    std::string text;
    int size, zoomFactor;
    bool bitmapFont;
};

void PrintTo(const ShortcutCase& c, std::ostream* os) {
    Fields{os}("name", c.name)("text", c.text)("size", c.size)("zoomFactor", c.zoomFactor)("bitmapFont", c.bitmapFont);
}

class BitmapShortcut : public StrokeTextTest, public ::testing::WithParamInterface<ShortcutCase> {};

TEST_P(BitmapShortcut, OnlySize1AtZoom1AndNotOneBlankOrSymbol) {
    const ShortcutCase c = GetParam();
    zoom(c.zoomFactor);
    // The zoom is already set here, so the expected picture and the tested one are taken at the
    // same zoom.
    const Pixels expected = c.bitmapFont ? bitmap(c.text, 100, 200) : rendered(c.text, 100, 200, c.size);
    // Two empty pictures would compare equal, so the expected one must show something.
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(strokes(c.text, 100, 200, c.size), expected);
    expectPosition(100, 200);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BitmapShortcut,
    ::testing::Values(ShortcutCase{"Text", "AB", 1, 1, true}, ShortcutCase{"OneLetter", "A", 1, 1, true},
                      ShortcutCase{"OneSymbol", "\x05", 1, 1, false},
                      ShortcutCase{"SymbolAmongText", std::string("A\x05", 2), 1, 1, true},
                      ShortcutCase{"OverbarredLetter", "\xC1", 1, 1, true},
                      ShortcutCase{"ZoomedOut", "AB", 1, 2, false}, ShortcutCase{"Column", "AB", -1, 1, false}),
    ByName());

TEST_F(StrokeTextTest, OneSpaceIsAMoveOfTheStrokeFontNotABitmapCell) {
    stroke(" ", 100, 200, 1);
    EXPECT_EQ(bus().windowReads, 0u);
    expectPosition(100, 200);
    // Column 96 is a multiple of 8, so each blank cell covers whole bytes: 2 cells of 8 rows give
    // the 16 reads.
    stroke("  ", 96, 200, 1);
    EXPECT_EQ(bus().windowReads, 16u);  // two aligned blank cells of the bitmap font
}

TEST_F(StrokeTextTest, FollowsTheZoom) {
    zoom(2);
    EXPECT_EQ(strokes("L", 100, 200, 2), lines({{{100, 186}, {100, 200}, {108, 200}}}));
}

TEST_F(StrokeTextTest, TextEnteringFromTheLeftKeepsItsPlace) {
    // Axis-aligned strokes, so the window cuts them without moving a pixel.
    const Pixels whole = strokes("LEFT HIT", 40, 300, 3);
    window(100, 0, 1023, 767);
    // The window's left edge, world column 100, is shown at screen column 100, so world and screen
    // columns agree as in the first picture and the pixel sets can be compared directly.
    origin(100, 0);
    Pixels inside;
    for (const Pixel& p : whole)
        if (p.first >= 100) inside.push_back(p);
    // At size 3 a character takes 24 columns, so L and E start at 40 and 64, and F at 88, left of
    // the window edge.
    const Pixels clipped = strokes("LEFT HIT", 40, 300, 3);
    ASSERT_FALSE(clipped.empty());
    EXPECT_EQ(clipped, inside);
}

TEST_F(StrokeTextTest, SymbolMarkerArmsTheLargerSymbolForOneCharacter) {
    const Pixels large = lines({{{100, 200}, {124, 200}, {100, 188}, {100, 200}}});
    const Pixels small = lines({{{100, 200}, {116, 200}, {100, 194}, {100, 200}}});

    position(30, 40);
    marker();
    EXPECT_EQ(d().state.symbolPending, 1);
    expectPosition(30, 40);
    EXPECT_TRUE(lit().empty());
    // The length is given because a plain C string would end at the first NUL. Both symbols are
    // drawn from the same point, as code 0 does not advance; only the first is large.
    EXPECT_EQ(strokes(std::string("\0\0", 2), 100, 200, 2), Joined(large, small));
    EXPECT_EQ(d().state.symbolPending, 0);
    EXPECT_EQ(strokes(std::string("\0", 1), 100, 200, 2), small);

    // Codes from 32 on come from the main index and use the marker up.
    const Pixels a = strokes("A", 100, 200, 2);
    marker();
    EXPECT_EQ(strokes("A", 100, 200, 2), a);
    // The symbol is small again because the A before it spent the marker, although its own shape
    // did not change.
    EXPECT_EQ(strokes(std::string("\0", 1), 100, 200, 2), small);

    // The symbol codes past the signs advance like a space.
    marker();
    // Code 1Bh draws nothing and moves on 8 units, 16 columns at size 2.
    EXPECT_EQ(strokes("\x1BL", 100, 200, 2), L(116, 200, 2));
}

TEST_F(StrokeTextTest, EveryKindOfStrokeCallUsesTheMarkerUp) {
    struct Use {
        const char* name;
        std::function<void()> run;
    };
    const Use uses[] = {
        {"BitmapShortcut", [this] { stroke("AB", 100, 200, 1); }},
        {"SizeZero", [this] { stroke("AB", 100, 200, 0); }},
        {"EmptyText", [this] { stroke("", 100, 200, 2); }},
        {"MarkerToTheRelEntry", [this] { marker("DrawStrokePTextRel", 5, 7); }},
        {"NulTerminated", [this] { strokeText(10, "AB", 100, 200, 2); }},
        {"NulTerminatedEmpty", [this] { strokeText(10, "", 100, 200, 2); }},
    };
    for (const Use& u : uses) {
        SCOPED_TRACE(u.name);
        marker();
        // Checked before each call, so the 0 afterwards shows that the call cleared the marker and
        // not that it was missing.
        ASSERT_EQ(d().state.symbolPending, 1);
        u.run();
        EXPECT_EQ(d().state.symbolPending, 0);
    }
    // The bitmap entries leave it armed.
    marker();
    ptext("AB", 100, 200);
    EXPECT_EQ(d().state.symbolPending, 1);
}

TEST_F(StrokeTextTest, MarkerToTheRelEntryIsAnEmptyText) {
    position(100, 200);
    marker("DrawStrokePTextRel", 5, 7);
    // The offset is applied as for any text, 100 + 5 and 200 + 7; the absolute entry leaves the
    // position alone when it gets the marker.
    expectPosition(105, 207);
    EXPECT_TRUE(lit().empty());
}

TEST_F(StrokeTextTest, SizeZeroStillSetsOrMovesThePosition) {
    stroke("AB", 30, 40, 0);
    expectPosition(30, 40);
    stroke("AB", 5, 6, 0, "DrawStrokePTextRel");
    expectPosition(35, 46);
    EXPECT_TRUE(lit().empty());
}

TEST_F(StrokeTextTest, RelativeEntriesStartAtTheOffset) {
    const Pixels expected = Joined(L(116, 210, 2), L(132, 210, 2));
    position(100, 200);
    EXPECT_EQ(drawn([&] { stroke("LL", 16, 10, 2, "DrawStrokePTextRel"); }), expected);
    expectPosition(116, 210);
    // A relative call leaves the position at the text's start, so it is put back before each one
    // or the offsets would add up.
    position(100, 200);
    EXPECT_EQ(drawn([&] { strokeText(5, "LL", 16, 10, 2, "DrawStrokeTextRel"); }), expected);
    expectPosition(116, 210);
    // At size 1 and zoom 1 through the bitmap entries, offsets included.
    const Pixels cells = bitmap("LL", 116, 210);
    position(100, 200);
    EXPECT_EQ(drawn([&] { stroke("LL", 16, 10, 1, "DrawStrokePTextRel"); }), cells);
    expectPosition(116, 210);
}

TEST_F(StrokeTextTest, NulTerminatedTextIsCutLikeBitmapText) {
    // The limit is the last index and not a count: limit 1 keeps two characters, and limit -1
    // keeps none.
    const Pixels cut = drawn([&] { strokeText(1, "LLLL", 100, 200, 2); });
    EXPECT_EQ(d().state.TextBuffer[0], 2);
    expectPosition(100, 200);
    EXPECT_EQ(cut, Joined(L(100, 200, 2), L(116, 200, 2)));
    EXPECT_TRUE(drawn([&] { strokeText(-1, "LLLL", 100, 200, 2); }).empty());
}

TEST_F(StrokeTextTest, AnEmptyCopyIsNeverTakenForTheMarker) {
    // A first character of FFh stays behind in the buffer after this call.
    strokeText(5, "\xFF", 100, 200, 2);
    // Both limits give an empty copy, one through the limit and one through the text. Length 0 in
    // front of the old FFh would read like the marker's two bytes.
    for (int limit : {-1, 5}) {
        SCOPED_TRACE(limit);
        strokeText(limit, "", 100, 200, 2);
        EXPECT_EQ(d().state.symbolPending, 0);
    }
}

TEST_F(StrokeTextTest, XorTwiceRestoresThePicture) {
    call("SetXorMode");
    const std::vector<uint8_t> before = screen();
    stroke("\xC1x=4", 100, 200, 3);
    // Makes sure the first pass drew something, since two passes that draw nothing would also
    // restore the screen.
    EXPECT_NE(screen(), before);
    stroke("\xC1x=4", 100, 200, 3);
    // Strokes that meet in a point flip it twice in one pass; the second pass
    // flips the same points again.
    EXPECT_EQ(screen(), before);
}

}  // namespace
}  // namespace vegadrv::testing
