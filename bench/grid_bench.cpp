// Native cost of a grid of dots over the whole window at zoom 1, by step,
// with the bus operations per call beside the time.

#include <benchmark/benchmark.h>

#include <stdint.h>

#include "bench_scene.hpp"
#include "primitives/grid.hpp"

namespace {

void BM_FullWindowGrid(benchmark::State& state) {
    vegadrv::bench::OpenScene s;
    const auto step = static_cast<uint16_t>(state.range(0));
    for (auto _ : state) vegadrv::DrawGrid(s.d(), step);
    vegadrv::bench::ReportBus(state, s.bus());
}
BENCHMARK(BM_FullWindowGrid)->ArgName("step")->Arg(2)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond);

}  // namespace
