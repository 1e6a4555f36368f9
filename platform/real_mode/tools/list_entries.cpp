// Writes the entry list that the 16-bit image's glue assembles: one line per
// slot with the bytes its parameter list removes, from the core's own entry
// table, so the image and the native build cannot disagree.
//   list_entries OUTPUT

#include <cstdio>

#include "driver/entry_table.hpp"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT\n", argv[0]);
        return 2;
    }
    std::FILE* out = std::fopen(argv[1], "w");
    if (out == nullptr) {
        std::perror(argv[1]);
        return 1;
    }
    std::fprintf(out, "/* Written by list_entries from the driver's entry table. */\n");
    std::fprintf(out, "LOAD_ENTRY %d\n", vegadrv::LoadEntrySpec.bytesRemoved());
    for (int k = 0; k < vegadrv::image::kEntryCount; ++k)
        std::fprintf(out, "ENTRY_SLOT %d, %d /* %s */\n", k, vegadrv::EntryTable[k].bytesRemoved(),
                     vegadrv::EntryTable[k].name);
    return std::fclose(out) == 0 ? 0 : 1;
}
