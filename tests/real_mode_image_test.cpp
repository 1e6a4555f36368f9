// The 16-bit image as a host finds it: an MZ file whose header fits the file,
// whose relocations list the segment words, and whose load module starts
// with the header, the entry table and the entry stubs, checked against
// the core's own entry table.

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
#include "host/session/mz_image.hpp"
#include "text/banner_texts.hpp"

namespace vegadrv {
namespace {

#if defined(VEGADRV16_IMAGE)

std::vector<uint8_t> ReadFile() {
    std::ifstream in(VEGADRV16_IMAGE, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

uint16_t WordAt(const std::vector<uint8_t>& v, size_t at) {
    return static_cast<uint16_t>(v.at(at) | v.at(at + 1) << 8);
}

// The load module, as the file holds it.
struct Image {
    std::vector<uint8_t> file;
    host::MzImage mz;
    std::vector<uint8_t> module;
    uint16_t dataParagraph;  // from the header's description pointer
};

Image ReadImage() {
    Image img{ReadFile(), {}, {}, 0};
    img.mz = host::ParseMz(img.file);
    img.module.assign(img.file.begin() + static_cast<long>(img.mz.headerBytes()), img.file.end());
    img.dataParagraph = WordAt(img.module, image::kDescriptionPointerOffset + 2u);
    return img;
}

// call near / the parameter bytes / the thunk's code offset
struct Stub {
    bool wellFormed;
    uint16_t callTarget;
    uint16_t bytesRemoved;
    uint16_t thunk;
};

Stub StubAt(const std::vector<uint8_t>& v, uint16_t at) {
    Stub s{};
    s.wellFormed = v.at(at) == 0xE8;
    s.callTarget = static_cast<uint16_t>(at + 3u + WordAt(v, at + 1u));
    s.bytesRemoved = v.at(at + 3u);
    s.thunk = WordAt(v, at + 4u);
    return s;
}

TEST(RealModeImage, MzHeaderFitsTheFile) {
    const Image img = ReadImage();
    const host::MzImage& mz = img.mz;
    EXPECT_EQ(mz.fileBytes(), img.file.size());
    EXPECT_EQ(mz.headerBytes() % 16, 0u);
    EXPECT_GE(mz.relocationTableOffset, host::MzImage::kFixedHeaderBytes);
    EXPECT_LE(mz.relocationTableOffset + 4 * mz.relocations.size(), mz.headerBytes());
    EXPECT_EQ(mz.cs, 0);
    EXPECT_EQ(mz.ip, 0);
    // The driver's own stack: the data segment, up to its end.
    EXPECT_EQ(mz.ss, img.dataParagraph);
    EXPECT_EQ(mz.sp % 16, 0);
    // The minimum allocation covers the data segment with its stack and the
    // two spare paragraphs of the resident size.
    EXPECT_EQ(mz.moduleParagraphs() + mz.minExtraParagraphs, size_t{img.dataParagraph} + mz.sp / 16 + 2);
    EXPECT_LT(img.dataParagraph * 16u, mz.moduleBytes());
}

TEST(RealModeImage, RelocationsListTheSegmentWordsAndNothingElse) {
    const Image img = ReadImage();
    bool descriptionListed = false;
    for (const host::MzRelocation& r : img.mz.relocations) {
        // Every segment reference the image holds is to its data segment.
        EXPECT_EQ(WordAt(img.module, r.moduleOffset()), img.dataParagraph) << "relocation at " << r.moduleOffset();
        descriptionListed = descriptionListed || r.moduleOffset() == image::kDescriptionPointerOffset + 2u;
    }
    EXPECT_TRUE(descriptionListed);
    // The entry glue loads the data segment through a relocated word too.
    EXPECT_GE(img.mz.relocations.size(), 2u);
}

TEST(RealModeImage, HeaderHoldsTheJumpTheDescriptionPointerAndTheBanner) {
    const Image img = ReadImage();
    const std::vector<uint8_t>& code = img.module;
    ASSERT_EQ(code[0], 0xE9);
    const uint16_t load = static_cast<uint16_t>(3 + WordAt(code, 1));
    ASSERT_LT(load, img.dataParagraph * 16u);
    const Stub s = StubAt(code, load);
    EXPECT_TRUE(s.wellFormed);
    EXPECT_EQ(s.bytesRemoved, LoadEntrySpec.bytesRemoved());
    EXPECT_GT(s.thunk, load);
    EXPECT_LT(s.thunk, img.dataParagraph * 16u);

    EXPECT_EQ(WordAt(code, 3), image::kAdapterDescriptionOffset);
    const size_t description = size_t{img.dataParagraph} * 16 + image::kAdapterDescriptionOffset;
    ASSERT_LT(description, code.size());
    const auto text = code.begin() + static_cast<std::ptrdiff_t>(description);
    EXPECT_EQ(std::string(text, std::find(text, code.end(), 0)), AdapterDescription);  // never past the image

    const std::string banner(image::kBanner, sizeof(image::kBanner) - 1);
    EXPECT_EQ(std::string(code.begin() + image::kBannerOffset, code.begin() + image::kBannerOffset + banner.size()),
              banner);
    EXPECT_EQ(banner.substr(banner.size() - 3), "\r\n$");
}

TEST(RealModeImage, EverySlotLeadsToAStubThatRemovesItsParameters) {
    const Image img = ReadImage();
    const std::vector<uint8_t>& code = img.module;
    const uint16_t load = static_cast<uint16_t>(3 + WordAt(code, 1));
    const uint16_t glue = StubAt(code, load).callTarget;
    const unsigned tableEnd = image::kEntryTableOffset + 2u * image::kEntryCount;

    for (int k = 0; k < image::kEntryCount; ++k) {
        const uint16_t at = WordAt(code, image::kEntryTableOffset + 2u * static_cast<unsigned>(k));
        ASSERT_GE(at, tableEnd) << "slot " << k;
        ASSERT_LT(at, img.dataParagraph * 16u) << "slot " << k;
        const Stub s = StubAt(code, at);
        EXPECT_TRUE(s.wellFormed) << "slot " << k;
        EXPECT_EQ(s.callTarget, glue) << "slot " << k;
        EXPECT_EQ(s.bytesRemoved, EntryTable[k].bytesRemoved()) << "slot " << k << " " << EntryTable[k].name;
        EXPECT_GE(s.thunk, tableEnd) << "slot " << k;
        EXPECT_LT(s.thunk, img.dataParagraph * 16u) << "slot " << k;
    }
}

TEST(RealModeImage, HoldsNoEntryNames) {
    const Image img = ReadImage();
    const std::string module(img.module.begin(), img.module.end());
    for (const char* name : {"DrawStrokePTextRel", "SetHighlightMode", "GetScreenExtent"})
        EXPECT_EQ(module.find(name), std::string::npos) << name;
}

#else

TEST(RealModeImage, NotBuilt) { GTEST_SKIP() << "the 16-bit image is not part of this build"; }

#endif

}  // namespace
}  // namespace vegadrv
