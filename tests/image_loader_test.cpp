// The host's MZ loader: a good image lands in a block of its own with its
// segment words fixed up; a bad one is refused before anything is allocated
// or written.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "host/session/host_error.hpp"
#include "host/session/image_loader.hpp"
#include "host/session/native_image.hpp"

namespace vegadrv {
namespace {

// Loads the image from NativeDriverImage into simulated machines and checks the placed words, the
// refusals and the size of the memory block. Each refusal case damages its own fresh copy of a
// good image, so no damage carries over. Put16 patches header words low byte first and in place,
// so at + 1 must lie inside the vector.
void Put16(std::vector<uint8_t>& v, size_t at, uint16_t w) {
    v[at] = static_cast<uint8_t>(w);
    v[at + 1] = static_cast<uint8_t>(w >> 8);
}

TEST(ImageLoader, FixesEveryRelocatedWordForTheLoadSegment) {
    machine::Machine m;
    const std::vector<uint8_t> file = host::NativeDriverImage();
    const host::LoadedImage image = host::LoadImage(m, file, 0);
    // The relocated word depends on where DOS placed the code: with codeSegment 0x1000 it must
    // read 0x1360.
    EXPECT_EQ(m.readWord(FarPtr{5, image.codeSegment}), image.codeSegment + 0x360);
    EXPECT_EQ(m.readByte(FarPtr{0, image.codeSegment}), 0xE9);
}

struct BadImage {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> spoil;
    const char* message;  // part of the error
};

TEST(ImageLoader, RefusesBadImagesBeforeTouchingMemory) {
    // The loaded module begins 0x20 bytes into the file, so f.size() - 0x20 - 1 is the offset of
    // its last byte. A relocated word starting there would need one byte more than the module has.
    const std::vector<BadImage> cases = {
        {"wrong signature", [](auto& f) { f[0] = 'Z'; }, "not an MZ executable"},
        {"empty file", [](auto& f) { f.clear(); }, "not an MZ executable"},
        {"header cut short", [](auto& f) { f.resize(0x10); }, "truncated MZ header"},
        {"module cut short", [](auto& f) { f.resize(f.size() - 1); }, "truncated"},
        {"relocation past the module",
         [](auto& f) { Put16(f, 0x1E, 0x1000); }, "points outside the load module"},
        {"relocation on the module's last byte",
         [](auto& f) { Put16(f, 0x1E, 0), Put16(f, 0x1C, static_cast<uint16_t>(f.size() - 0x20 - 1)); },
         "points outside the load module"},
        {"relocation table outside the header", [](auto& f) { Put16(f, 0x18, 0x1E); },
         "relocation table lies outside the header"},
        {"more memory than DOS has", [](auto& f) { Put16(f, 10, 0xF000); }, "paragraphs, DOS has"},
    };
    for (const BadImage& c : cases) {
        machine::Machine m;
        std::vector<uint8_t> file = host::NativeDriverImage();
        c.spoil(file);
        const auto blocksBefore = m.dos.blocks();
        try {
            host::LoadImage(m, file, 0x100);
            ADD_FAILURE() << c.what << ": loaded";
        } catch (const host::HostError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.what << ": " << e.what();
        }
        EXPECT_EQ(m.dos.blocks().size(), blocksBefore.size()) << c.what;
    }
}

TEST(ImageLoader, TakesTheSpareParagraphsOnlyWhileDosHasThem) {
    machine::Machine m;
    const std::vector<uint8_t> file = host::NativeDriverImage();
    ASSERT_TRUE(m.dos.makeLargestFree(0x4C2));
    // The spare 0x100 paragraphs are optional: with 0x4C2 free, the load succeeds and takes just
    // those. One paragraph fewer fails below even with no spare requested, so 0x4C2 is the image's
    // minimum.
    const host::LoadedImage image = host::LoadImage(m, file, 0x100);
    EXPECT_EQ(image.blockParagraphs, 0x4C2);

    machine::Machine small;
    ASSERT_TRUE(small.dos.makeLargestFree(0x4C1));
    EXPECT_THROW(host::LoadImage(small, file, 0), host::HostError);
}

}  // namespace
}  // namespace vegadrv
