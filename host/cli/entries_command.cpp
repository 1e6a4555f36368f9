#include "host/cli/entries_command.hpp"

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <string_view>

#include "entries/entry_table.hpp"
#include "host/outputs/palette.hpp"
#include "host/session/entry_data_forms.hpp"
#include "host/session/entry_vocabulary.hpp"
#include "view/drawing_modes.hpp"

namespace vegadrv::host {

namespace {

constexpr const char* kColorNames[16] = {"black",      "blue",        "green",      "cyan",
                                         "red",        "magenta",     "brown",      "light grey",
                                         "dark grey",  "light blue",  "light green", "light cyan",
                                         "light red",  "light magenta", "yellow",   "white"};

std::string ResultText(int slot) {
    const EntrySpec& spec = EntryTable[slot];
    const EntryDataForms* forms = DataFormsOf(spec.name);
    if (forms && forms->resultAlwaysZero) return "0";
    switch (spec.result) {
        case ResultKind::None: return "-";
        case ResultKind::Word: return forms && forms->byteResult ? "byte" : "word";
        case ResultKind::Far: return "far";
    }
    return "?";
}

std::string Padded(std::string text, size_t width) {
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text;
}

// "x1:word y1:word ..." in declaration order, or "x1 (word), y1 (word), ...".
std::string ParamsText(int slot, bool list) {
    const std::vector<std::string_view> names = ParamNames(slot);
    std::string text;
    for (size_t i = 0; i < names.size(); ++i) {
        const std::string kind = ParamKindText(slot, static_cast<int>(i));
        if (i) text += list ? " " : ", ";
        text += std::string(names[i]) + (list ? ":" + kind : " (" + kind + ")");
    }
    return text;
}

// `first` and then `text` broken at spaces into lines of at most 78
// columns, the later ones indented by `indent` spaces.
std::string Wrapped(const std::string& first, const std::string& text, size_t indent) {
    constexpr size_t kColumns = 78;
    std::string out, line = first;
    size_t at = 0;
    bool fresh = true;  // nothing of `text` on this line yet
    while (at < text.size()) {
        const size_t space = std::min(text.find(' ', at), text.size());
        const std::string word = text.substr(at, space - at);
        at = space + 1;
        if (!fresh && line.size() + 1 + word.size() > kColumns) {
            out += line + "\n";
            line = std::string(indent, ' ');
            fresh = true;
        }
        line += (fresh ? "" : " ") + word;
        fresh = false;
    }
    return out + line + "\n";
}

int SlotNamed(std::string_view name) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    for (int k = 0; k < image::kEntryCount; ++k) {
        const std::string_view n = EntryTable[k].name;
        if (n.size() != name.size()) continue;
        bool same = true;
        for (size_t i = 0; i < n.size() && same; ++i) same = lower(n[i]) == lower(name[i]);
        if (same) return k;
    }
    return -1;
}

}  // namespace

std::string ParamKindText(int slot, int param) {
    const EntrySpec& spec = EntryTable[slot];
    switch (spec.params[param]) {
        case ParamKind::Word: return "word";
        case ParamKind::Byte: return "byte";
        case ParamKind::Far: break;
    }
    switch (FarFormOf(spec.name, param)) {
        case FarForm::NulString: return "string";
        case FarForm::PrefixedString: return "pstring";
        case FarForm::PointPairs: return "pairs";
        case FarForm::Out: return "out";
        case FarForm::Bytes: break;
    }
    return "bytes";
}

void WriteEntryList(std::ostream& out) {
    out << "slot  entry               result  bytes  parameters\n";
    for (int k = 0; k < image::kEntryCount; ++k) {
        char slot[8];
        std::snprintf(slot, sizeof slot, "%4d  ", k);
        char bytes[8];
        std::snprintf(bytes, sizeof bytes, "%5u  ", EntryTable[k].bytesRemoved());
        out << slot << Padded(EntryTable[k].name, 20) << Padded(ResultText(k), 6) << bytes << ParamsText(k, true)
            << "\n";
    }
    out << "\nKinds: word 16 bits (-32768 to 65535), byte 8 bits (-128 to 255), string \"...\", pstring \"...\"\n"
           "(length-prefixed), pairs (X,Y)..., bytes [..]; out is handed back and not written in a script.\n"
           "'vegadrv entries NAME' tells more about one entry.\n";
}

bool WriteEntryDescription(std::ostream& out, const std::string& name) {
    const int slot = SlotNamed(name);
    if (slot < 0) return false;
    const EntrySpec& spec = EntryTable[slot];
    const EntryWords& words = kEntryWords[slot];
    out << Wrapped(std::string(spec.name) + " (slot " + std::to_string(slot) + "): ", words.summary, 2);
    const std::string written = WrittenParamNames(slot);
    out << "  script:     " << spec.name << (written.empty() ? "" : " ") << written << "\n";
    out << Wrapped("  parameters: ", spec.paramCount ? ParamsText(slot, false) : std::string("none"), 14);
    const std::string result = ResultText(slot);
    out << "  result:     " << (result == "-" ? "none" : result) << "; removes " << int{spec.bytesRemoved()}
        << " bytes\n";
    if (words.values) out << Wrapped("  ", words.values, 4);
    return true;
}

void WriteEntriesMarkdown(std::ostream& out) {
    out << "# The entries\n\n"
           "<!-- Generated by `vegadrv entries --markdown` from the entry table; do not edit. Regenerate with\n"
           "     cmake --build build/default --target entries_doc -->\n\n"
           "Every entry of the driver's table, slot 0 first, as a script calls it (docs/command.md). The\n"
           "parameters are in declaration order, each with its kind: `word` 16 bits (-32768 to 65535), `byte`\n"
           "8 bits (-128 to 255, the low half of its word), `string` a string `\"...\"` (the NUL is added),\n"
           "`pstring` a string that gets its length byte in front, `pairs` (X,Y) pairs, `bytes` raw bytes in\n"
           "brackets `[00 FF]` (any pointer takes those); an `out` pointer is where the driver hands a value back:\n"
           "it is not written in a script, and the command prints what came back. Coordinates are world units\n"
           "unless the entry says screen; an entry whose name ends in `Rel` takes offsets from the current\n"
           "position. `vegadrv entries` prints the same list, `vegadrv entries NAME` one entry.\n\n"
           "| slot | entry | parameters | result | bytes | what it does |\n"
           "|---|---|---|---|---|---|\n";
    for (int k = 0; k < image::kEntryCount; ++k) {
        const EntryWords& words = kEntryWords[k];
        const std::string params = ParamsText(k, true);
        out << "| " << k << " | `" << EntryTable[k].name << "` | " << (params.empty() ? "none" : params) << " | "
            << ResultText(k) << " | " << int{EntryTable[k].bytesRemoved()} << " | " << words.summary;
        if (words.values) out << " " << words.values << ".";
        out << " |\n";
    }
    out << "\n`LoadEntry` is not in the table: the `@load` directive calls it.\n\n"
           "## The palette\n\n"
           "A pixel's value is its colour index, and `--png` writes it in this palette. `SetColor` takes a\n"
           "colour and draws the pixel value of the last column (in normal mode, over black).\n\n"
           "| value | colour | RGB | `SetColor` of the value draws |\n|---|---|---|---|\n";
    for (int i = 0; i < 16; ++i) {
        char rgb[8];
        std::snprintf(rgb, sizeof rgb, "%02X%02X%02X", kDefaultPalette[i].r, kDefaultPalette[i].g, kDefaultPalette[i].b);
        out << "| " << i << " | " << kColorNames[i] << " | `" << rgb << "` | " << int{ColorPlaneTable[i]} << " |\n";
    }
}

}  // namespace vegadrv::host
