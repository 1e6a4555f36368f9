#include "text/bitmap_text.hpp"

#include "display/banks.hpp"
#include "display/line_engine.hpp"
#include "display/frame_tables.hpp"
#include "display/register_setups.hpp"
#include "display/row_steps.hpp"
#include "display/video_bytes.hpp"
#include "foundation/arith16.hpp"
#include "platform/code_forms.hpp"
#include "text/banner_texts.hpp"
#include "text/character_codes.hpp"
#include "text/font8x8.hpp"
#include "view/coordinates.hpp"

namespace vegadrv {
namespace {

constexpr int kCellWidth = 8;
constexpr int kCellHeight = 8;
constexpr int16_t kBannerRow = 28;

// How a row of a cell is split between its two screen bytes: the native
// build shifts the glyph byte apart both ways, fewer host instructions; the
// 16-bit image shifts it once within a 16-bit pair and takes both bytes from
// there, fewer bytes and fewer instructions.
inline constexpr bool kCellRowShiftedApart = platform::kFavoursSpeed;

// One row of a cell: the glyph byte shifted right by `shift` into the byte at
// `offset` and the bits shifted out into the byte to its right.
[[gnu::always_inline]] inline void WriteCellRow(Driver& d, uint16_t offset, uint8_t bits, unsigned shift) {
    if constexpr (kCellRowShiftedApart) {
        ModifyVideoByte(d, offset, static_cast<uint8_t>(bits >> shift));
        if (shift == 0) return;
        ModifyVideoByte(d, static_cast<uint16_t>(offset + 1), static_cast<uint8_t>(bits << (8 - shift)));
    } else {
        const unsigned pair = (unsigned{bits} << 8) >> shift;
        ModifyVideoByte(d, offset, static_cast<uint8_t>(pair >> 8));
        if (shift == 0) return;
        ModifyVideoByte(d, static_cast<uint16_t>(offset + 1), static_cast<uint8_t>(pair));
    }
}

}  // namespace

void DrawGlyph8x8(Driver& d, uint8_t code, int16_t x, int16_t y) {
    SetupDrawColor(d);
    // A view that maps the window off the screen must not put a cell's bytes
    // into other rows or into off-screen memory: a cell that does not lie
    // wholly on the screen is not drawn.
    if (x < 0 || x > kScreenMaxX - (kCellWidth - 1) || y < kCellHeight - 1 || y > kScreenMaxRow) return;
    uint16_t offset = AddressPixel(d, x, y);
    const unsigned shift = static_cast<unsigned>(x) & 7u;
    const uint8_t g = code & kGlyphBits;
    if (g < kFirstBitmapCode) return;

    const uint8_t* glyph = &Font8x8.bytes[(g - kFirstBitmapCode) * kBitmapGlyphBytes];
    for (int k = 0;;) {
        WriteCellRow(d, offset, glyph[k], shift);
        if (++k == kBitmapGlyphBytes) break;
        offset = RowUp(d, offset);
    }
    if ((code & kOverbarCode) == 0) return;

    // The bar keeps one empty row above a shifted cell and two above an
    // aligned one.
    const int steps = shift != 0 ? 2 : 3;
    if (y - (kCellHeight - 1) - steps < 0) return;
    for (int i = 0; i < steps; ++i) offset = RowUp(d, offset);
    WriteCellRow(d, offset, 0xFF, shift);
}

void RenderBitmapText(Driver& d, const TextSource& text) {
    if (d.state.zoomFactor != 1) return;
    const uint8_t n = text.length(d);
    if (n == 0) return;

    // Widened so that a text near the end of the coordinate range cannot wrap
    // past the window tests.
    const int32_t x = d.state.currentX, y = d.state.currentY;
    if (x + kCellWidth * n < d.state.windowMinX || x > d.state.windowMaxX || y > d.state.windowMaxY ||
        y - (kCellHeight - 1) < d.state.windowMinY)
        return;

    int32_t screenX = x - d.state.windowMinX + d.state.viewOriginX;
    const int16_t screenY = Wrap16(y - d.state.windowMinY + d.state.viewOriginY);
    int32_t worldX = x;
    for (uint16_t i = 1; i <= n; ++i, worldX += kCellWidth, screenX += kCellWidth) {
        if (worldX < d.state.windowMinX) continue;
        if (worldX + kCellWidth > d.state.windowMaxX) break;
        DrawGlyph8x8(d, text.at(d, i), Wrap16(screenX), screenY);
    }
}

TextSource CopyToTextBuffer(Driver& d, int16_t limit, FarPtr text) {
    const int most = limit < 0 ? 0 : (limit >= 254 ? 255 : limit + 1);
    int length = 0;
    for (; length < most; ++length) {
        const uint8_t c = d.io.readByte(text + static_cast<uint16_t>(length));
        if (c == 0) break;
        d.state.TextBuffer[1 + length] = c;
    }
    d.state.TextBuffer[0] = static_cast<uint8_t>(length);
    // A NUL after the characters, so that an empty copy never reads as the
    // symbol marker (length 0, then FFh) left over from an earlier text.
    if (length < 255) d.state.TextBuffer[1 + length] = 0;
    return TextSource::Buffer(d.state.TextBuffer);
}

void DrawPTextFrom(Driver& d, const TextSource& text, int16_t x, int16_t y) {
    d.state.currentX = x;
    d.state.currentY = y;
    RenderBitmapText(d, text);
}

void DrawPTextRelFrom(Driver& d, const TextSource& text, int16_t dx, int16_t dy) {
    MoveCurrentBy(d.state, dx, dy);
    RenderBitmapText(d, text);
}

void DrawPText(Driver& d, FarPtr text, int16_t x, int16_t y) { DrawPTextFrom(d, TextSource::Host(text), x, y); }

void DrawPTextRel(Driver& d, FarPtr text, int16_t dx, int16_t dy) {
    DrawPTextRelFrom(d, TextSource::Host(text), dx, dy);
}

namespace {

// DrawText and DrawTextRel once the position is set: at zoom 1 the text is
// copied and drawn, at any other zoom nothing happens.
void DrawTextHere(Driver& d, int16_t limit, FarPtr text) {
    if (d.state.zoomFactor != 1) return;
    RenderBitmapText(d, CopyToTextBuffer(d, limit, text));
}

}  // namespace

void DrawText(Driver& d, int16_t limit, FarPtr text, int16_t x, int16_t y) {
    d.state.currentX = x;
    d.state.currentY = y;
    DrawTextHere(d, limit, text);
}

void DrawTextRel(Driver& d, int16_t limit, FarPtr text, int16_t dx, int16_t dy) {
    MoveCurrentBy(d.state, dx, dy);
    DrawTextHere(d, limit, text);
}

void ShowBanner(Driver& d) {
    const char* const texts[] = {AdapterDescription, VersionText};
    int16_t x = 0;
    for (const char* t : texts) {
        for (const char* p = t;; ++p) {
            const uint8_t g = static_cast<uint8_t>(*p) & kGlyphBits;
            if (g == 0) break;
            if (g >= kFirstBitmapCode) DrawGlyph8x8(d, g, x, kBannerRow);
            x = Wrap16(x + kCellWidth);
        }
    }
}

}  // namespace vegadrv
