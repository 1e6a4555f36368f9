/*
 * Encodes indexed pictures as PNG with libpng, into memory first and only then into an OutputFile.
 * EncodePng checks the picture and converts its palette, and Encode drives libpng, which hands its
 * output to Append piece by piece. The screen functions add the adapter's palette and pass through
 * the same path. A failed encoding thus throws before a byte reaches the output file.
 */
#include <png.h>

#include <cerrno>
#include <cstdio>

#include "host/outputs/indexed_png.hpp"
#include "host/outputs/output_file.hpp"
#include "host/outputs/screen_files.hpp"
#include "host/session/host_error.hpp"

namespace vegadrv::host {

namespace {

void Append(png_structp png, png_bytep data, png_size_t length) {
    auto* bytes = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    bytes->insert(bytes->end(), data, data + length);
}
// The output is a vector, so there is nothing to flush. A null callback would make libpng use its
// default, which expects a FILE.
void NoFlush(png_structp) {}

// libpng reports errors by longjmp, so this part keeps only plain locals; the
// vector it appends to is the caller's.
bool Encode(const IndexedPicture& p, std::vector<uint8_t>* bytes, const png_color* palette, int colours) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // libpng errors after this point come back here with a nonzero value. png and info are set
    // before setjmp and not changed until they are destroyed, so their values still hold after the
    // jump.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, bytes, &Append, &NoFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(p.width), static_cast<png_uint_32>(p.height),
                 colours <= 16 ? 4 : 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(png, info, palette, colours);
    png_write_info(png, info);
    // libpng packs two pixels into a byte itself; without this it would take the rows as already
    // packed.
    if (colours <= 16) png_set_packing(png);  // rows are handed over one byte per pixel
    for (int row = 0; row < p.height; ++row)
        png_write_row(png, p.pixels.data() + static_cast<size_t>(p.width) * static_cast<size_t>(row));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

std::vector<uint8_t> EncodePng(const IndexedPicture& p) {
    // Encode reads width bytes for each of height rows straight from the vector, so the count must
    // match exactly. The palette limit is also the size of the array below.
    if (p.palette.empty() || p.palette.size() > 256 ||
        p.pixels.size() != static_cast<size_t>(p.width) * static_cast<size_t>(p.height))
        throw HostError("PNG: the picture's size or palette is wrong");
    png_color palette[256];
    for (size_t i = 0; i < p.palette.size(); ++i) palette[i] = png_color{p.palette[i].r, p.palette[i].g, p.palette[i].b};
    std::vector<uint8_t> bytes;
    // Only a starting capacity, 99328 bytes for a 1024 x 768 picture; Append grows the vector when
    // the PNG is larger.
    bytes.reserve(p.pixels.size() / 8 + 1024);
    if (!Encode(p, &bytes, palette, static_cast<int>(p.palette.size()))) throw HostError("PNG: the encoder failed");
    return bytes;
}

std::vector<uint8_t> EncodeScreenPng(const std::vector<uint8_t>& pixels) {
    if (pixels.size() != size_t{kScreenWidth} * kScreenHeight) throw HostError("PNG: the screen is not 1024 x 768");
    IndexedPicture p{kScreenWidth, kScreenHeight, pixels, std::vector<Rgb>(std::begin(kDefaultPalette), std::end(kDefaultPalette))};
    return EncodePng(p);
}

bool WritePng(OutputFile& file, const std::vector<uint8_t>& pixels) {
    const std::vector<uint8_t> bytes = EncodeScreenPng(pixels);
    return file.write(bytes.data(), bytes.size());
}

void WritePngFile(const std::string& path, const std::vector<uint8_t>& pixels) {
    OutputFile file(path);
    // On this throw, or one from the encoder, the destructor of `file` removes the temporary and
    // an existing file at `path` stays as it was.
    if (!WritePng(file, pixels)) throw HostError(file.failureText());
    file.commit();
}

}  // namespace vegadrv::host
