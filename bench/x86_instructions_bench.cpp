// Instructions per call of the 16-bit image on the x86 CPU, for the typical
// figures. The time is the emulator's; the "instructions" counter is the
// figure that matters.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "host/session/host_session.hpp"
#include "host/session/x86_target.hpp"

namespace {

#if defined(VEGADRV16_IMAGE)

struct Figure {
    const char* entry;
    std::vector<uint16_t> words;  // a far pointer's words are filled in for the text
    const char* text;
};

void RunFigure(benchmark::State& state, const Figure& f) {
    vegadrv::host::HostSession session(vegadrv::host::X86Target::FromFile(VEGADRV16_IMAGE));
    session.load(0xA55A);
    const vegadrv::FarPtr out = session.allocate(8);
    session.call("OpenDisplay", {out.segment, out.offset, 1, out.segment, static_cast<uint16_t>(out.offset + 4)});
    session.call("SetWindow", {0, 0, 1023, 767});
    session.call("SetViewOrigin", {0, 0});
    std::vector<uint16_t> words = f.words;
    if (f.text != nullptr) {
        const std::string t = f.text;
        const vegadrv::FarPtr at = session.allocate(static_cast<uint16_t>(t.size() + 1));
        session.writeBytes(at, std::vector<uint8_t>(t.begin(), t.end() + 1));
        words.insert(words.begin() + 1, {at.segment, at.offset});
    }
    vegadrv::host::InstructionCounts& counts = *session.instructions();
    counts = {};
    for (auto _ : state) session.call(f.entry, words);
    state.counters["instructions"] = static_cast<double>(counts.total) / static_cast<double>(counts.calls);
}

const Figure kFigures[] = {
    {"DrawLine", {0, 300, 1023, 300}, nullptr},
    {"DrawDashedLine", {0, 300, 1023, 300}, nullptr},
    {"FillRect", {100, 100, 199, 199}, nullptr},
    {"DrawText", {10}, "0123456789"},
    {"DrawStrokeText", {10}, "0123456789"},
    {"EraseRect", {0, 0, 1023, 767}, nullptr},
};

// The text entries take (limit, text, X, Y[, size]); the words after the
// limit are the position and the size.
void RegisterFigures() {
    for (const Figure& f : kFigures) {
        Figure g = f;
        if (std::string(f.entry) == "DrawText") g.words.insert(g.words.end(), {100, 100});
        if (std::string(f.entry) == "DrawStrokeText") g.words.insert(g.words.end(), {100, 100, 2});
        benchmark::RegisterBenchmark((std::string("X86Instructions/") + f.entry).c_str(),
                                     [g](benchmark::State& s) { RunFigure(s, g); });
    }
}

const int kRegistered = (RegisterFigures(), 0);

#endif

}  // namespace
