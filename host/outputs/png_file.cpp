#include <png.h>

#include <cerrno>
#include <cstdio>

#include "host/session/host_error.hpp"
#include "host/outputs/output_file.hpp"
#include "host/outputs/palette.hpp"
#include "host/outputs/screen_files.hpp"

namespace vegadrv::host {

namespace {

// libpng reports errors by longjmp, so this part keeps only plain locals.
bool EncodePng(std::FILE* file, const uint8_t* pixels) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, kScreenWidth, kScreenHeight, 4, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color palette[16];
    for (int i = 0; i < 16; ++i) palette[i] = png_color{kDefaultPalette[i].r, kDefaultPalette[i].g, kDefaultPalette[i].b};
    png_set_PLTE(png, info, palette, 16);
    png_write_info(png, info);
    png_set_packing(png);  // rows are handed over one byte per pixel
    for (int row = 0; row < kScreenHeight; ++row)
        png_write_row(png, pixels + size_t{kScreenWidth} * static_cast<size_t>(row));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool WritePng(OutputFile& file, const std::vector<uint8_t>& pixels) {
    if (pixels.size() != size_t{kScreenWidth} * kScreenHeight) throw HostError("PNG: the screen is not 1024 x 768");
    errno = 0;
    if (!EncodePng(file.file(), pixels.data()) || std::ferror(file.file())) file.fail(errno);
    return !file.failed();
}

void WritePngFile(const std::string& path, const std::vector<uint8_t>& pixels) {
    OutputFile file(path);
    if (!WritePng(file, pixels)) throw HostError(file.failureText());
    file.commit();
}

}  // namespace vegadrv::host
