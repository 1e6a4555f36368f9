#include "text/stroke_font.hpp"

namespace vegadrv {

// Stops the compilation with the reason when a glyph breaks a rule; it has no
// definition because it is only ever reached while the font is being built.
void StrokeFontError(const char* reason);

namespace {

// Each glyph is written as a path of absolute points in font units, the pen
// starting at the origin (0, 0): "M x,y" moves to a point, "D x,y" draws to it,
// and further points after an M or D continue the same way. The builder turns
// the path into relative stroke words, merges successive moves, drops empty
// ones and, for a printable character, adds the closing move of its advance.
// A symbol ends where its last stroke leaves the pen.

// The stroke words that define the glyphs: low byte dX (signed 8-bit);
// high byte bit 7 the pen (1 draw, 0 move), bits 0-6 dY (signed 7-bit). A
// zero word ends a list.
constexpr uint16_t kStrokePen = 0x8000;
constexpr int kStrokeWordsCapacity = 4096;

constexpr bool WordPenDown(uint16_t word) { return (word & kStrokePen) != 0; }
constexpr int WordDx(uint16_t word) { return static_cast<int8_t>(word & 0xFF); }
constexpr int WordDy(uint16_t word) {
    const int v = (word >> 8) & 0x7F;
    return v >= 64 ? v - 128 : v;
}
constexpr uint16_t MakeWord(bool pen, int dx, int dy) {
    return static_cast<uint16_t>((pen ? kStrokePen : 0) | ((dy & 0x7F) << 8) | (dx & 0xFF));
}

enum class Ending : uint8_t { Advance8, Advance9, AsDrawn };

struct GlyphDef {
    const char* path;
    int scale;  // font units per path unit
    Ending ending;
};

// Printable characters, codes 32 to 127.
constexpr const char* kPrintable[96] = {
    /*   */ "",
    /* ! */ "M2,-7 D2,-2 M2,-1 D2,0",
    /* " */ "M1,-7 D1,-5 M3,-7 D3,-5",
    /* # */ "M1,-6 D1,-1 M3,-6 D3,-1 M0,-5 D4,-5 M0,-2 D4,-2",
    /* $ */ "M4,-6 D1,-6 0,-5 1,-4 3,-3 4,-2 3,-1 0,-1 M2,-7 D2,0",
    /* % */ "D4,-7 M0,-7 D1,-7 1,-6 0,-6 0,-7 M3,-1 D4,-1 4,0 3,0 3,-1",
    /* & */ "M4,0 D1,-4 1,-6 2,-7 3,-6 3,-5 0,-2 0,-1 1,0 2,0 4,-2",
    /* ' */ "M2,-7 D2,-5",
    /* ( */ "M3,-7 D2,-6 1,-4 1,-3 2,-1 3,0",
    /* ) */ "M1,-7 D2,-6 3,-4 3,-3 2,-1 1,0",
    /* * */ "M2,-6 D2,-2 M0,-5 D4,-3 M0,-3 D4,-5",
    /* + */ "M2,-6 D2,-2 M0,-4 D4,-4",
    /* , */ "M2,-1 D2,0 1,2",
    /* - */ "M0,-3 D4,-3",
    /* . */ "M2,-1 D2,0",
    /* / */ "D4,-7",
    /* 0 */ "M0,-1 D4,-6 4,-1 3,0 1,0 0,-1 0,-6 1,-7 3,-7 4,-6",
    /* 1 */ "M1,-6 D2,-7 2,0 M1,0 D3,0",
    /* 2 */ "M0,-6 D1,-7 3,-7 4,-6 4,-4 0,0 4,0",
    /* 3 */ "M0,-7 D4,-7 2,-4 3,-4 4,-3 4,-1 3,0 1,0 0,-1",
    /* 4 */ "M3,0 D3,-7 0,-2 4,-2",
    /* 5 */ "M4,-7 D0,-7 0,-4 3,-4 4,-3 4,-1 3,0 1,0 0,-1",
    /* 6 */ "M4,-7 D1,-7 0,-6 0,-1 1,0 3,0 4,-1 4,-3 3,-4 0,-4",
    /* 7 */ "M0,-7 D4,-7 4,-6 1,0",
    /* 8 */ "M3,-4 D1,-4 0,-5 0,-6 1,-7 3,-7 4,-6 4,-5 3,-4 4,-3 4,-1 3,0 1,0 0,-1 0,-3 1,-4",
    /* 9 */ "M0,0 D3,0 4,-1 4,-6 3,-7 1,-7 0,-6 0,-4 1,-3 4,-3",
    /* : */ "M2,-5 D2,-4 M2,-1 D2,0",
    /* ; */ "M2,-5 D2,-4 M2,-1 D2,0 1,2",
    /* < */ "M4,-6 D0,-3 4,0",
    /* = */ "M0,-4 D4,-4 M0,-2 D4,-2",
    /* > */ "M0,-6 D4,-3 0,0",
    /* ? */ "M0,-6 D1,-7 3,-7 4,-6 4,-5 2,-3 2,-2 M2,-1 D2,0",
    /* @ */ "M3,-3 D3,-5 1,-5 1,-3 4,-3 4,-6 3,-7 1,-7 0,-6 0,-1 1,0 4,0",
    /* A */ "D0,-6 1,-7 3,-7 4,-6 4,0 M4,-3 D0,-3",
    /* B */ "D0,-7 3,-7 4,-6 4,-5 3,-4 0,-4 M3,-4 D4,-3 4,-1 3,0 0,0",
    /* C */ "M4,-6 D3,-7 1,-7 0,-6 0,-1 1,0 3,0 4,-1",
    /* D */ "D0,-7 3,-7 4,-6 4,-1 3,0 0,0",
    /* E */ "M4,0 D0,0 0,-7 4,-7 M0,-4 D3,-4",
    /* F */ "D0,-7 4,-7 M0,-4 D3,-4",
    /* G */ "M4,-6 D3,-7 1,-7 0,-6 0,-1 1,0 4,0 4,-3 2,-3",
    /* H */ "D0,-7 M4,-7 D4,0 M0,-4 D4,-4",
    /* I */ "M1,-7 D3,-7 M2,-7 D2,0 M1,0 D3,0",
    /* J */ "M0,-1 D1,0 2,0 3,-1 3,-7",
    /* K */ "D0,-7 M4,-7 D0,-3 M1,-4 D4,0",
    /* L */ "M0,-7 D0,0 4,0",
    /* M */ "D0,-7 2,-4 4,-7 4,0",
    /* N */ "D0,-7 4,0 4,-7",
    /* O */ "M1,-7 D3,-7 4,-6 4,-1 3,0 1,0 0,-1 0,-6 1,-7",
    /* P */ "D0,-7 3,-7 4,-6 4,-4 3,-3 0,-3",
    /* Q */ "M1,-7 D3,-7 4,-6 4,-1 3,0 1,0 0,-1 0,-6 1,-7 M2,-2 D4,0",
    /* R */ "D0,-7 3,-7 4,-6 4,-4 3,-3 0,-3 M2,-3 D4,0",
    /* S */ "M4,-7 D1,-7 0,-6 0,-5 1,-4 3,-4 4,-3 4,-1 3,0 0,0",
    /* T */ "M0,-7 D4,-7 M2,-7 D2,0",
    /* U */ "M0,-7 D0,-1 1,0 3,0 4,-1 4,-7",
    /* V */ "M0,-7 D2,0 4,-7",
    /* W */ "M0,-7 D1,0 2,-4 3,0 4,-7",
    /* X */ "D4,-7 M0,-7 D4,0",
    /* Y */ "M0,-7 D2,-4 4,-7 M2,-4 D2,0",
    /* Z */ "M0,-7 D4,-7 0,0 4,0",
    /* [ */ "M3,-7 D1,-7 1,0 3,0",
    /* \ */ "M0,-7 D4,0",
    /* ] */ "M1,-7 D3,-7 3,0 1,0",
    /* ^ */ "M0,-4 D2,-7 4,-4",
    /* _ */ "M0,2 D8,2",
    /* ` */ "M1,-7 D3,-5",
    /* a */ "M1,-4 D3,-4 4,-3 4,0 1,0 0,-1 0,-2 1,-3 4,-3",
    /* b */ "M0,-7 D0,0 3,0 4,-1 4,-3 3,-4 0,-4",
    /* c */ "M4,-4 D1,-4 0,-3 0,-1 1,0 4,0",
    /* d */ "M4,-7 D4,0 1,0 0,-1 0,-3 1,-4 4,-4",
    /* e */ "M0,-2 D4,-2 4,-3 3,-4 1,-4 0,-3 0,-1 1,0 4,0",
    /* f */ "M4,-7 D3,-7 2,-6 2,0 M1,-4 D3,-4",
    /* g */ "M4,-1 D3,0 1,0 0,-1 0,-3 1,-4 4,-4 4,1 3,2 1,2 0,1",
    /* h */ "D0,-7 M0,-3 D1,-4 3,-4 4,-3 4,0",
    /* i */ "M2,-6 D2,-5 M1,-4 D2,-4 2,0",
    /* j */ "M3,-6 D3,-5 M3,-4 D3,1 2,2 1,2 0,1",
    /* k */ "D0,-7 M4,-4 D0,-2 M2,-3 D4,0",
    /* l */ "M1,-7 D2,-7 2,-1 3,0",
    /* m */ "D0,-4 M0,-3 D1,-4 2,-3 2,0 M2,-3 D3,-4 4,-3 4,0",
    /* n */ "D0,-4 M0,-3 D1,-4 3,-4 4,-3 4,0",
    /* o */ "M1,-4 D3,-4 4,-3 4,-1 3,0 1,0 0,-1 0,-3 1,-4",
    /* p */ "M0,2 D0,-4 3,-4 4,-3 4,-1 3,0 0,0",
    /* q */ "M4,2 D4,-4 1,-4 0,-3 0,-1 1,0 4,0",
    /* r */ "D0,-4 M0,-2 D2,-4 4,-4",
    /* s */ "M4,-4 D1,-4 0,-3 1,-2 3,-2 4,-1 3,0 0,0",
    /* t */ "M1,-6 D1,-1 2,0 4,0 M0,-4 D3,-4",
    /* u */ "M0,-4 D0,-1 1,0 4,0 4,-4",
    /* v */ "M0,-4 D2,0 4,-4",
    /* w */ "M0,-4 D1,0 2,-3 3,0 4,-4",
    /* x */ "D4,-4 M0,-4 D4,0",
    /* y */ "M0,-4 D2,0 M4,-4 D1,2 0,2",
    /* z */ "M0,-4 D4,-4 0,0 4,0",
    /* { */ "M3,-7 D2,-6 2,-4 1,-3 2,-2 2,-1 3,0",
    /* | */ "M2,-7 D2,0",
    /* } */ "M1,-7 D2,-6 2,-4 3,-3 2,-2 2,-1 1,0",
    /* ~ */ "M0,-3 D1,-4 3,-2 4,-3",
    /* block */ "D0,-7 6,-7 6,0 0,0 6,-7 M0,-7 D6,0",
};

// Graphic symbols, codes 0 to 21, drawn on a 4 x 4 grid standing on the
// baseline: twice that size in the main index, three times in the symbol
// index. Code 0 is the triangle written out at both sizes below.
constexpr const char* kSymbolShapes[22] = {
    /*  0 triangle        */ nullptr,
    /*  1 square          */ "D4,0 4,-4 0,-4 0,0",
    /*  2 diamond         */ "M2,0 D4,-2 2,-4 0,-2 2,0",
    /*  3 circle          */ "M1,0 D3,0 4,-1 4,-3 3,-4 1,-4 0,-3 0,-1 1,0",
    /*  4 plus            */ "M2,0 D2,-4 M0,-2 D4,-2",
    /*  5 cross           */ "D4,-4 M0,-4 D4,0",
    /*  6 triangle down   */ "M0,-4 D4,-4 2,0 0,-4",
    /*  7 triangle up     */ "D4,0 2,-4 0,0",
    /*  8 arrow up        */ "M2,0 D2,-4 M0,-2 D2,-4 4,-2",
    /*  9 arrow down      */ "M2,-4 D2,0 M0,-2 D2,0 4,-2",
    /* 10 arrow right     */ "M0,-2 D4,-2 M2,0 D4,-2 2,-4",
    /* 11 arrow left      */ "M4,-2 D0,-2 M2,0 D0,-2 2,-4",
    /* 12 star            */ "D4,-4 M0,-4 D4,0 M2,0 D2,-4 M0,-2 D4,-2",
    /* 13 crossed box     */ "D4,0 4,-4 0,-4 0,0 4,-4 M0,-4 D4,0",
    /* 14 crossed diamond */ "M2,0 D4,-2 2,-4 0,-2 2,0 2,-4 M0,-2 D4,-2",
    /* 15 hourglass       */ "D4,0 0,-4 4,-4 0,0",
    /* 16 bow tie         */ "D0,-4 4,0 4,-4 0,0",
    /* 17 ground          */ "M2,-4 D2,-2 M0,-2 D4,-2 M1,0 D3,0",
    /* 18 flag            */ "D0,-4 3,-3 0,-2",
    /* 19 dotted square   */ "D4,0 4,-4 0,-4 0,0 M2,-2 D2,-2",
    /* 20 hexagon         */ "M1,0 D3,0 4,-2 3,-4 1,-4 0,-2 1,0",
    /* 21 check mark      */ "M0,-2 D1,0 4,-4",
};
constexpr const char* kSmallTriangle = "D8,0 0,-3 0,0";
constexpr const char* kLargeTriangle = "D12,0 0,-6 0,0";

// Signs of the symbol index, codes 22 to 26, in the metrics of the printable
// characters.
constexpr const char* kSigns[5] = {
    /* less or equal    */ "M4,-7 D0,-5 4,-3 M0,-1 D4,-1",
    /* greater or equal */ "M0,-7 D4,-5 0,-3 M0,-1 D4,-1",
    /* not equal        */ "M0,-4 D4,-4 M0,-2 D4,-2 M1,0 D3,-6",
    /* summation        */ "M4,-6 D4,-7 0,-7 3,-4 0,0 4,0 4,-1",
    /* pi               */ "M0,-3 D1,-4 4,-4 M1,-4 D1,0 M3,-4 D3,-1 4,0",
};

constexpr int kSymbolCount = 22;
constexpr int kFirstSign = 22;
constexpr int kSignCount = 5;
constexpr int kFirstPrintable = 32;

struct Extent {
    int minX = 0, maxX = 0, minY = 0, maxY = 0;
};

struct Builder {
    static constexpr int kCapacity = kStrokeWordsCapacity;
    uint16_t words[kCapacity] = {};
    int count = 0;
    int pendingX = 0, pendingY = 0;  // an unwritten move

    constexpr void emit(bool pen, int dx, int dy) {
        if (dx < -128 || dx > 127 || dy < -64 || dy > 63) StrokeFontError("stroke beyond the word's range");
        if (count >= kCapacity - 1) StrokeFontError("stroke font too large");
        words[count++] = MakeWord(pen, dx, dy);
    }
    constexpr void flushMove() {
        if (pendingX != 0 || pendingY != 0) emit(false, pendingX, pendingY);
        pendingX = pendingY = 0;
    }

    // Appends one glyph list; returns its start. `extent` receives the box of
    // every point the path visits.
    constexpr uint16_t add(const GlyphDef& g, Extent& extent) {
        const uint16_t start = static_cast<uint16_t>(count);
        int x = 0, y = 0;
        bool draw = false;
        extent = Extent{};
        const char* p = g.path;
        while (*p != '\0') {
            if (*p == ' ') { ++p; continue; }
            if (*p == 'M' || *p == 'D') { draw = *p == 'D'; ++p; continue; }
            const int px = number(p) * g.scale;
            if (*p != ',') StrokeFontError("point without its comma");
            ++p;
            const int py = number(p) * g.scale;
            if (draw) {
                flushMove();
                emit(true, px - x, py - y);
            } else {
                pendingX += px - x;
                pendingY += py - y;
            }
            x = px;
            y = py;
            extent.minX = extent.minX < x ? extent.minX : x;
            extent.maxX = extent.maxX > x ? extent.maxX : x;
            extent.minY = extent.minY < y ? extent.minY : y;
            extent.maxY = extent.maxY > y ? extent.maxY : y;
        }
        if (g.ending == Ending::AsDrawn) {
            // A trailing move of a symbol would only shift what follows it.
            pendingX = pendingY = 0;
        } else {
            pendingX += (g.ending == Ending::Advance8 ? 8 : 9) - x;
            pendingY += 0 - y;
            flushMove();
        }
        if (count == start) StrokeFontError("empty glyph list");
        words[count++] = 0;
        return start;
    }

    static constexpr int number(const char*& p) {
        bool negative = false;
        if (*p == '-') { negative = true; ++p; }
        if (*p < '0' || *p > '9') StrokeFontError("malformed number");
        int v = 0;
        while (*p >= '0' && *p <= '9') v = v * 10 + (*p++ - '0');
        return negative ? -v : v;
    }
};

constexpr bool Contains(const char* set, int c) {
    for (; *set != '\0'; ++set)
        if (*set == c) return true;
    return false;
}

// The metrics every printable character keeps.
constexpr void CheckPrintable(int code, const Extent& e) {
    const int widest = code == '_' ? 8 : code == 127 ? 6 : 4;
    if (e.minX < 0 || e.maxX > widest) StrokeFontError("printable glyph wider than its cell");
    if (e.minY < -7 || e.maxY > 2) StrokeFontError("printable glyph taller than its cell");
    const bool capital = (code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9');
    if (capital && (e.minY != -7 || e.maxY != 0)) StrokeFontError("capital or digit not 7 units high");
    if (code >= 'a' && code <= 'z') {
        if (!Contains("bdfhijklt", code) && e.minY != -4) StrokeFontError("small letter not 4 units high");
        if (Contains("gjpqy", code) != (e.maxY == 2)) StrokeFontError("descender not 2 units deep");
        if (!Contains("gjpqy", code) && e.maxY != 0) StrokeFontError("small letter below the baseline");
    }
}

struct Layout {
    Builder b;
    uint16_t mainIndex[kStrokeMainCodes] = {};
    uint16_t symbolIndex[kStrokeSymbolCodes] = {};
};

consteval Layout BuildLayout() {
    Layout l;
    Extent e;
    for (int i = 0; i < 96; ++i) {
        const int code = kFirstPrintable + i;
        const Ending ending = code == ',' || code == ';' ? Ending::Advance9 : Ending::Advance8;
        l.mainIndex[code] = l.b.add(GlyphDef{kPrintable[i], 1, ending}, e);
        CheckPrintable(code, e);
    }
    for (int code = 0; code < kSymbolCount; ++code) {
        const GlyphDef small = code == 0 ? GlyphDef{kSmallTriangle, 1, Ending::AsDrawn}
                                         : GlyphDef{kSymbolShapes[code], 2, Ending::AsDrawn};
        l.mainIndex[code] = l.b.add(small, e);
    }
    for (int code = 0; code < kSymbolCount; ++code) {
        const GlyphDef large = code == 0 ? GlyphDef{kLargeTriangle, 1, Ending::AsDrawn}
                                         : GlyphDef{kSymbolShapes[code], 3, Ending::AsDrawn};
        l.symbolIndex[code] = l.b.add(large, e);
    }
    for (int i = 0; i < kSignCount; ++i) {
        l.symbolIndex[kFirstSign + i] = l.b.add(GlyphDef{kSigns[i], 1, Ending::Advance8}, e);
        CheckPrintable(0, e);
    }
    // The codes without a glyph of their own advance like a space.
    for (int code = kSymbolCount; code < kFirstPrintable; ++code) l.mainIndex[code] = l.mainIndex[int{' '}];
    return l;
}

constexpr Layout kLayout = BuildLayout();
static_assert(kFirstSign + kSignCount == kStrokeSymbolCodes, "the symbol index ends with the signs");

template <int N> consteval bool ListIs(uint16_t start, const uint16_t (&expected)[N]) {
    for (int k = 0; k < N; ++k)
        if (kLayout.b.words[start + k] != expected[k]) return false;
    return true;
}

// Glyph lists whose words the rest of the system depends on.
static_assert(ListIs(kLayout.mainIndex[int{' '}], {0x0008, 0x0000}));
static_assert(ListIs(kLayout.mainIndex[int{'L'}], {0x7900, 0x8700, 0x8004, 0x0004, 0x0000}));
static_assert(ListIs(kLayout.mainIndex[int{'A'}],
                     {0xFA00, 0xFF01, 0x8002, 0x8101, 0x8600, 0x7D00, 0x80FC, 0x0308, 0x0000}));
static_assert(ListIs(kLayout.mainIndex[0], {0x8008, 0xFDF8, 0x8300, 0x0000}));
static_assert(ListIs(kLayout.symbolIndex[0], {0x800C, 0xFAF4, 0x8600, 0x0000}));

// Packing: each list's strokes divided by the largest scale that divides
// them all (and its closing advance), a printable glyph's closing move
// turned into the end byte that places the pen, and lists that pack alike
// stored once: the small and large symbols share one list.

constexpr int kControl = 0x80;

constexpr bool FitsNibbles(int dx, int dy) { return dx >= -8 && dx <= 7 && dy >= -7 && dy <= 7; }
constexpr int8_t NibbleByte(int dx, int dy) { return static_cast<int8_t>(static_cast<uint8_t>((dy & 0x0F) << 4 | (dx & 0x0F))); }
constexpr int8_t ControlByte(uint8_t k) { return static_cast<int8_t>(kControl | k); }

constexpr int Gcd(int a, int b) {
    a = a < 0 ? -a : a;
    b = b < 0 ? -b : b;
    while (b != 0) {
        const int r = a % b;
        a = b;
        b = r;
    }
    return a;
}

// One list packed on its own.
struct PackedList {
    int8_t bytes[64] = {};
    int count = 0;
    int scale = 1;

    constexpr void put(int8_t b) {
        if (count >= 64) StrokeFontError("packed glyph list too long");
        bytes[count++] = b;
    }
};

constexpr PackedList PackList(uint16_t start) {
    int end = start;
    while (kLayout.b.words[end] != 0) ++end;
    // A closing move that leaves the pen on the baseline becomes the end.
    int sumX = 0, sumY = 0;
    for (int i = start; i < end; ++i) {
        sumX += WordDx(kLayout.b.words[i]);
        sumY += WordDy(kLayout.b.words[i]);
    }
    int advance = 0;
    if (end > start && !WordPenDown(kLayout.b.words[end - 1])) {
        if (sumY != 0 || sumX <= 0) StrokeFontError("a glyph ends with a move off its baseline");
        advance = sumX;
        --end;
    }
    int scale = advance;
    for (int i = start; i < end; ++i) scale = Gcd(Gcd(scale, WordDx(kLayout.b.words[i])), WordDy(kLayout.b.words[i]));
    if (scale == 0) scale = 1;
    if (scale >> (16 - kStrokeScaleShift) != 0) StrokeFontError("glyph scale beyond its bits");
    if (advance / scale > kStrokeLastAdvance) StrokeFontError("glyph advance beyond the end byte");

    PackedList p;
    p.scale = scale;
    for (int i = start; i < end; ++i) {
        const uint16_t w = kLayout.b.words[i];
        const int dx = WordDx(w) / scale, dy = WordDy(w) / scale;
        if (!WordPenDown(w)) {
            if (!FitsNibbles(dx, dy)) StrokeFontError("move beyond a nibble pair");
            p.put(ControlByte(kStrokeMoveNext));
            p.put(NibbleByte(dx, dy));
        } else if (FitsNibbles(dx, dy)) {
            p.put(NibbleByte(dx, dy));
        } else if (dx == 8 && dy == 0) {
            p.put(ControlByte(kStrokeDrawEight));
        } else {
            StrokeFontError("draw beyond a nibble pair");
        }
    }
    p.put(ControlByte(static_cast<uint8_t>(advance / scale)));
    return p;
}

struct Packer {
    StrokeFontTables t{};
    int count = 0;

    // The index entry of the list that starts at `start` in the words.
    constexpr uint16_t entryFor(uint16_t start) {
        const PackedList p = PackList(start);
        int at = 0;
        for (; at < count; ++at) {
            bool same = at + p.count <= count;
            for (int k = 0; same && k < p.count; ++k) same = t.bytes[at + k] == p.bytes[k];
            if (same) break;
        }
        if (at == count) {
            if (count + p.count > kStrokeFontBytes) StrokeFontError("set kStrokeFontBytes to the packed lists' bytes");
            for (int k = 0; k < p.count; ++k) t.bytes[count++] = p.bytes[k];
        }
        if (at > kStrokeListBits) StrokeFontError("packed list beyond the index's reach");
        return static_cast<uint16_t>(p.scale << kStrokeScaleShift | at);
    }
};

consteval Packer Pack() {
    Packer p;
    for (int i = 0; i < kStrokeMainCodes; ++i) p.t.index[i] = p.entryFor(kLayout.mainIndex[i]);
    for (int i = 0; i < kStrokeSymbolCodes; ++i) p.t.index[kStrokeSymbolIndex + i] = p.entryFor(kLayout.symbolIndex[i]);
    return p;
}

constexpr Packer kPacker = Pack();
static_assert(kPacker.count == kStrokeFontBytes, "set kStrokeFontBytes to the packed lists' bytes");

// Unpacks an index entry as the renderer reads it, back into stroke words,
// and compares them with the glyph's own list.
consteval bool UnpacksTo(uint16_t entry, uint16_t start) {
    const int scale = StrokeScaleOf(entry);
    int at = start, x = 0, y = 0;
    auto next = [&](bool pen, int dx, int dy) {
        x += dx;
        y += dy;
        return kLayout.b.words[at++] == MakeWord(pen, dx, dy);
    };
    for (const int8_t* p = &kPacker.t.bytes[entry & kStrokeListBits];;) {
        int8_t b = *p++;
        int dx = StrokeDx(b), dy = StrokeDy(b);
        if (StrokeIsControl(b)) {
            const uint8_t k = StrokeControl(b);
            if (k == kStrokeMoveNext) {
                b = *p++;
                if (!next(false, StrokeDx(b) * scale, StrokeDy(b) * scale)) return false;
                continue;
            }
            if (k != kStrokeDrawEight) {
                if (k != kStrokeEndAsDrawn && (x != k * scale || y != 0) && !next(false, k * scale - x, -y))
                    return false;
                return kLayout.b.words[at] == 0;
            }
            dx = 8;
            dy = 0;
        }
        if (!next(true, dx * scale, dy * scale)) return false;
    }
}

consteval bool EveryEntryUnpacks() {
    for (int i = 0; i < kStrokeMainCodes; ++i)
        if (!UnpacksTo(kPacker.t.index[i], kLayout.mainIndex[i])) return false;
    for (int i = 0; i < kStrokeSymbolCodes; ++i)
        if (!UnpacksTo(kPacker.t.index[kStrokeSymbolIndex + i], kLayout.symbolIndex[i])) return false;
    return true;
}
static_assert(EveryEntryUnpacks(), "a packed glyph list does not give its glyph's strokes");

}  // namespace

constexpr StrokeFontTables StrokeFont = kPacker.t;

}  // namespace vegadrv
