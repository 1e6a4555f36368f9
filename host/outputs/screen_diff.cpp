/*
 * Compares two screens held as rows of pixel values. CompareScreens gathers a count and a bounding
 * box for text() to report, and DiffPicture makes a picture of the same differences for EncodePng.
 */
#include "host/outputs/screen_diff.hpp"

#include "host/outputs/palette.hpp"

namespace vegadrv::host {

std::string ScreenDiff::text() const {
    std::string t = std::to_string(differing) + (differing == 1 ? " pixel differs" : " pixels differ");
    if (differing > 0)
        t += ", in (" + std::to_string(minX) + ", " + std::to_string(minY) + ")-(" + std::to_string(maxX) + ", " +
             std::to_string(maxY) + ")";
    return t;
}

ScreenDiff CompareScreens(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int width) {
    ScreenDiff d;
    // Only the length both share is compared.
    const size_t n = a.size() < b.size() ? a.size() : b.size();
    const size_t w = static_cast<size_t>(width);
    for (size_t i = 0; i < n; ++i) {
        if (a[i] == b[i]) continue;
        // With a width of 1024, index 2050 is x = 2, y = 2.
        const int x = static_cast<int>(i % w), y = static_cast<int>(i / w);
        // The first difference sets the whole box; minX would otherwise stay at its initial 0.
        if (d.differing++ == 0) {
            d.minX = d.maxX = x;
            d.minY = d.maxY = y;
        }
        d.minX = x < d.minX ? x : d.minX;
        d.maxX = x > d.maxX ? x : d.maxX;
        // The index only rises, so y never falls and needs no comparison.
        d.maxY = y;
    }
    return d;
}

IndexedPicture DiffPicture(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int width, int height) {
    // The index of the red appended after the dimmed palette, so it must equal the number of
    // colours in kDefaultPalette.
    constexpr uint8_t kMark = 16;
    IndexedPicture p{width, height, b, {}};
    for (const Rgb& c : kDefaultPalette)
        p.palette.push_back(Rgb{static_cast<uint8_t>(c.r / 3), static_cast<uint8_t>(c.g / 3), static_cast<uint8_t>(c.b / 3)});
    p.palette.push_back(Rgb{0xFF, 0x20, 0x20});
    for (size_t i = 0; i < p.pixels.size() && i < a.size(); ++i)
        if (a[i] != b[i]) p.pixels[i] = kMark;
    return p;
}

}  // namespace vegadrv::host
