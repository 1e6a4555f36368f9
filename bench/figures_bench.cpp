// Native cost of the figures: a point list, circles and ovals outlined and
// filled, and traces of each path, with the bus operations per call.

#include <benchmark/benchmark.h>

#include <stdint.h>

#include "bench_scene.hpp"
#include "primitives/ovals.hpp"
#include "primitives/points.hpp"
#include "primitives/traces.hpp"

namespace {

using vegadrv::FarPtr;

void BM_PointList(benchmark::State& state) {
    vegadrv::bench::OpenScene s;
    constexpr int kPairs = 200;
    const FarPtr list = s.host.allocate(4 * kPairs);
    for (uint16_t k = 0; k < kPairs; ++k) {
        s.host.machine().writeWord(list + static_cast<uint16_t>(4 * k), k == 0 ? 100 : static_cast<uint16_t>(3 * k));
        s.host.machine().writeWord(list + static_cast<uint16_t>(4 * k + 2), k == 0 ? 100 : static_cast<uint16_t>(k));
    }
    s.host.machine().adapter.resetCounters();
    for (auto _ : state) vegadrv::DrawPointList(s.d(), kPairs, list);
    vegadrv::bench::ReportBus(state, s.bus());
}
BENCHMARK(BM_PointList);

// hx, hy, fill
void BM_Oval(benchmark::State& state) {
    vegadrv::bench::OpenScene s;
    const auto hx = static_cast<int16_t>(state.range(0)), hy = static_cast<int16_t>(state.range(1));
    const auto fill = static_cast<uint8_t>(state.range(2));
    for (auto _ : state) vegadrv::DrawOval(s.d(), 400, 300, hx, hy, fill);
    vegadrv::bench::ReportBus(state, s.bus());
}
BENCHMARK(BM_Oval)->ArgNames({"hx", "hy", "fill"})->Args({5, 5, 0})->Args({200, 200, 0})->Args({200, 80, 0})
    ->Args({5, 5, 1})->Args({200, 200, 1})->Args({200, 80, 1});

// Second end and style: horizontal, diagonal and sloped traces from (100, 100).
void BM_Trace(benchmark::State& state) {
    vegadrv::bench::OpenScene s;
    const auto x2 = static_cast<int16_t>(state.range(0)), y2 = static_cast<int16_t>(state.range(1));
    const auto style = static_cast<uint8_t>(state.range(2));
    for (auto _ : state) vegadrv::DrawTrace(s.d(), 100, 100, x2, y2, 21, style);
    vegadrv::bench::ReportBus(state, s.bus());
}
BENCHMARK(BM_Trace)->ArgNames({"x2", "y2", "style"})->Args({700, 100, 1})->Args({600, 600, 1})
    ->Args({900, 500, 0})->Args({900, 500, 1})->Args({900, 500, 2});

}  // namespace
