// Writes what the 16-bit image's glue and linker script take from the core:
// the entry list (one line per slot with the bytes its parameter list
// removes, from the core's own entry table) with the data segment's
// paragraph, and the segment sizes for the linker script, so the image and
// the core cannot disagree.
//   list_entries ENTRY_LIST LAYOUT_SCRIPT

#include <cstdio>

#include "entries/entry_table.hpp"

namespace {

bool WriteEntryList(const char* path) {
    std::FILE* out = std::fopen(path, "w");
    if (out == nullptr) return false;
    std::fprintf(out, "/* Written by list_entries from the driver's entry table. */\n");
    std::fprintf(out, "#define DATA_PARAGRAPH 0x%04X\n", vegadrv::image::kRealModeLayout.dataParagraph);
    std::fprintf(out, "LOAD_ENTRY %d\n", vegadrv::LoadEntrySpec.bytesRemoved());
    for (int k = 0; k < vegadrv::image::kEntryCount; ++k)
        std::fprintf(out, "ENTRY_SLOT %d, %d /* %s */\n", k, vegadrv::EntryTable[k].bytesRemoved(),
                     vegadrv::EntryTable[k].name);
    return std::fclose(out) == 0;
}

bool WriteLayoutScript(const char* path) {
    std::FILE* out = std::fopen(path, "w");
    if (out == nullptr) return false;
    const vegadrv::image::SegmentLayout& layout = vegadrv::image::kRealModeLayout;
    std::fprintf(out, "/* Written by list_entries from the driver's image layout. */\n");
    std::fprintf(out, "CODE_BYTES = 0x%04X;\n", layout.codeBytes);
    std::fprintf(out, "DATA_OFFSET = 0x%05X;\n", layout.dataParagraph * 16u);
    std::fprintf(out, "DATA_BYTES = 0x%04X;\n", layout.dataBytes);
    return std::fclose(out) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s ENTRY_LIST LAYOUT_SCRIPT\n", argv[0]);
        return 2;
    }
    if (!WriteEntryList(argv[1])) {
        std::perror(argv[1]);
        return 1;
    }
    if (!WriteLayoutScript(argv[2])) {
        std::perror(argv[2]);
        return 1;
    }
    return 0;
}
