/*
 * Feeds script text to ParseScript and checks the steps or the errors that come back. A table of
 * bad lines covers the error texts and their line numbers. The remaining tests look at how written
 * values become call arguments: words, placed data bytes, and out pointers that the script does
 * not mention. OnlyCall and Words reduce a one-line script to the part being compared.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "case_names.hpp"
#include "host/script/script_parser.hpp"

namespace vegadrv::host {
namespace {

// Parses down to the single call of a one-line script. EXPECT is used because gtest's ASSERT
// macros need a function that returns void; a wrong step count therefore returns slot -1 with no
// arguments instead of reading a step that is not there. std::get throws if the step is a
// directive.
CallStep OnlyCall(const ParseResult& r) {
    EXPECT_TRUE(r.ok()) << (r.errors.empty() ? "" : r.errors.front().text());
    EXPECT_EQ(r.script.steps.size(), 1u);
    if (r.script.steps.size() != 1) return CallStep{-1, {}};
    return std::get<CallStep>(r.script.steps.front().action);
}

// Keeps the word arguments in order and skips data and out pointers, so an index here matches the
// argument index just for calls made of words alone.
std::vector<uint16_t> Words(const CallStep& c) {
    std::vector<uint16_t> w;
    for (const CallArg& a : c.args)
        if (a.kind == CallArg::Kind::Word) w.push_back(a.word);
    return w;
}

// One row of the error table. gtest requires the name to be unique and made of letters, digits or
// underscores, since it becomes part of the test's name.
struct BadLine {
    const char* name;
    const char* line;
    const char* message;  // part of the error text
};

// gtest finds this by argument-dependent lookup, so it must stay in BadLine's namespace. Without
// it a failure would show the raw bytes of the struct.
void PrintTo(const BadLine& c, std::ostream* os) {
    testing::Fields{os}("name", c.name)("line", c.line)("message", c.message);
}

class ParseErrorTest : public ::testing::TestWithParam<BadLine> {};

// The bad line sits after a comment, a blank line and a good call, so the
// reported line number counts every line.
TEST_P(ParseErrorTest, NamesFileLineAndCause) {
    const std::string text = std::string("# board\n\nSetColor 4\n") + GetParam().line + "\nSetXorMode\n";
    const ParseResult r = ParseScript(text, "scene.vgs");
    ASSERT_EQ(r.errors.size(), 1u);
    const std::string error = r.errors.front().text();
    // rfind with position 0 matches at the start alone, so the text must begin with the file and
    // line.
    EXPECT_EQ(error.rfind("scene.vgs:4: error: ", 0), 0u) << error;
    EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
}

// Many rows sit just past a limit. 9FFF:00F0 has a segment below A000, yet its linear address is
// 0xA00E0, so looking at the segment alone would miss it. 1:FFF0 with 17 bytes ends one byte
// beyond offset FFFF. Byte parameters take -128 to 255 and words -32768 to 65535, the signed and
// unsigned ranges joined. Bracket values are hexadecimal, so 100 there is 256 and does not fit a
// byte. Parameter numbers in the messages count from 1.
INSTANTIATE_TEST_SUITE_P(
    Lines, ParseErrorTest,
    ::testing::Values(BadLine{"UnknownEntry", "DrawLne 1 2 3 4", "unknown entry 'DrawLne'"},
                      BadLine{"PrintMemoryOfTheWindow", "@print-memory A000:0000 4", "the adapter's window"},
                      BadLine{"PrintMemoryIntoTheWindow", "@print-memory 9FFF:00F0 32", "the adapter's window"},
                      BadLine{"PrintMemoryWithoutColon", "@print-memory 9BFF 4", "usage: @print-memory"},
                      BadLine{"PrintMemoryNotHex", "@print-memory 9BFG:0000 4", "usage: @print-memory"},
                      BadLine{"PrintMemoryOfNothing", "@print-memory 9BFF:0000 0", "the byte count"},
                      BadLine{"PrintVideoWithoutCount", "@print-video 1:8000", "usage: @print-video"},
                      BadLine{"PrintVideoOfBankTwo", "@print-video 2:0000 1", "banks 0 and 1"},
                      BadLine{"PrintVideoPastTheBank", "@print-video 1:FFF0 17", "past the end of the bank"},
                      BadLine{"LoadEntryAsACall", "LoadEntry 1 2", "@load"},
                      BadLine{"UnknownDirective", "@frobnicate", "unknown directive '@frobnicate'"},
                      BadLine{"TooFewParameters", "DrawLine 1 2 3", "DrawLine takes 4 parameters (x1 y1 x2 y2), got 3"},
                      BadLine{"TooManyParameters", "DrawLine 1 2 3 4 5", "takes 4 parameters (x1 y1 x2 y2), got 5"},
                      BadLine{"MissingParameter", "OpenDisplay", "OpenDisplay takes 1 parameter (zoomLimit), got 0"},
                      BadLine{"ParameterOfNone", "CloseDisplay 0", "takes 0 parameters, got 1"},
                      BadLine{"ByteTooLarge", "SetColor 256", "out of range (-128 to 255)"},
                      BadLine{"ByteTooSmall", "SetColor -129", "out of range"},
                      BadLine{"WordTooLarge", "DrawLine 0 0 65536 0", "out of range (-32768 to 65535)"},
                      BadLine{"WordTooSmall", "DrawLine 0 -32769 0 0", "out of range"},
                      BadLine{"NumberTooLong", "DrawLine 0 0 0 99999999999999999999", "out of range"},
                      BadLine{"LetterAfterDigits", "SetColor 12q", "'12q' is not a number"},
                      BadLine{"BadHexDigit", "SetColor 0xG", "is not a number"},
                      BadLine{"StringForANumber", "SetColor \"red\"", "parameter 1 of SetColor must be a number"},
                      BadLine{"StringCallTooShort", "DrawText 10 \"U1\" 5", "DrawText takes 4 parameters (limit text x y), got 3"},
                      BadLine{"StringNotClosed", "DrawText 10 \"U1 5 5", "string is not closed"},
                      BadLine{"UnknownEscape", "DrawText 10 \"a\\qb\" 5 5", "unknown escape \\q"},
                      BadLine{"ShortHexEscape", "DrawText 10 \"\\x4\" 5 5", "\\x needs two hexadecimal digits"},
                      BadLine{"NumberForAString", "DrawText 10 55 5 5",
                              "parameter 2 of DrawText must be a string or bytes"},
                      BadLine{"StringForBytes", "DrawBitmap \"img\" 1 1 0 0 7 0 0", "must be bytes in brackets"},
                      BadLine{"BracketValueNotAByte", "DrawBitmap [FF 0 100] 1 1 0 0 7 0 0",
                              "'100' in brackets is not a byte"},
                      BadLine{"BracketNotClosed", "DrawBitmap [FF 00 1 1 0 0 7 0 0", "'[' is not closed"},
                      BadLine{"PairNotClosed", "DrawPointList 1 (1,2", "'(' is not closed"},
                      BadLine{"PairOfThree", "DrawPointList 1 (1,2,3)", "a pair takes two numbers"},
                      BadLine{"PairValueTooLarge", "DrawPointList 1 (1,70000)", "out of range"},
                      BadLine{"StrayParenthesis", "DrawLine 1 2) 3 4", "unexpected ')'"},
                      BadLine{"QuotedEntryName", "\"DrawLine\" 1 2 3 4", "begins with an entry name or a directive"},
                      BadLine{"LoadWithTwoValues", "@load 1 2", "usage: @load"},
                      BadLine{"DosLargestNegative", "@dos-largest -1", "out of range (0 to 65535)"},
                      BadLine{"UnknownAdapterState", "@adapter maybe", "usage: @adapter absent|present"},
                      BadLine{"PixelXOffScreen", "@set-pixels 0 0 1024 0 1", "X1: 1024 is out of range (0 to 1023)"},
                      BadLine{"PixelValueTooLarge", "@set-pixels 0 0 0 0 16", "out of range (0 to 15)"},
                      BadLine{"CornersExchanged", "@set-pixels 5 0 4 0 1", "top-left corner"},
                      BadLine{"PrintRowOffScreen", "@print-pixels 0 0 0 768", "out of range (0 to 767)"},
                      BadLine{"PrintStateWithAValue", "@print-state now", "usage: @print-state"}),
    testing::ByName());

TEST(ParseScript, ReportsEveryBadLineAndKeepsNoStepsFromThem) {
    const ParseResult r = ParseScript("SetColor 999\nSetColor 3\nDrawLine 1\n", "s.vgs");
    ASSERT_EQ(r.errors.size(), 2u);
    EXPECT_EQ(r.errors[0].where.line, 1);
    EXPECT_EQ(r.errors[1].where.line, 3);
    EXPECT_FALSE(r.ok());
}

TEST(ParseScript, ALeadingByteOrderMarkAndCrLfLineEndsAreAccepted) {
    // The C++ escape \xBF ends at the S because S is not a hexadecimal digit. An entry name
    // starting with A to F would be drawn into the escape, so the literal would have to be split
    // there.
    const ParseResult r = ParseScript("\xEF\xBB\xBFSetColor 3\r\n# note\r\nSetColor 4\r\n", "s.vgs");
    ASSERT_TRUE(r.ok()) << r.errors.front().text();
    ASSERT_EQ(r.script.steps.size(), 2u);
    EXPECT_EQ(r.script.steps[1].where.line, 3);
    // Only at the very start: elsewhere the same bytes are an error.
    EXPECT_FALSE(ParseScript("SetColor 3\n\xEF\xBB\xBFSetColor 4\n", "s.vgs").ok());
}

// The length is stored in one byte, so 255 is the largest that fits; 256 would come out as 0.
TEST(ParseScript, LengthPrefixedStringsStopAt255Characters) {
    const std::string ok(255, 'a'), tooLong(256, 'a');
    EXPECT_TRUE(ParseScript("DrawPText \"" + ok + "\" 0 0", "s").ok());
    const ParseResult r = ParseScript("DrawPText \"" + tooLong + "\" 0 0", "s");
    ASSERT_EQ(r.errors.size(), 1u);
    EXPECT_NE(r.errors[0].message.find("at most 255 characters"), std::string::npos);
    // The NUL-terminated entries have no such bound.
    EXPECT_TRUE(ParseScript("DrawText 300 \"" + tooLong + "\" 0 0", "s").ok());
}

// Hexadecimal may be written with 0x in front or h behind, commas separate like spaces, and a sign
// may precede either base. Negative numbers become their 16-bit two's complement: -0x10 is 0x10000
// - 16 = 0xFFF0.
TEST(ParseScript, NumbersInEveryWrittenForm) {
    const CallStep c = OnlyCall(ParseScript("DrawLine 0x1F, 1Fh -32768 65535 # the rest is a comment", "s"));
    EXPECT_EQ(Words(c), (std::vector<uint16_t>{0x1F, 0x1F, 0x8000, 0xFFFF}));
    EXPECT_EQ(Words(OnlyCall(ParseScript("DrawLine -1 +7 0FFh -0x10", "s"))),
              (std::vector<uint16_t>{0xFFFF, 7, 0xFF, 0xFFF0}));
    // A byte parameter is cut to eight bits before it is held as a word: -128 gives 0x80 and not
    // 0xFF80.
    EXPECT_EQ(Words(OnlyCall(ParseScript("SetColor -128", "s"))), std::vector<uint16_t>{0x80});
    EXPECT_EQ(Words(OnlyCall(ParseScript("SetColor 255", "s"))), std::vector<uint16_t>{0xFF});
}

TEST(ParseScript, NulTerminatedStringsGetTheirNulAndEscapes) {
    // The raw literal hands the backslashes to the script parser untouched, while the expected
    // string below has them resolved by the compiler. The # inside the quotes must not begin a
    // comment.
    const CallStep c = OnlyCall(ParseScript(R"(DrawText 40 "R1 \"10k\"\\\n\r\t\x7F#" 100 -20)", "s"));
    ASSERT_EQ(c.args.size(), 4u);
    EXPECT_EQ(c.args[0].word, 40);
    ASSERT_EQ(c.args[1].kind, CallArg::Kind::Data);
    const std::string expected = "R1 \"10k\"\\\n\r\t\x7F#";
    std::vector<uint8_t> bytes(expected.begin(), expected.end());
    // The parser adds the terminating NUL to the data itself, so it counts as one of the
    // argument's bytes.
    bytes.push_back(0);
    EXPECT_EQ(c.args[1].data, bytes);
    // 0x10000 - 20 = 0xFFEC.
    EXPECT_EQ(c.args[3].word, 0xFFEC);
}

// The length 3 comes first and no NUL follows the text.
TEST(ParseScript, LengthPrefixedStringsGetTheirLengthByte) {
    const CallStep c = OnlyCall(ParseScript("DrawStrokePText \"GND\" 10 10 4", "s"));
    EXPECT_EQ(c.args[0].data, (std::vector<uint8_t>{3, 'G', 'N', 'D'}));
}

TEST(ParseScript, BracketsArePlacedExactlyAsWritten) {
    // Also for a string parameter: no NUL and no length byte is added.
    EXPECT_EQ(OnlyCall(ParseScript("DrawStrokeText 2 [00 FF] 0 0 1", "s")).args[1].data,
              (std::vector<uint8_t>{0x00, 0xFF}));
    // Values in brackets are hexadecimal without a prefix, one or two digits each, parted by
    // commas or spaces: 4 becomes 0x04 and a becomes 0x0A.
    const CallStep bitmap = OnlyCall(ParseScript("DrawBitmap [FF,00 81 4 a] 5 1 0 0 7 4 0", "s"));
    EXPECT_EQ(bitmap.args[0].data, (std::vector<uint8_t>{0xFF, 0x00, 0x81, 0x04, 0x0A}));
    // Empty brackets still make a data argument, of no bytes, so the parameter count is met.
    EXPECT_EQ(OnlyCall(ParseScript("DrawBitmap [] 0 0 0 0 0 0 0", "s")).args[0].data.size(), 0u);
}

TEST(ParseScript, PointListPlacesEveryPairWhateverTheCount) {
    // The count says 2 but three pairs are written, and the parser keeps both as they stand. That
    // lets a script pass a count that disagrees with its list.
    const CallStep c = OnlyCall(ParseScript("DrawPointList 2 (10,10) ( -1 , 0 ) (2,0x100)", "s"));
    EXPECT_EQ(c.args[0].word, 2);
    // Each pair is x then y, two bytes each with the low byte first: -1 is FF FF and 0x100 is 00
    // 01, twelve bytes in total.
    EXPECT_EQ(c.args[1].data, (std::vector<uint8_t>{10, 0, 10, 0, 0xFF, 0xFF, 0, 0, 2, 0, 0, 1}));
    EXPECT_EQ(OnlyCall(ParseScript("DrawPointList 1 [05 00 06 00]", "s")).args[1].data,
              (std::vector<uint8_t>{5, 0, 6, 0}));
    // No pairs at all: the count alone, still a call with a pointer to nothing.
    const CallStep none = OnlyCall(ParseScript("DrawPointList 0", "s"));
    ASSERT_EQ(none.args.size(), 2u);
    EXPECT_EQ(none.args[1].kind, CallArg::Kind::Data);
    EXPECT_TRUE(none.args[1].data.empty());
    // The pairs may be left out, but the count may not.
    EXPECT_FALSE(ParseScript("DrawPointList", "s").ok());
}

// The parser puts an Out argument at each place where the entry expects a pointer to a result.
// OpenDisplay is written with one value yet gets three arguments, with the 4 in the middle, so
// argument indexes follow the entry's parameters and not the script's words.
TEST(ParseScript, OutPointersAreLeftOutOfTheScript) {
    const CallStep open = OnlyCall(ParseScript("OpenDisplay 4", "s"));
    ASSERT_EQ(open.args.size(), 3u);
    EXPECT_EQ(open.args[0].kind, CallArg::Kind::Out);
    EXPECT_EQ(open.args[1].word, 4);
    EXPECT_EQ(open.args[2].kind, CallArg::Kind::Out);
    // Nothing is written after the name, and both arguments are out pointers.
    EXPECT_EQ(OnlyCall(ParseScript("GetScreenExtent", "s")).args.size(), 2u);
    const CallStep read = OnlyCall(ParseScript("ReadScreenRows 700 100", "s"));
    EXPECT_EQ(read.args[2].kind, CallArg::Kind::Out);
}

TEST(ParseScript, Directives) {
    const ParseResult r = ParseScript(
        "@load\n@load 0xA55A\n@dos-largest 1026\n@adapter absent\n@adapter present\n"
        "@set-pixels 1 2 3 4 15\n@print-pixels 0 0 1023 767\n@print-state\n@print-stats\n@reset-stats\n",
        "s");
    ASSERT_TRUE(r.ok()) << r.errors.front().text();
    ASSERT_EQ(r.script.steps.size(), 10u);
    // A bare @load uses signature 0xA55B; a written value replaces it.
    EXPECT_EQ(std::get<LoadStep>(r.script.steps[0].action).signature, 0xA55B);
    EXPECT_EQ(std::get<LoadStep>(r.script.steps[1].action).signature, 0xA55A);
    EXPECT_EQ(std::get<DosLargestStep>(r.script.steps[2].action).paragraphs, 1026);
    EXPECT_FALSE(std::get<AdapterStep>(r.script.steps[3].action).present);
    EXPECT_TRUE(std::get<AdapterStep>(r.script.steps[4].action).present);
    const SetPixelsStep set = std::get<SetPixelsStep>(r.script.steps[5].action);
    EXPECT_EQ((std::vector<int>{set.x0, set.y0, set.x1, set.y1, set.value}), (std::vector<int>{1, 2, 3, 4, 15}));
    EXPECT_EQ(r.script.steps[9].where.line, 10);
}

}  // namespace
}  // namespace vegadrv::host
