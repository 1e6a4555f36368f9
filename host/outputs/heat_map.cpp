/*
 * Turns the counts in a WindowHeat into an indexed picture. HeatMapPicture fills the palette, then
 * scans both banks for the highest count, since the levels are relative to it; only then can it
 * paint the screen, the off-screen strip and the legend. The pixels hold levels, not colours: 0
 * for no access, 1 to 200 for the scale, and two indexes above that for the line and the text.
 */
#include "host/outputs/heat_map.hpp"

#include <cmath>
#include <string>

#include "text/font8x8.hpp"

namespace vegadrv::host {

namespace {

constexpr int kWidth = 1024;
constexpr int kBytesPerRow = kWidth / 8;
constexpr int kStripTop = 768 + 4;
constexpr int kLegendTop = kStripTop + 256;
constexpr int kLevels = 200;  // palette 1 to 200; 0 is no access
constexpr uint8_t kLineColour = 250, kTextColour = 255;

Rgb Blend(Rgb a, Rgb b, double t) {
    // y - x is an int, so a channel that falls from a to b gives a negative step and not a wrapped
    // one.
    auto mix = [t](uint8_t x, uint8_t y) { return static_cast<uint8_t>(std::lround(x + (y - x) * t)); };
    return Rgb{mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b)};
}

// Dark blue through red and yellow to white.
Rgb HeatColour(double t) {
    constexpr Rgb kStops[] = {{0x10, 0x10, 0x60}, {0x70, 0x10, 0xA0}, {0xE0, 0x30, 0x10}, {0xFF, 0xD0, 0x00}, {0xFF, 0xFF, 0xFF}};
    constexpr int kSegments = static_cast<int>(std::size(kStops)) - 1;
    const double at = t * kSegments;
    // t = 1 gives at = 4; holding k at 3 keeps k + 1 inside the table, and the weight of 1 then
    // yields the last stop.
    const int k = at >= kSegments ? kSegments - 1 : static_cast<int>(at);
    return Blend(kStops[k], kStops[k + 1], at - k);
}

uint8_t Level(uint32_t count, double logMax) {
    if (count == 0) return 0;
    // The highest count is 1 here, whose logarithm is 0 and cannot be divided by.
    if (logMax <= 0) return kLevels;
    // Count 1 gives level 1 and the highest count 200. With a highest count of 10000, a count of
    // 10 gives 1 + round(199 * 0.25) = 51.
    return static_cast<uint8_t>(1 + std::lround((kLevels - 1) * std::log(static_cast<double>(count)) / logMax));
}

void Text(IndexedPicture& p, int x, int bottom, const std::string& text) {
    for (const char c : text) {
        const int code = static_cast<unsigned char>(c);
        if (code >= kFirstBitmapCode && code < kFirstBitmapCode + kBitmapGlyphCount)
            for (int k = 0; k < kBitmapGlyphBytes; ++k) {
                // Glyph byte 0 is the bottom row, so k counts upwards from `bottom`.
                const uint8_t row = Font8x8.bytes[(code - kFirstBitmapCode) * kBitmapGlyphBytes + k];
                for (int bit = 0; bit < 8; ++bit)
                    if (row & (0x80 >> bit) && x + bit < p.width && bottom - k >= 0)
                        p.pixels[static_cast<size_t>(bottom - k) * kWidth + static_cast<size_t>(x + bit)] = kTextColour;
            }
        // A character without a glyph still takes its eight pixels, as a blank.
        x += 8;
    }
}

}  // namespace

IndexedPicture HeatMapPicture(const WindowHeat& heat) {
    IndexedPicture p{kWidth, kHeatMapHeight, std::vector<uint8_t>(size_t{kWidth} * kHeatMapHeight), {}};
    p.palette.assign(256, Rgb{0, 0, 0});
    for (int i = 1; i <= kLevels; ++i)
        p.palette[static_cast<size_t>(i)] = HeatColour(static_cast<double>(i - 1) / (kLevels - 1));
    p.palette[kLineColour] = Rgb{0x60, 0x60, 0x60};
    p.palette[kTextColour] = Rgb{0xFF, 0xFF, 0xFF};

    uint32_t most = 0;
    for (int bank = 0; bank < 2; ++bank)
        for (uint32_t offset = 0; offset < 0x10000; ++offset) {
            const uint32_t c = heat.count(bank, static_cast<uint16_t>(offset));
            most = c > most ? c : most;
        }
    const double logMax = most > 1 ? std::log(static_cast<double>(most)) : 0;

    // The screen's rows, then the off-screen rows of bank 1 below the line.
    auto paintRow = [&](int pictureRow, uint32_t linear) {
        for (int b = 0; b < kBytesPerRow; ++b) {
            // Bit 16 is the bank and the low 16 bits the offset: row 512 starts at 0x10000, which
            // is bank 1, offset 0.
            const uint32_t at = linear + static_cast<uint32_t>(b);
            const uint8_t level = Level(heat.count(static_cast<int>(at >> 16), static_cast<uint16_t>(at)), logMax);
            for (int bit = 0; bit < 8; ++bit) p.pixels[static_cast<size_t>(pictureRow) * kWidth + static_cast<size_t>(8 * b + bit)] = level;
        }
    };
    for (int row = 0; row < 768; ++row) paintRow(row, static_cast<uint32_t>(row) * kBytesPerRow);
    for (int x = 0; x < kWidth; ++x) p.pixels[size_t{kStripTop - 2} * kWidth + static_cast<size_t>(x)] = kLineColour;
    // The screen's 768 rows of 128 bytes end just before 0x18000, so the strip carries on from
    // there to the end of bank 1.
    for (int row = 0; row < 256; ++row) paintRow(kStripTop + row, 0x18000u + static_cast<uint32_t>(row) * kBytesPerRow);

    // The scale: every level two pixels wide, with the counts at its ends.
    constexpr int kBarLeft = 8, kBarTop = kLegendTop + 4;
    for (int row = kBarTop; row < kBarTop + 10; ++row)
        for (int i = 0; i < 2 * kLevels; ++i)
            p.pixels[static_cast<size_t>(row) * kWidth + static_cast<size_t>(kBarLeft + i)] = static_cast<uint8_t>(1 + i / 2);
    Text(p, kBarLeft, kBarTop + 21, "1");
    const std::string top = std::to_string(most > 0 ? most : 1);
    // Right-aligned: the number's last character ends where the bar does.
    Text(p, kBarLeft + 2 * kLevels - 8 * static_cast<int>(top.size()), kBarTop + 21, top);
    Text(p, kBarLeft + 2 * kLevels + 16, kBarTop + 8, "window reads + writes per video byte (log scale; black: none)");
    Text(p, kBarLeft + 2 * kLevels + 16, kBarTop + 21, "below the line: off-screen memory, bank 1 from 8000h");
    return p;
}

}  // namespace vegadrv::host
