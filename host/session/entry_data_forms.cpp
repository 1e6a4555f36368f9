/*
 * Looks up, by entry name, how far-pointer parameters are handed over and how much memory an
 * out-pointer needs. FarFormOf and OutBytes both go through DataFormsOf, a linear search of one
 * constant table, so an entry without a row falls back to raw bytes and a size of 0. Nothing here
 * changes at run time.
 */
#include "host/session/entry_data_forms.hpp"

namespace vegadrv::host {

namespace {

using F = FarForm;
using K = OutKind;
// Fills the unused places of a row; a place left out would be zero-initialised and so claim
// parameter 0.
constexpr EntryDataForms::Param kEnd{-1, F::Bytes};

constexpr EntryDataForms kForms[] = {
    {"OpenDisplay", {{0, F::Out}, {2, F::Out}, kEnd},
     {{"status", 2, 0, K::Byte}, {"workSegment", 0, 0, K::HexWord}}, 2, true, false},
    {"AllocateBuffers", {{0, F::Out}, {2, F::Out}, kEnd},
     {{"status", 2, 0, K::Byte}, {"workSegment", 0, 0, K::HexWord}}, 2, true, false},
    {"GetScreenExtent", {{0, F::Out}, {1, F::Out}, kEnd},
     {{"maxX", 0, 0, K::Word}, {"maxY", 1, 0, K::Word}}, 2, false, false},
    {"ReadScreenRows", {{2, F::Out}, kEnd, kEnd},
     {{"image", 2, 0, K::Far}, {"bytesPerRow", 2, 4, K::Word}}, 2, false, false},
    {"GetColor", {kEnd, kEnd, kEnd}, {}, 0, false, true},
    {"DrawPointList", {{1, F::PointPairs}, kEnd, kEnd}, {}, 0, false, false},
    {"DrawText", {{1, F::NulString}, kEnd, kEnd}, {}, 0, false, false},
    {"DrawTextRel", {{1, F::NulString}, kEnd, kEnd}, {}, 0, false, false},
    {"DrawStrokeText", {{1, F::NulString}, kEnd, kEnd}, {}, 0, false, false},
    {"DrawStrokeTextRel", {{1, F::NulString}, kEnd, kEnd}, {}, 0, false, false},
    {"DrawPText", {{0, F::PrefixedString}, kEnd, kEnd}, {}, 0, false, false},
    {"DrawPTextRel", {{0, F::PrefixedString}, kEnd, kEnd}, {}, 0, false, false},
    {"DrawStrokePText", {{0, F::PrefixedString}, kEnd, kEnd}, {}, 0, false, false},
    {"DrawStrokePTextRel", {{0, F::PrefixedString}, kEnd, kEnd}, {}, 0, false, false},
};

int FieldBytes(OutKind k) {
    switch (k) {
        case K::Byte: return 1;
        case K::Word:
        case K::HexWord: return 2;
        case K::Far: return 4;
    }
    return 0;
}

}  // namespace

const EntryDataForms* DataFormsOf(std::string_view entry) {
    for (const EntryDataForms& f : kForms)
        if (entry == f.entry) return &f;
    return nullptr;
}

FarForm FarFormOf(std::string_view entry, int index) {
    if (const EntryDataForms* f = DataFormsOf(entry))
        for (const auto& p : f->params)
            if (p.index == index) return p.form;
    return F::Bytes;
}

// Takes the furthest end among the fields behind one parameter, so their order does not matter.
// For ReadScreenRows, parameter 2, the far pointer ends at 0 + 4 and the word at 4 + 2, hence 6.
int OutBytes(std::string_view entry, int index) {
    int bytes = 0;
    // outCount bounds the loop, since unfilled fields are zero and would match parameter 0.
    if (const EntryDataForms* f = DataFormsOf(entry))
        for (int i = 0; i < f->outCount; ++i)
            if (f->out[i].param == index) {
                const int end = f->out[i].at + FieldBytes(f->out[i].kind);
                if (end > bytes) bytes = end;
            }
    return bytes;
}

}  // namespace vegadrv::host
