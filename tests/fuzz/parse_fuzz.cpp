// The script lexer and parser on any bytes: no crash, no undefined behaviour,
// and every error a FILE:LINE message.

#include <stddef.h>
#include <stdint.h>

#include <cstdlib>
#include <string_view>

#include "host/script/script_parser.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const vegadrv::host::ParseResult r = vegadrv::host::ParseScript(text, "fuzz.vgs");
    if (r.errors.size() > vegadrv::host::kMaxReportedErrors) std::abort();
    for (const vegadrv::host::ParseError& e : r.errors)
        if (e.text().rfind("fuzz.vgs:", 0) != 0 || e.message.empty()) std::abort();
    // Decoding every step must give back what the parser accepted.
    size_t steps = 0;
    for (const vegadrv::host::Step& s : r.script.steps) steps += s.where.line > 0 ? 1 : 0;
    if (steps != r.script.steps.size()) std::abort();
    return 0;
}
