#pragma once
// The stroke font: a glyph list for each of the codes 0 to 127 (the main
// index) and for the codes 0 to 26 of the symbol index, used for the one
// character after the symbol marker (its codes 27 to 31 advance like a blank,
// as they do in the main index). Several entries may share a list.
//
// Font units: the origin is the left end of the baseline, dY grows downward;
// capitals and digits are 7 units high, small letters 4, descenders 2 below
// the baseline. Printable glyphs end on the baseline 8 units right of their
// origin (9 for the comma and the semicolon); symbols end where their last
// stroke leaves the pen. stroke_font.cpp defines the glyphs as lists of
// 16-bit stroke words and packs them into the bytes below, checking at
// compile time that every entry unpacks to its words again.
//
// An index entry: bits 0-11 the position of the list's first byte, bits
// 12-15 the list's scale, the font units in one unit of its strokes.
// A list byte is a draw, dX in its low nibble and dY in its high one, each a
// signed nibble with dY from -7 to 7, or, with a high nibble of 8, a control
// byte with k in its low nibble:
//   k = 15   the next byte is a move by its dX and dY, not a draw;
//   k = 14   a draw 8 units right, the one stroke that no nibble holds;
//   k = 0    the end, the pen where the last stroke left it;
//   k 1-13   the end, the pen k units right of the glyph's origin, on its
//            baseline: the move that ends a printable glyph.

#include <stdint.h>

namespace vegadrv {

inline constexpr int kStrokeMainCodes = 128;
inline constexpr int kStrokeSymbolCodes = 27;
inline constexpr int kStrokeFontBytes = 984;  // checked against the glyphs where they are packed

// The main index, then the symbol index at kStrokeSymbolIndex.
inline constexpr int kStrokeSymbolIndex = kStrokeMainCodes;

struct StrokeFontTables {
    uint16_t index[kStrokeMainCodes + kStrokeSymbolCodes];
    int8_t bytes[kStrokeFontBytes];
};

extern const StrokeFontTables StrokeFont;

inline constexpr int kStrokeScaleShift = 12;
inline constexpr uint16_t kStrokeListBits = (1u << kStrokeScaleShift) - 1;
inline constexpr uint8_t kStrokeMoveNext = 15;
inline constexpr uint8_t kStrokeDrawEight = 14;
inline constexpr uint8_t kStrokeEndAsDrawn = 0;
inline constexpr uint8_t kStrokeLastAdvance = 13;

constexpr const int8_t* StrokeListOf(uint16_t entry) { return &StrokeFont.bytes[entry & kStrokeListBits]; }
constexpr int16_t StrokeScaleOf(uint16_t entry) { return static_cast<int16_t>(entry >> kStrokeScaleShift); }

constexpr int16_t StrokeDx(int8_t b) { return static_cast<int8_t>(static_cast<uint8_t>(b << 4)) >> 4; }
constexpr int16_t StrokeDy(int8_t b) { return static_cast<int16_t>(b >> 4); }
constexpr bool StrokeIsControl(int8_t b) { return StrokeDy(b) == -8; }
constexpr uint8_t StrokeControl(int8_t b) { return static_cast<uint8_t>(b & 0x0F); }


}  // namespace vegadrv
