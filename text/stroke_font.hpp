#pragma once
// The stroke font: glyph lists of 16-bit stroke words, found through a main
// index (codes 0 to 127) and a symbol index (codes 0 to 31, used for the one
// character after the symbol marker). Both indexes give the word position of
// a glyph's list in `words`; several entries may share a list.
//
// A stroke word: low byte dX (signed 8-bit); high byte bit 7 the pen (1 draw,
// 0 move), bits 0-6 dY (signed 7-bit). A zero word ends a list. Font units: the
// origin is the left end of the baseline, dY grows downward; capitals and
// digits are 7 units high, small letters 4, descenders 2 below the baseline.
// Printable glyphs end on the baseline 8 units right of their origin (9 for the
// comma and the semicolon); symbols end where their last stroke leaves the pen.

#include <stdint.h>

namespace vegadrv {

inline constexpr int kStrokeMainCodes = 128;
inline constexpr int kStrokeSymbolCodes = 32;
inline constexpr int kStrokeFontWords = 1063;  // checked against the glyphs where they are built

struct StrokeFontTables {
    uint16_t mainIndex[kStrokeMainCodes];
    uint16_t symbolIndex[kStrokeSymbolCodes];
    uint16_t words[kStrokeFontWords];
};

extern const StrokeFontTables StrokeFont;

inline constexpr uint16_t kStrokePen = 0x8000;

constexpr bool StrokePenDown(uint16_t word) { return (word & kStrokePen) != 0; }
constexpr int16_t StrokeDx(uint16_t word) { return static_cast<int8_t>(word & 0xFF); }
constexpr int16_t StrokeDy(uint16_t word) {
    const int v = (word >> 8) & 0x7F;
    return static_cast<int16_t>(v >= 64 ? v - 128 : v);
}

}  // namespace vegadrv
