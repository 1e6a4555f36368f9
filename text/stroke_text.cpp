#include "text/stroke_text.hpp"

#include "foundation/arith16.hpp"
#include "primitives/lines.hpp"
#include "text/bitmap_text.hpp"
#include "text/character_codes.hpp"
#include "text/stroke_font.hpp"
#include "view/coordinates.hpp"

namespace vegadrv {
namespace {

constexpr uint8_t kMarkerByte = 0xFF;
constexpr uint8_t kLastBlankCode = 32;

bool IsSymbolMarker(Driver& d, const TextSource& text) {
    return text.length(d) == 0 && text.at(d, 1) == kMarkerByte;
}

// Size 1 at zoom 1 goes to the bitmap font, unless the text is one blank or
// symbol character, which only the stroke font can draw.
bool UsesBitmapFont(Driver& d, const TextSource& text, int16_t size) {
    if (size != 1 || d.state.zoomFactor != 1) return false;
    return !(text.length(d) == 1 && text.at(d, 1) <= kLastBlankCode);
}

// Draws one glyph of the stroke font at the current position, `size` font
// units to a unit.
void DrawGlyph(Driver& d, uint16_t entry, int16_t size) {
    const int16_t unit = Wrap16(int32_t{size} * StrokeScaleOf(entry));
    const int16_t originX = d.state.currentX, originY = d.state.currentY;
    for (const int8_t* p = StrokeListOf(entry);;) {
        int8_t b = *p++;
        int16_t dx, dy;
        if (!StrokeIsControl(b)) {
            dx = StrokeDx(b);
            dy = StrokeDy(b);
        draw:
            DrawLineRel(d, Wrap16(int32_t{dx} * unit), Wrap16(int32_t{dy} * unit));
            continue;
        }
        const uint8_t k = StrokeControl(b);
        if (k == kStrokeMoveNext) {
            b = *p++;
            MoveCurrentBy(d.state, Wrap16(int32_t{StrokeDx(b)} * unit), Wrap16(int32_t{StrokeDy(b)} * unit));
            continue;
        }
        if (k == kStrokeDrawEight) {
            dx = 8;
            dy = 0;
            goto draw;
        }
        if (k != kStrokeEndAsDrawn) {
            d.state.currentX = Wrap16(originX + int32_t{k} * unit);
            d.state.currentY = originY;
        }
        return;
    }
}

}  // namespace

void RenderStrokeText(Driver& d, const TextSource& text, int16_t size) {
    const int16_t startX = d.state.currentX, startY = d.state.currentY;
    const uint8_t n = text.length(d);
    if (n != 0 && size != 0) {
        const int16_t s = size < 0 ? Wrap16(-size) : size;
        // A column: after each character its advance is taken back and the
        // next one starts 10 units lower.
        int16_t stepX = 0, stepY = 0;
        if (size < 0) {
            stepX = Wrap16(int32_t{-8} * s);
            stepY = Wrap16(int32_t{10} * s);
        }
        for (uint16_t i = 1; i <= n; ++i) {
            const uint8_t code = text.at(d, i);
            if (code & kOverbarCode) {
                // The bar, one unit above the capitals; the pen goes back.
                const int16_t eight = Wrap16(int32_t{8} * s);
                MoveCurrentBy(d.state, 0, Wrap16(-eight));
                DrawLineRel(d, eight, 0);
                MoveCurrentBy(d.state, Wrap16(-eight), eight);
            }
            uint16_t g = code & kGlyphBits;
            if (d.state.symbolPending) {
                d.state.symbolPending = 0;
                if (g < kStrokeSymbolCodes) g += kStrokeSymbolIndex;
            }
            DrawGlyph(d, StrokeFont.index[g], s);
            MoveCurrentBy(d.state, stepX, stepY);
        }
    }
    d.state.currentX = startX;
    d.state.currentY = startY;
    d.state.symbolPending = 0;
}

namespace {

// The symbol marker arms the symbol index and draws nothing.
bool TakeSymbolMarker(Driver& d, const TextSource& text) {
    if (!IsSymbolMarker(d, text)) return false;
    d.state.symbolPending = 1;
    return true;
}

// Draws a text at the current position, in the font that its size and the
// zoom choose.
void DrawStrokeTextAt(Driver& d, const TextSource& text, int16_t size) {
    if (UsesBitmapFont(d, text, size)) {
        RenderBitmapText(d, text);
        d.state.symbolPending = 0;
    } else {
        RenderStrokeText(d, text, size);
    }
}

// DrawStrokeText and DrawStrokeTextRel once the position is set.
void DrawStrokeTextHere(Driver& d, int16_t limit, FarPtr text, int16_t size) {
    const TextSource copy = CopyToTextBuffer(d, limit, text);
    if (!TakeSymbolMarker(d, copy)) DrawStrokeTextAt(d, copy, size);
}

}  // namespace

void DrawStrokePText(Driver& d, FarPtr text, int16_t x, int16_t y, int16_t size) {
    const TextSource source = TextSource::Host(text);
    if (TakeSymbolMarker(d, source)) return;
    d.state.currentX = x;
    d.state.currentY = y;
    DrawStrokeTextAt(d, source, size);
}

void DrawStrokePTextRel(Driver& d, FarPtr text, int16_t dx, int16_t dy, int16_t size) {
    MoveCurrentBy(d.state, dx, dy);
    DrawStrokeTextAt(d, TextSource::Host(text), size);
}

void DrawStrokeText(Driver& d, int16_t limit, FarPtr text, int16_t x, int16_t y, int16_t size) {
    d.state.currentX = x;
    d.state.currentY = y;
    DrawStrokeTextHere(d, limit, text, size);
}

void DrawStrokeTextRel(Driver& d, int16_t limit, FarPtr text, int16_t dx, int16_t dy, int16_t size) {
    MoveCurrentBy(d.state, dx, dy);
    DrawStrokeTextHere(d, limit, text, size);
}

}  // namespace vegadrv
