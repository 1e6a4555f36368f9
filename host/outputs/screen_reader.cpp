/*
 * Loads a screen from a PNG or a raw dump into pixel values 0 to 15. ReadScreenFile reads the
 * whole file, and ReadScreenBytes picks the format from the content, not from the file name. A PNG
 * goes through ReadPng, which turns its colours back into palette indexes. Problems with the input
 * come back as text in the result's error, which callers must check before using the pixels.
 */
#include "host/outputs/screen_reader.hpp"

#include <png.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "host/outputs/palette.hpp"
#include "host/outputs/screen_files.hpp"
#include "host/outputs/system_reason.hpp"

namespace vegadrv::host {

namespace {

constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

ScreenFile Failed(std::string message) {
    ScreenFile f;
    f.error = std::move(message);
    return f;
}

ScreenFile ReadPng(const std::vector<uint8_t>& bytes, const std::string& what) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        return Failed(what + " is not a PNG that can be read: " + image.message);
    // libpng converts whatever the PNG holds to three bytes a pixel. The format must be set before
    // PNG_IMAGE_SIZE, which depends on it.
    image.format = PNG_FORMAT_RGB;
    ScreenFile f;
    f.format = ScreenFile::Format::Png;
    // The size is the PNG's own and may differ from the adapter's screen.
    f.width = static_cast<int>(image.width);
    f.height = static_cast<int>(image.height);
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means rows without padding, so pixel i starts at byte 3 * i.
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
        png_image_free(&image);
        return Failed(what + " is not a PNG that can be read: " + image.message);
    }
    f.pixels.resize(static_cast<size_t>(f.width) * static_cast<size_t>(f.height));
    for (size_t i = 0; i < f.pixels.size(); ++i) {
        const uint8_t r = rgb[3 * i], g = rgb[3 * i + 1], b = rgb[3 * i + 2];
        int value = -1;
        // The match must be exact, and the first one wins if two entries share a colour. A value
        // of -1 means none was found.
        for (int k = 0; k < 16 && value < 0; ++k)
            if (kDefaultPalette[k].r == r && kDefaultPalette[k].g == g && kDefaultPalette[k].b == b) value = k;
        if (value < 0) {
            char colour[8];
            std::snprintf(colour, sizeof colour, "%02X%02X%02X", r, g, b);
            return Failed(what + ": the pixel at (" + std::to_string(i % static_cast<size_t>(f.width)) + ", " +
                          std::to_string(i / static_cast<size_t>(f.width)) + ") is #" + colour +
                          ", not a colour of the adapter's palette");
        }
        f.pixels[i] = static_cast<uint8_t>(value);
    }
    return f;
}

}  // namespace

ScreenFile ReadScreenBytes(const std::vector<uint8_t>& bytes, const std::string& what) {
    // A valid raw screen cannot be mistaken for a PNG: the signature starts with 0x89, above the
    // largest pixel value, 15.
    if (bytes.size() >= sizeof kPngSignature && std::equal(std::begin(kPngSignature), std::end(kPngSignature), bytes.begin()))
        return ReadPng(bytes, what);
    constexpr size_t kRawBytes = size_t{kScreenWidth} * kScreenHeight;
    // A raw screen has no header, so its size is the first test: 786432 bytes for 1024 x 768. An
    // empty file ends here too.
    if (bytes.size() != kRawBytes)
        return Failed(what + " is neither a PNG nor a raw screen of " + std::to_string(kRawBytes) + " bytes (it has " +
                      std::to_string(bytes.size()) + ")");
    // The first byte out of range rejects the file, which stops other data of the right size from
    // passing as a screen.
    for (size_t i = 0; i < bytes.size(); ++i)
        if (bytes[i] > 15)
            return Failed(what + " is not a raw screen: byte " + std::to_string(i) + " is " + std::to_string(bytes[i]) +
                          ", not a pixel value 0 to 15");
    ScreenFile f;
    f.width = kScreenWidth;
    f.height = kScreenHeight;
    f.pixels = bytes;
    return f;
}

ScreenFile ReadScreenFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Failed(CannotRead(path, errno));
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Reaching the end of the file is normal here; only bad() means that reading failed.
    if (in.bad()) return Failed(CannotRead(path, errno));
    return ReadScreenBytes(bytes, path);
}

}  // namespace vegadrv::host
