/*
 * Checks what a host program relies on when it loads the driver and calls it: the results and side
 * effects of loading under different signatures, the header bytes of the loaded image, and the
 * table of entries. The table is compared slot by slot with a separately written list, so a
 * changed order, parameter kind or stack size shows up here. The later tests make calls through a
 * host session, which pushes the parameter words, runs the entry and checks that the stack comes
 * back level. They cover a reserved entry, entries without a routine and a call with the wrong
 * number of words. A session has to load the driver before it calls an entry.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "case_names.hpp"
#include "entries/entry_table.hpp"
#include "foundation/image_layout.hpp"
#include "host/session/host_error.hpp"
#include "host/session/host_session.hpp"

namespace vegadrv {
namespace {

// The two effects vary independently: 0xA55A gets the colours only, 0xA55B gets both, and the
// other signatures tried get only the shrinking and printing.
struct SignatureCase {
    uint16_t signature;
    bool colorsWritten;
    bool shrunkAndPrinted;
};

void PrintTo(const SignatureCase& c, std::ostream* os) {
    testing::Fields{os}("signature", c.signature)("colorsWritten", c.colorsWritten)(
        "shrunkAndPrinted", c.shrunkAndPrinted);
}

class LoadEntryTest : public ::testing::TestWithParam<SignatureCase> {};

TEST_P(LoadEntryTest, HostKindsSeeTheirOwnEffects) {
    const SignatureCase c = GetParam();
    host::HostSession h;
    h.loadImage();
    // Read before load(), because a host that has its block shrunk would otherwise leave no
    // earlier size to compare with.
    const uint16_t blockBefore = h.image().blockParagraphs;
    const host::LoadResult r = h.load(c.signature);

    EXPECT_EQ(r.residentParagraphs, 0x4C2);
    EXPECT_EQ(r.driverCode, 13);
    EXPECT_EQ(r.entryTablePtr, (FarPtr{image::kEntryTableOffset, h.image().codeSegment}));
    // 0xFFFF is what the result holds when loading does not write the colour count, so it marks
    // the untouched case.
    EXPECT_EQ(r.colors, c.colorsWritten ? 16 : 0xFFFF);

    // The block is found by its segment. If none matches, the size stays 0 and the comparison with
    // 0x4C2 paragraphs (1218 * 16 = 19488 bytes) fails.
    uint16_t blockAfter = 0;
    for (const auto& b : h.machine().dos.blocks())
        if (b.segment == h.image().codeSegment) blockAfter = b.paragraphs;
    if (c.shrunkAndPrinted) {
        EXPECT_EQ(blockAfter, 0x4C2);
        // The last two bytes of kBanner are left out because they are not part of the printed
        // text; in the image the text stops at '$'.
        EXPECT_EQ(h.machine().console, std::string(image::kBanner, sizeof(image::kBanner) - 2));
    } else {
        EXPECT_EQ(blockAfter, blockBefore);
        EXPECT_EQ(h.machine().console, "");
    }
}

INSTANTIATE_TEST_SUITE_P(Signatures, LoadEntryTest,
                         ::testing::Values(SignatureCase{0xA55A, true, false}, SignatureCase{0xA55B, true, true},
                                           SignatureCase{0x0000, false, true}, SignatureCase{0x1234, false, true}),
                         [](const auto& info) {
                             // The name is nine letters, four hex digits and a terminating zero,
                             // 14 bytes in all. The zero padding makes signature 0 read
                             // Signature0000.
                             char name[16];
                             std::snprintf(name, sizeof name, "Signature%04X", info.param.signature);
                             return std::string(name);
                         });

TEST(ImageHeader, JumpPointerAndBannerLieWhereTheHostLooks) {
    host::HostSession h;
    h.loadImage();
    machine::Machine& m = h.machine();
    const uint16_t cs = h.image().codeSegment;
    // 0xE9 is the x86 near jump, one opcode byte and a 16-bit displacement. It fills offsets 0 to
    // 2, so the far pointer follows at 3 (offset word) and 5 (segment word), and the banner at 7.
    EXPECT_EQ(m.readByte(FarPtr{0, cs}), 0xE9);
    const FarPtr description{m.readWord(FarPtr{3, cs}), m.readWord(FarPtr{5, cs})};
    // The stored segment has to be relative to where the image was loaded, so it is compared with
    // the code segment plus a fixed distance.
    EXPECT_EQ(description.segment, cs + 0x360);
    std::string text;
    for (FarPtr p = description; m.readByte(p) != 0; p = p + 1) text += static_cast<char>(m.readByte(p));
    EXPECT_EQ(text, "Vega VGA  Video Graphics Adapter 1024x768 16 color");
    std::string banner;
    for (FarPtr p{7, cs}; m.readByte(p) != '$'; p = p + 1) banner += static_cast<char>(m.readByte(p));
    // Stops the test on a shorter banner, for which size() - 2 would wrap round and substr would
    // throw.
    ASSERT_GE(banner.size(), 2u);
    EXPECT_EQ(banner.substr(banner.size() - 2), "\r\n");
    EXPECT_EQ(banner.find('\n'), banner.size() - 1);  // one line
}

// Each entry's name, parameter kinds in declaration order (W a 16-bit word,
// B an 8-bit value in its word, F a far pointer) and result kind (- none, W a
// 16-bit value, F a far pointer), and the bytes the host's calling convention
// makes it remove, as the host sees the table.
struct ExpectedEntry {
    const char* name;
    const char* params;
    char result;
    // A word and a byte each take two bytes of stack and a far pointer four, so "FWF" removes 4 +
    // 2 + 4 = 10.
    int bytesRemoved;
};

// The index is the slot number, so the order of the rows matters as much as their contents. Too
// many rows do not compile; too few leave rows with null names at the end.
constexpr ExpectedEntry kExpectedEntries[image::kEntryCount] = {
    /*  0 */ {"OpenDisplay", "FWF", 'W', 10},
    /*  1 */ {"CloseDisplay", "", '-', 0},
    /*  2 */ {"AllocateBuffers", "FWF", 'W', 10},
    /*  3 */ {"FreeBuffers", "", '-', 0},
    /*  4 */ {"GetWorkBuffer", "", 'F', 0},
    /*  5 */ {"ShowBanner", "", '-', 0},
    /*  6 */ {"GetScreenExtent", "FF", '-', 8},
    /*  7 */ {"GetColor", "", 'W', 0},
    /*  8 */ {"SetColor", "B", '-', 2},
    /*  9 */ {"GetZoom", "", 'W', 0},
    /* 10 */ {"SetZoom", "W", '-', 2},
    /* 11 */ {"SetWindow", "WWWW", '-', 8},
    /* 12 */ {"SetViewOrigin", "WW", '-', 4},
    /* 13 */ {"ShowCursor", "BWW", '-', 6},
    /* 14 */ {"SetCursorStyle", "BW", '-', 4},
    /* 15 */ {"SaveDrawState", "", '-', 0},
    /* 16 */ {"RestoreDrawState", "", '-', 0},
    /* 17 */ {"FillArcBand", "WWWWWWWW", '-', 16},
    /* 18 */ {"Reserved18", "WWW", '-', 6},
    /* 19 */ {"DrawBoldLine", "WWWW", '-', 8},
    /* 20 */ {"DrawBoldLineRel", "WW", '-', 4},
    /* 21 */ {"DrawOval", "WWWWB", '-', 10},
    /* 22 */ {"DrawOvalRel", "WWWWB", '-', 10},
    /* 23 */ {"DrawDashedLine", "WWWW", '-', 8},
    /* 24 */ {"DrawDashedLineRel", "WW", '-', 4},
    /* 25 */ {"DrawGrid", "W", '-', 2},
    /* 26 */ {"DrawGridOffset", "WWW", '-', 6},
    /* 27 */ {"DrawPointList", "WF", '-', 6},
    /* 28 */ {"DrawLine", "WWWW", '-', 8},
    /* 29 */ {"DrawLineRel", "WW", '-', 4},
    /* 30 */ {"MoveTo", "WW", '-', 4},
    /* 31 */ {"MoveRel", "WW", '-', 4},
    /* 32 */ {"DrawBitmap", "FWWWWWWB", '-', 18},
    /* 33 */ {"DrawText", "WFWW", '-', 10},
    /* 34 */ {"DrawTextRel", "WFWW", '-', 10},
    /* 35 */ {"DrawStrokeText", "WFWWW", '-', 12},
    /* 36 */ {"DrawStrokeTextRel", "WFWWW", '-', 12},
    /* 37 */ {"DrawPText", "FWW", '-', 8},
    /* 38 */ {"DrawPTextRel", "FWW", '-', 8},
    /* 39 */ {"DrawStrokePText", "FWWW", '-', 10},
    /* 40 */ {"DrawStrokePTextRel", "FWWW", '-', 10},
    /* 41 */ {"DrawTrace", "WWWWWB", '-', 12},
    /* 42 */ {"DrawTraceRel", "WWWB", '-', 8},
    /* 43 */ {"EraseRect", "WWWW", '-', 8},
    /* 44 */ {"FillRect", "WWWW", '-', 8},
    /* 45 */ {"InvertRect", "WWWW", '-', 8},
    /* 46 */ {"SetHighlightMode", "", '-', 0},
    /* 47 */ {"SetNormalMode", "", '-', 0},
    /* 48 */ {"SetXorMode", "", '-', 0},
    /* 49 */ {"SaveRegion", "WWWW", '-', 8},
    /* 50 */ {"RestoreRegion", "", '-', 0},
    /* 51 */ {"ReadScreenRows", "WWF", '-', 8},
};

std::string ParamLetters(const EntrySpec& e) {
    std::string letters;
    // Only the first paramCount kinds are read. A kind that is neither Word nor Byte is written as
    // F, so a new kind would need its own letter here.
    for (int i = 0; i < e.paramCount; ++i)
        letters += e.params[i] == ParamKind::Word ? 'W' : e.params[i] == ParamKind::Byte ? 'B' : 'F';
    return letters;
}

char ResultLetter(const EntrySpec& e) {
    return e.result == ResultKind::None ? '-' : e.result == ResultKind::Word ? 'W' : 'F';
}

TEST(EntryTable, EverySlotHasItsNameParametersResultAndBytesRemoved) {
    for (int k = 0; k < image::kEntryCount; ++k) {
        const ExpectedEntry& want = kExpectedEntries[k];
        const EntrySpec& e = EntryTable[k];
        EXPECT_STREQ(e.name, want.name) << "slot " << k;
        EXPECT_EQ(ParamLetters(e), want.params) << "slot " << k << " " << want.name;
        EXPECT_EQ(ResultLetter(e), want.result) << "slot " << k << " " << want.name;
        EXPECT_EQ(e.bytesRemoved(), want.bytesRemoved) << "slot " << k << " " << want.name;
    }
    // The load entry is checked by itself because it has no slot in the table.
    EXPECT_EQ(ParamLetters(LoadEntrySpec), "F");
    EXPECT_EQ(ResultLetter(LoadEntrySpec), 'W');
    EXPECT_EQ(LoadEntrySpec.bytesRemoved(), 4);
}

TEST(EntryTable, Reserved18TakesItsThreeWordsAndChangesNoState) {
    host::HostSession h;
    h.load(0xA55A);
    // This is a copy, so it keeps the state from before the call for the comparison afterwards.
    const DriverState before = h.driver().state;
    // The call would also throw if the entry removed anything but the six bytes of its three
    // words.
    EXPECT_NO_THROW(h.call("Reserved18", {0x1234, 0xFFFF, 0x0000}));
    EXPECT_TRUE(before == h.driver().state);
}

// A slot declared before its routine is built keeps the parameter list of
// the routine it will get, and has no routine.
TEST(EntryTable, AnUnbuiltSlotDeclaresTheParametersOfItsEntry) {
    // The first template argument is the result type and the others are the parameters in order,
    // here a word and a far pointer, six bytes in all.
    const EntrySpec declared = Unbuilt<void, int16_t, FarPtr>("DrawPointList");
    const EntrySpec& built = EntryTable[host::SlotOf("DrawPointList")];
    EXPECT_EQ(declared.thunk, nullptr);
    // The loop below indexes both lists with one count, so the test stops here if the counts
    // differ.
    ASSERT_EQ(declared.paramCount, built.paramCount);
    for (int i = 0; i < declared.paramCount; ++i) EXPECT_EQ(declared.params[i], built.params[i]) << i;
    EXPECT_EQ(declared.result, built.result);
    EXPECT_EQ(declared.bytesRemoved(), built.bytesRemoved());
}

// The driver's table with the routines of a few slots taken out, so that the
// path of an unbuilt entry is tested whichever slots the driver builds.
struct WithoutRoutines {
    // Works on a copy, so EntryTable keeps its routines for the other tests. A slot number outside
    // the table, a negative one included, makes at() throw instead of writing past the array.
    explicit WithoutRoutines(std::initializer_list<const char*> names) {
        std::copy(std::begin(EntryTable), std::end(EntryTable), entries.begin());
        for (const char* name : names) entries.at(static_cast<size_t>(host::SlotOf(name))).thunk = nullptr;
    }
    std::array<EntrySpec, image::kEntryCount> entries;
};

TEST(EntryTable, CallingAnEntryThatIsNotBuiltNamesItAndLeavesTheStackAndStateAlone) {
    const WithoutRoutines table{"SetColor", "GetWorkBuffer", "DrawText"};
    host::HostSession h;
    // The replaced table is given to the session before loading, and it is declared before the
    // session so that it outlives it.
    h.useEntries(table.entries);
    h.load(0xA55A);
    const uint16_t sp = h.machine().sp;
    const DriverState before = h.driver().state;
    const std::pair<const char*, std::vector<uint16_t>> calls[] = {
        {"SetColor", {4}}, {"GetWorkBuffer", {}}, {"DrawText", {3, 0x1000, 0x0000, 10, 10}}};
    for (const auto& [name, words] : calls) {
        try {
            h.call(name, words);
            ADD_FAILURE() << name << " ran";
        } catch (const host::NotBuiltError& e) {
            EXPECT_EQ(e.entryName, name);
            EXPECT_STREQ(e.what(), (std::string("entry ") + name + " is not built yet").c_str());
        }
        // The refused call must leave no words on the stack, even for DrawText, which was given
        // ten bytes.
        EXPECT_EQ(h.machine().sp, sp) << name;
    }
    EXPECT_TRUE(before == h.driver().state);
    EXPECT_EQ(h.call("GetColor"), 15u);  // the slots left alone still run
}

}  // namespace
}  // namespace vegadrv

namespace vegadrv {
namespace {

TEST(HostCall, AStackThatDoesNotComeBackIsReportedWithTheBytesRemoved) {
    host::HostSession h;
    h.load(0xA55A);
    const uint16_t sp = h.machine().sp;
    try {
        // Two words put four bytes on the stack and the entry takes off two, so sp ends two bytes
        // away from where it began.
        h.call("SetColor", {1, 2});  // one word too many: the entry removes two bytes
        ADD_FAILURE() << "no error";
    } catch (const host::HostError& e) {
        EXPECT_STREQ(e.what(), "entry SetColor removed 2 bytes of parameters instead of 4");
    }
    // Puts the stack level again by hand, so that the next call does not start from the shifted
    // pointer.
    h.machine().sp = sp;
    // The colour did change: the mismatch is found after the entry has run, so the error does not
    // undo its effect.
    EXPECT_EQ(h.call("GetColor"), 2u);  // the entry read the word pushed last
}

}  // namespace
}  // namespace vegadrv
