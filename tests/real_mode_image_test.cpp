// The 16-bit image as a host finds it: the header, the entry table and the
// far-return stubs, checked against the core's own entry table.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "entries/entry_table.hpp"
#include "foundation/image_layout.hpp"
#include "text/banner_texts.hpp"

namespace vegadrv {
namespace {

#if defined(VEGADRV16_IMAGE)

std::vector<uint8_t> ReadImage() {
    std::ifstream in(VEGADRV16_IMAGE, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

uint16_t WordAt(const std::vector<uint8_t>& v, size_t at) {
    return static_cast<uint16_t>(v.at(at) | v.at(at + 1) << 8);
}

// mov ax, slot / call near / retf bytes
struct Stub {
    bool wellFormed;
    uint16_t slot;
    uint16_t callTarget;
    uint16_t bytesRemoved;
};

Stub StubAt(const std::vector<uint8_t>& v, uint16_t at) {
    Stub s{};
    s.wellFormed = v.at(at) == 0xB8 && v.at(at + 3u) == 0xE8 && v.at(at + 6u) == 0xCA;
    s.slot = WordAt(v, at + 1u);
    s.callTarget = static_cast<uint16_t>(at + 6u + WordAt(v, at + 4u));
    s.bytesRemoved = WordAt(v, at + 7u);
    return s;
}

TEST(RealModeImage, HeaderHoldsTheJumpTheDescriptionPointerAndTheBanner) {
    const std::vector<uint8_t> img = ReadImage();
    ASSERT_EQ(img.size(), size_t{image::kRealModeLayout.dataParagraph} * 16 + image::kRealModeLayout.dataBytes);

    ASSERT_EQ(img[0], 0xE9);
    const uint16_t load = static_cast<uint16_t>(3 + WordAt(img, 1));
    ASSERT_LT(load, image::kRealModeLayout.codeBytes);
    const Stub s = StubAt(img, load);
    EXPECT_TRUE(s.wellFormed);
    EXPECT_EQ(s.slot, 0xFFFF);
    EXPECT_EQ(s.bytesRemoved, LoadEntrySpec.bytesRemoved());

    // The pointer's segment is relative to the image until the loader fixes it.
    EXPECT_EQ(WordAt(img, 3), image::kAdapterDescriptionOffset);
    EXPECT_EQ(WordAt(img, 5), image::kRealModeLayout.dataParagraph);
    const size_t description = size_t{image::kRealModeLayout.dataParagraph} * 16 + image::kAdapterDescriptionOffset;
    const auto text = img.begin() + static_cast<std::ptrdiff_t>(description);
    EXPECT_EQ(std::string(text, std::find(text, img.end(), 0)), AdapterDescription);  // never past the image

    const std::string banner(image::kBanner, sizeof(image::kBanner) - 1);
    EXPECT_EQ(std::string(img.begin() + image::kBannerOffset, img.begin() + image::kBannerOffset + banner.size()),
              banner);
    EXPECT_EQ(banner.substr(banner.size() - 3), "\r\n$");
}

TEST(RealModeImage, EverySlotLeadsToAStubThatRemovesItsParameters) {
    const std::vector<uint8_t> img = ReadImage();
    ASSERT_EQ(img.size(), size_t{image::kRealModeLayout.dataParagraph} * 16 + image::kRealModeLayout.dataBytes);
    const uint16_t load = static_cast<uint16_t>(3 + WordAt(img, 1));
    const uint16_t glue = StubAt(img, load).callTarget;
    const unsigned tableEnd = image::kEntryTableOffset + 2u * image::kEntryCount;

    for (int k = 0; k < image::kEntryCount; ++k) {
        const uint16_t at = WordAt(img, image::kEntryTableOffset + 2u * static_cast<unsigned>(k));
        ASSERT_GE(at, tableEnd) << "slot " << k;
        ASSERT_LT(at, image::kRealModeLayout.codeBytes) << "slot " << k;
        const Stub s = StubAt(img, at);
        EXPECT_TRUE(s.wellFormed) << "slot " << k;
        EXPECT_EQ(s.slot, k);
        EXPECT_EQ(s.callTarget, glue) << "slot " << k;
        EXPECT_EQ(s.bytesRemoved, EntryTable[k].bytesRemoved()) << "slot " << k << " " << EntryTable[k].name;
    }
}

#else

TEST(RealModeImage, NotBuilt) { GTEST_SKIP() << "the 16-bit image is not part of this build"; }

#endif

}  // namespace
}  // namespace vegadrv
