// What a parsed script holds. Every script is parsed whole before it runs, so
// a large one must stay small once parsed: a 100 MB script is to be held in
// well under 1 GB. Reports the bytes held per line and the peak resident size.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <string>

#include "host/script/script_parser.hpp"

namespace {

// A board-like mix: lines, rectangles, colours and short labels.
std::string ScriptOfMegabytes(size_t megabytes) {
    static const char* const kLines[] = {
        "DrawLine 110 110 290 190\n", "SetColor 12\n", "FillRect 100 100 300 200\n",
        "DrawText 10 \"U1\" 184 150\n", "DrawPointList 3 (10,10) (1,0) (2,0)\n", "MoveTo 5 5\n",
    };
    std::string text;
    text.reserve(megabytes << 20);
    for (size_t i = 0; text.size() < (megabytes << 20); ++i) text += kLines[i % std::size(kLines)];
    return text;
}

void BM_ParsedScriptSize(benchmark::State& state) {
    const std::string text = ScriptOfMegabytes(static_cast<size_t>(state.range(0)));
    size_t held = 0, lines = 0;
    for (auto _ : state) {
        const vegadrv::host::ParseResult r = vegadrv::host::ParseScript(text, "bench.vgs");
        held = r.script.steps.bytesHeld();
        lines = r.script.steps.size();
        benchmark::DoNotOptimize(held);
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["lines"] = static_cast<double>(lines);
    state.counters["heldBytesPerLine"] = static_cast<double>(held) / static_cast<double>(lines);
    state.counters["heldMB"] = static_cast<double>(held) / (1 << 20);
    state.counters["peakRssMB"] = static_cast<double>(usage.ru_maxrss) / 1024;  // text and parse together
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ParsedScriptSize)->Arg(10)->Arg(100)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
