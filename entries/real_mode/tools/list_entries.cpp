// Writes what the 16-bit image's glue takes from the core: the entry list,
// one line per slot with the bytes its parameter list removes, from the
// core's own entry table, so the image and the core cannot disagree. The
// names are comments: the image itself has none.
//   list_entries ENTRY_LIST

#include <cstdio>

#include "entries/entry_table.hpp"

namespace {

bool WriteEntryList(const char* path) {
    std::FILE* out = std::fopen(path, "w");
    if (out == nullptr) return false;
    std::fprintf(out, "/* Written by list_entries from the driver's entry table. */\n");
    std::fprintf(out, "LOAD_ENTRY %d\n", vegadrv::LoadEntrySpec.bytesRemoved());
    for (int k = 0; k < vegadrv::image::kEntryCount; ++k)
        std::fprintf(out, "ENTRY_SLOT %d, %d /* %s */\n", k, vegadrv::EntryTable[k].bytesRemoved(),
                     vegadrv::EntryTable[k].name);
    return std::fclose(out) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s ENTRY_LIST\n", argv[0]);
        return 2;
    }
    if (!WriteEntryList(argv[1])) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
