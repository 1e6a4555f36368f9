#include <gtest/gtest.h>

#include <cstring>

#include "entries/entry_table.hpp"
#include "foundation/image_layout.hpp"
#include "host/host_error.hpp"
#include "host/host_session.hpp"

namespace vegadrv {
namespace {

struct SignatureCase {
    uint16_t signature;
    bool colorsWritten;
    bool shrunkAndPrinted;
};

class LoadEntryTest : public ::testing::TestWithParam<SignatureCase> {};

TEST_P(LoadEntryTest, HostKindsSeeTheirOwnEffects) {
    const SignatureCase c = GetParam();
    host::HostSession h;
    h.loadImage();
    const uint16_t blockBefore = h.image().blockParagraphs;
    const host::LoadResult r = h.load(c.signature);

    EXPECT_EQ(r.residentParagraphs, 0x4C2);
    EXPECT_EQ(r.driverCode, 13);
    EXPECT_EQ(r.entryTablePtr, (FarPtr{image::kEntryTableOffset, h.image().codeSegment}));
    EXPECT_EQ(r.colors, c.colorsWritten ? 16 : 0xFFFF);

    uint16_t blockAfter = 0;
    for (const auto& b : h.machine().dos.blocks())
        if (b.segment == h.image().codeSegment) blockAfter = b.paragraphs;
    if (c.shrunkAndPrinted) {
        EXPECT_EQ(blockAfter, 0x4C2);
        EXPECT_EQ(h.machine().console, std::string(image::kBanner, sizeof(image::kBanner) - 2));
    } else {
        EXPECT_EQ(blockAfter, blockBefore);
        EXPECT_EQ(h.machine().console, "");
    }
}

INSTANTIATE_TEST_SUITE_P(Signatures, LoadEntryTest,
                         ::testing::Values(SignatureCase{0xA55A, true, false}, SignatureCase{0xA55B, true, true},
                                           SignatureCase{0x0000, false, true}, SignatureCase{0x1234, false, true}));

TEST(ImageHeader, JumpPointerAndBannerLieWhereTheHostLooks) {
    host::HostSession h;
    h.loadImage();
    machine::Machine& m = h.machine();
    const uint16_t cs = h.image().codeSegment;
    EXPECT_EQ(m.readByte(FarPtr{0, cs}), 0xE9);
    const FarPtr description{m.readWord(FarPtr{3, cs}), m.readWord(FarPtr{5, cs})};
    EXPECT_EQ(description.segment, cs + 0x360);
    std::string text;
    for (FarPtr p = description; m.readByte(p) != 0; p = p + 1) text += static_cast<char>(m.readByte(p));
    EXPECT_EQ(text, "Vega VGA  Video Graphics Adapter 1024x768 16 color");
    std::string banner;
    for (FarPtr p{7, cs}; m.readByte(p) != '$'; p = p + 1) banner += static_cast<char>(m.readByte(p));
    ASSERT_GE(banner.size(), 2u);
    EXPECT_EQ(banner.substr(banner.size() - 2), "\r\n");
    EXPECT_EQ(banner.find('\n'), banner.size() - 1);  // one line
}

// Bytes each slot removes, as the host's calling convention fixes them.
constexpr uint8_t kBytesRemoved[52] = {10, 0, 10, 0, 0, 0, 8, 0, 2, 0, 2, 8, 4, 6, 4, 0, 0, 16, 6, 8,
                                       4,  10, 10, 8, 4, 2, 6, 6, 8, 4, 4, 4, 18, 10, 10, 12, 12, 8, 8, 10,
                                       10, 12, 8, 8, 8, 8, 0, 0, 0, 8, 0, 8};

TEST(EntryTable, EveryParameterListRemovesTheBytesOfTheConvention) {
    for (int k = 0; k < image::kEntryCount; ++k) {
        int words = 0;
        for (int i = 0; i < EntryTable[k].paramCount; ++i) words += WordsOf(EntryTable[k].params[i]);
        EXPECT_EQ(2 * words, kBytesRemoved[k]) << "slot " << k << " " << EntryTable[k].name;
    }
    EXPECT_EQ(LoadEntrySpec.bytesRemoved(), 4);
}

TEST(EntryTable, Reserved18TakesItsThreeWordsAndChangesNoState) {
    host::HostSession h;
    h.load(0xA55A);
    const DriverState before = h.driver().state;
    EXPECT_NO_THROW(h.call("Reserved18", {0x1234, 0xFFFF, 0x0000}));
    EXPECT_TRUE(before == h.driver().state);
}

TEST(EntryTable, CallingAnEntryThatIsNotBuiltNamesIt) {
    host::HostSession h;
    h.load(0xA55A);
    for (int k = 0; k < image::kEntryCount; ++k) {
        if (EntryTable[k].thunk != nullptr) continue;
        std::vector<uint16_t> words(static_cast<size_t>(EntryTable[k].parameterWords()), 0);
        try {
            h.call(k, words);
            ADD_FAILURE() << EntryTable[k].name << " ran";
        } catch (const host::NotBuiltError& e) {
            EXPECT_EQ(e.entryName, EntryTable[k].name);
        }
    }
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
        h.call("SetColor", {1, 2});  // one word too many: the entry removes two bytes
        ADD_FAILURE() << "no error";
    } catch (const host::HostError& e) {
        EXPECT_STREQ(e.what(), "entry SetColor removed 2 bytes of parameters instead of 4");
    }
    h.machine().sp = sp;
    EXPECT_EQ(h.call("GetColor"), 2u);  // the entry read the word pushed last
}

}  // namespace
}  // namespace vegadrv
