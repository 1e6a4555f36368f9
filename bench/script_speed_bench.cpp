// How fast the command gets through a script: calls parsed per second, and
// calls run per second once parsed (no trace written, so no trace comment
// is built).

#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

#include "host/script/script_parser.hpp"
#include "host/script/script_runner.hpp"
#include "host/session/host_session.hpp"

namespace {

// A board-like mix of calls, after the display is opened.
std::string ScriptOfCalls(size_t calls) {
    static const char* const kLines[] = {
        "DrawLine 110 110 290 190\n", "SetColor 12\n", "FillRect 100 100 130 120\n",
        "DrawText 10 \"U1\" 184 150\n", "DrawPointList 3 (10,10) (1,0) (2,0)\n", "MoveTo 5 5\n",
        "DrawTrace 10 20 200 40 5 2\n", "DrawOval 300 300 12 12 1\n",
    };
    std::string text = "OpenDisplay 1\nSetWindow 0 0 1023 767\n";
    for (size_t i = 2; i < calls; ++i) text += kLines[i % std::size(kLines)];
    return text;
}

void BM_ParseCalls(benchmark::State& state) {
    const size_t calls = static_cast<size_t>(state.range(0));
    const std::string text = ScriptOfCalls(calls);
    for (auto _ : state) {
        const vegadrv::host::ParseResult r = vegadrv::host::ParseScript(text, "bench.vgs");
        benchmark::DoNotOptimize(r.script.steps.size());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(calls));
}
BENCHMARK(BM_ParseCalls)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_RunCalls(benchmark::State& state) {
    const size_t calls = static_cast<size_t>(state.range(0));
    const vegadrv::host::ParseResult parsed = vegadrv::host::ParseScript(ScriptOfCalls(calls), "bench.vgs");
    for (auto _ : state) {
        state.PauseTiming();
        vegadrv::host::HostSession session;
        std::ostringstream out;
        vegadrv::host::ScriptRunner runner(session, out);
        state.ResumeTiming();
        runner.run(parsed.script);
        benchmark::DoNotOptimize(out.tellp());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(calls));
}
BENCHMARK(BM_RunCalls)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
