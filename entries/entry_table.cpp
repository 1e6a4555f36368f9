/*
 * Binds the driver's routines to the slot numbers the host calls, with the load entry kept apart
 * from the table. A build with VEGADRV_REAL_MODE defines the thunks as assembler symbols for the
 * glue's stubs, and the glue collects the parameters itself. In other builds CallEntry does that
 * work: it copies the words from the host's stack into declaration order and hands them to the
 * entry's thunk.
 */
#include "entries/entry_table.hpp"

#include "display/region_store.hpp"
#include "display/screen_readback.hpp"
#include "driver/display_lifecycle.hpp"
#include "driver/dos_blocks.hpp"
#include "driver/load_entry.hpp"
#include "driver/reserved.hpp"
#include "primitives/arc_band.hpp"
#include "primitives/bold_lines.hpp"
#include "primitives/cursor.hpp"
#include "primitives/grid.hpp"
#include "primitives/lines.hpp"
#include "primitives/ovals.hpp"
#include "primitives/points.hpp"
#include "primitives/rects.hpp"
#include "primitives/traces.hpp"
#include "text/bitmap_image.hpp"
#include "text/bitmap_text.hpp"
#include "text/stroke_text.hpp"
#include "view/coordinates.hpp"
#include "view/drawing_modes.hpp"

namespace vegadrv {

using i16 = int16_t;
using u16 = uint16_t;
using u8 = uint8_t;

// constexpr: built at compile time, so the image needs no static constructor.
constexpr EntrySpec LoadEntrySpec = Entry<&LoadEntry>("LoadEntry");

// The position in the array is the slot number the host uses, so removing or inserting an entry
// would shift all those after it. Reserved18 keeps slots 19 to 51 in their places.
constexpr EntrySpec EntryTable[image::kEntryCount] = {
    /*  0 */ Entry<&OpenDisplay>("OpenDisplay"),
    /*  1 */ Entry<&CloseDisplay>("CloseDisplay"),
    /*  2 */ Entry<&AllocateBuffers>("AllocateBuffers"),
    /*  3 */ Entry<&FreeBuffers>("FreeBuffers"),
    /*  4 */ Entry<&GetWorkBuffer>("GetWorkBuffer"),
    /*  5 */ Entry<&ShowBanner>("ShowBanner"),
    /*  6 */ Entry<&GetScreenExtent>("GetScreenExtent"),
    /*  7 */ Entry<&GetColor>("GetColor"),
    /*  8 */ Entry<&SetColor>("SetColor"),
    /*  9 */ Entry<&GetZoom>("GetZoom"),
    /* 10 */ Entry<&SetZoom>("SetZoom"),
    /* 11 */ Entry<&SetWindow>("SetWindow"),
    /* 12 */ Entry<&SetViewOrigin>("SetViewOrigin"),
    /* 13 */ Entry<&ShowCursor>("ShowCursor"),
    /* 14 */ Entry<&SetCursorStyle>("SetCursorStyle"),
    /* 15 */ Entry<&SaveDrawState>("SaveDrawState"),
    /* 16 */ Entry<&RestoreDrawState>("RestoreDrawState"),
    /* 17 */ Entry<&FillArcBand>("FillArcBand"),
    /* 18 */ Entry<&Reserved18>("Reserved18"),
    /* 19 */ Entry<&DrawBoldLine>("DrawBoldLine"),
    /* 20 */ Entry<&DrawBoldLineRel>("DrawBoldLineRel"),
    /* 21 */ Entry<&DrawOval>("DrawOval"),
    /* 22 */ Entry<&DrawOvalRel>("DrawOvalRel"),
    /* 23 */ Entry<&DrawDashedLine>("DrawDashedLine"),
    /* 24 */ Entry<&DrawDashedLineRel>("DrawDashedLineRel"),
    /* 25 */ Entry<&DrawGrid>("DrawGrid"),
    /* 26 */ Entry<&DrawGridOffset>("DrawGridOffset"),
    /* 27 */ Entry<&DrawPointList>("DrawPointList"),
    /* 28 */ Entry<&DrawLine>("DrawLine"),
    /* 29 */ Entry<&DrawLineRel>("DrawLineRel"),
    /* 30 */ Entry<&MoveTo>("MoveTo"),
    /* 31 */ Entry<&MoveRel>("MoveRel"),
    /* 32 */ Entry<&DrawBitmap>("DrawBitmap"),
    /* 33 */ Entry<&DrawText>("DrawText"),
    /* 34 */ Entry<&DrawTextRel>("DrawTextRel"),
    /* 35 */ Entry<&DrawStrokeText>("DrawStrokeText"),
    /* 36 */ Entry<&DrawStrokeTextRel>("DrawStrokeTextRel"),
    /* 37 */ Entry<&DrawPText>("DrawPText"),
    /* 38 */ Entry<&DrawPTextRel>("DrawPTextRel"),
    /* 39 */ Entry<&DrawStrokePText>("DrawStrokePText"),
    /* 40 */ Entry<&DrawStrokePTextRel>("DrawStrokePTextRel"),
    /* 41 */ Entry<&DrawTrace>("DrawTrace"),
    /* 42 */ Entry<&DrawTraceRel>("DrawTraceRel"),
    /* 43 */ Entry<&EraseRect>("EraseRect"),
    /* 44 */ Entry<&FillRect>("FillRect"),
    /* 45 */ Entry<&InvertRect>("InvertRect"),
    /* 46 */ Entry<&SetHighlightMode>("SetHighlightMode"),
    /* 47 */ Entry<&SetNormalMode>("SetNormalMode"),
    /* 48 */ Entry<&SetXorMode>("SetXorMode"),
    /* 49 */ Entry<&SaveRegion>("SaveRegion"),
    /* 50 */ Entry<&RestoreRegion>("RestoreRegion"),
    /* 51 */ Entry<&ReadScreenRows>("ReadScreenRows"),
};

#if defined(VEGADRV_REAL_MODE)
namespace {

// kLoadEntryCall is 52, one past the last table index, so it has to be caught before the table is
// read.
constexpr const EntrySpec& SpecOf(int call) { return call == kLoadEntryCall ? LoadEntrySpec : EntryTable[call]; }

// What a call runs for an entry that is not built yet: nothing, and the
// result 0.
void NotBuilt(Driver&) {}

// A null thunk would leave the stub's symbol without a routine to name, so NotBuilt stands in for
// it.
constexpr EntryThunk RunnableThunkOf(int call) {
    return SpecOf(call).thunk != nullptr ? SpecOf(call).thunk : &binding::Bind<&NotBuilt>::thunk;
}

// Each stub of the glue (entry_glue.S) names its slot's thunk, the load
// entry's as slot kLoadEntryCall: the assembler equates the names with the
// thunks as the link places them, since a constant expression cannot turn a
// pointer into a number.
template <int I> [[gnu::always_inline]] inline void NameThunk() {
    // These are assembler directives and emit no instructions. The c modifier prints a constant
    // without its immediate prefix, so for I = 5 the symbol vegadrv16_thunk_5 is set to the
    // address of ShowBanner's thunk.
    asm volatile(".globl vegadrv16_thunk_%c0\n\t"
                 ".set vegadrv16_thunk_%c0, %c1" ::"i"(I),
                 "i"(RunnableThunkOf(I)));
}
template <int... I> [[gnu::always_inline]] inline void NameThunks(std::integer_sequence<int, I...>) {
    (NameThunk<I>(), ...);
}
// Not called from here: the used attribute keeps the function in the object file, and with it the
// symbol definitions that the stubs refer to. The sequence runs from 0 to 52, the table's slots
// and then the load entry.
[[gnu::used]] void NameAllThunks() { NameThunks(std::make_integer_sequence<int, image::kEntryCount + 1>{}); }

}  // namespace
#else
uint32_t CallEntry(Driver& d, const EntrySpec& entry, FarPtr stackTop) {
    // The first declared word was pushed first, so it lies highest.
    const int count = entry.parameterWords();
    // An entry's word count must not exceed kMaxEntryWords, as the loop below does not check it.
    uint16_t words[kMaxEntryWords];
    // With three words, j = 0 reads stackTop + 4 and j = 2 reads stackTop itself; with none, the
    // stack is not read.
    for (int j = 0; j < count; ++j)
        words[j] = d.io.readWord(stackTop + static_cast<uint16_t>(2 * (count - 1 - j)));
    return RunThunk(entry.thunk, d, words);
}
#endif

}  // namespace vegadrv
