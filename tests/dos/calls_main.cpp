// vegadrv_dos_calls: turns scripts into the call file that the DOS host
// replays (see call_file.hpp), with the project's own parser and entry
// table, and says which steps it dropped or refused.
//
//   vegadrv_dos_calls -o CALLS.BIN SCRIPT...
//
// Exit status: 0 written; 1 the file could not be written; 2 a bad command
// line, a script that does not parse, or a step that only the emulated PC
// can run (then nothing is written).

#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "tests/dos/call_file.hpp"
#include "tests/dos/script_files.hpp"

int main(int argc, char** argv) {
    using namespace vegadrv;
    std::string output;
    std::vector<std::string> scripts;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-o") == 0 && i + 1 < argc)
            output = argv[++i];
        else if (argv[i][0] == '-' && argv[i][1] != '\0') {
            std::fprintf(stderr, "vegadrv_dos_calls: unknown option %s\n", argv[i]);
            return 2;
        } else
            scripts.push_back(argv[i]);
    }
    if (output.empty() || scripts.empty()) {
        std::fprintf(stderr, "usage: vegadrv_dos_calls -o CALLS.BIN SCRIPT...\n");
        return 2;
    }
    std::vector<host::Script> parsed;
    try {
        parsed = dos::ParseScriptFiles(scripts);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s", e.what());
        return 2;
    }
    const dos::CallFile file = dos::MakeCallFile(parsed);
    for (const dos::Note& n : file.notes)
        std::fprintf(stderr, "%s: %s: %s\n", n.where.text().c_str(), n.refused ? "error" : "note", n.text.c_str());
    if (!file.ok()) return 2;
    try {
        dos::WriteWholeFile(output, dos::EncodeCallFile(file.records));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vegadrv_dos_calls: %s\n", e.what());
        return 1;
    }
    return 0;
}
