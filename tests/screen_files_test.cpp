/*
 * Writes a known adapter picture to a PNG and a raw file, then reads both back to show that they
 * hold the same pixels. The PNG is decoded by libpng from a memory copy of the file, which keeps
 * the check independent of the writer. Its palette is compared with kDefaultPalette, and a
 * separate test pins three entries of that table to literal colours. Output goes to a scratch
 * directory that lives as long as the test fixture.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "host/outputs/palette.hpp"
#include "host/outputs/screen_files.hpp"
#include "machine/vega_adapter.hpp"
#include "scratch_dir.hpp"

namespace vegadrv::host {
namespace {

struct DecodedPng {
    int width = 0, height = 0, bitDepth = 0, colorType = 0;
    std::vector<png_color> palette;
    std::vector<uint8_t> indexes;
};

struct Reader {
    const std::vector<uint8_t>* bytes;
    size_t at;
};

// libpng calls this for its input. png_error does not return but jumps to the setjmp in DecodePng,
// so a short file cannot lead to a copy past the end of the vector.
void ReadFromMemory(png_structp png, png_bytep out, png_size_t count) {
    Reader* r = static_cast<Reader*>(png_get_io_ptr(png));
    if (r->at + count > r->bytes->size()) png_error(png, "truncated");
    std::copy_n(r->bytes->data() + r->at, count, out);
    r->at += count;
}

DecodedPng DecodePng(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    Reader reader{&file, 0};
    DecodedPng d;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // Errors inside libpng land here. The caller gets a fresh DecodedPng with width 0 and no
    // palette, which fails the size checks.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return DecodedPng{};
    }
    png_set_read_fn(png, &reader, ReadFromMemory);
    png_read_info(png, info);
    d.width = static_cast<int>(png_get_image_width(png, info));
    d.height = static_cast<int>(png_get_image_height(png, info));
    d.bitDepth = png_get_bit_depth(png, info);
    d.colorType = png_get_color_type(png, info);
    png_colorp colors = nullptr;
    int count = 0;
    // The colours belong to the info struct, so they are copied out before it is destroyed.
    if (png_get_PLTE(png, info, &colors, &count)) d.palette.assign(colors, colors + count);
    // Packing makes libpng unpack small indexes to one byte a pixel. It must be set before
    // png_read_update_info, as the rows below are spaced exactly width bytes apart.
    png_set_packing(png);
    png_read_update_info(png, info);
    d.indexes.resize(static_cast<size_t>(d.width) * static_cast<size_t>(d.height));
    for (int row = 0; row < d.height; ++row)
        png_read_row(png, d.indexes.data() + static_cast<size_t>(row) * static_cast<size_t>(d.width), nullptr);
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return d;
}

class ScreenFilesTest : public ::testing::Test {
protected:
    ScratchDir scratch{"vegadrv_screen_"};
    // Refers into scratch, so it must stay declared after it.
    const std::filesystem::path& dir = scratch.path();
};

TEST_F(ScreenFilesTest, PngAndRawHoldTheSamePixelsWithTheDefaultPalette) {
    // Every value in bands, and odd columns so that nibble packing shows.
    machine::VegaAdapter adapter;
    for (int row = 0; row < kScreenHeight; ++row)
        for (int x = 0; x < kScreenWidth; ++x) adapter.setPixel(x, row, static_cast<uint8_t>((x / 3 + row) & 15));
    // The band pattern gives 4 here, (341 + 767) & 15, so a 9 in the last byte shows that the
    // corner itself was read.
    adapter.setPixel(1023, 767, 9);
    const std::vector<uint8_t> pixels = ReadScreen(adapter);
    const std::string png = (dir / "s.png").string(), raw = (dir / "s.raw").string();
    WritePngFile(png, pixels);
    WriteRawFile(raw, pixels);

    std::ifstream rawIn(raw, std::ios::binary);
    const std::vector<uint8_t> rawBytes{std::istreambuf_iterator<char>(rawIn), std::istreambuf_iterator<char>()};
    ASSERT_EQ(rawBytes.size(), 786432u);
    EXPECT_EQ(rawBytes[1023 + 767 * 1024], 9);
    EXPECT_EQ(rawBytes[5], (5 / 3) & 15);

    const DecodedPng d = DecodePng(png);
    EXPECT_EQ(d.width, 1024);
    EXPECT_EQ(d.height, 768);
    EXPECT_EQ(d.colorType, PNG_COLOR_TYPE_PALETTE);
    ASSERT_EQ(d.palette.size(), 16u);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(d.palette[i].red, kDefaultPalette[i].r) << i;
        EXPECT_EQ(d.palette[i].green, kDefaultPalette[i].g) << i;
        EXPECT_EQ(d.palette[i].blue, kDefaultPalette[i].b) << i;
    }
    EXPECT_TRUE(d.indexes == rawBytes);
}

// The PNG test compares the file with kDefaultPalette itself and would not notice a wrong table;
// these literals do.
TEST(Palette, IsTheAdaptersDefault) {
    // Spot checks of the irregular entries: brown and the bright half.
    EXPECT_EQ((std::vector<int>{kDefaultPalette[6].r, kDefaultPalette[6].g, kDefaultPalette[6].b}),
              (std::vector<int>{0xAA, 0x55, 0x00}));
    EXPECT_EQ((std::vector<int>{kDefaultPalette[9].r, kDefaultPalette[9].g, kDefaultPalette[9].b}),
              (std::vector<int>{0x55, 0x55, 0xFF}));
    EXPECT_EQ((std::vector<int>{kDefaultPalette[14].r, kDefaultPalette[14].g, kDefaultPalette[14].b}),
              (std::vector<int>{0xFF, 0xFF, 0x55}));
}

TEST_F(ScreenFilesTest, UnwritablePathIsAHostError) {
    // A full screen of 1024 * 768 bytes, so that the directory, which is not created, is what
    // makes the writes fail.
    const std::vector<uint8_t> pixels(786432, 0);
    EXPECT_THROW(WritePngFile((dir / "missing" / "s.png").string(), pixels), std::runtime_error);
    EXPECT_THROW(WriteRawFile((dir / "missing" / "s.raw").string(), pixels), std::runtime_error);
}

}  // namespace
}  // namespace vegadrv::host
