// Native cost of the figures: a point list, circles and ovals outlined and
// filled, and traces of each path, with the bus operations per call.

#include <benchmark/benchmark.h>

#include <stdint.h>

#include "host/host_session.hpp"
#include "primitives/ovals.hpp"
#include "primitives/points.hpp"
#include "primitives/traces.hpp"
#include "view/coordinates.hpp"
#include "view/drawing_modes.hpp"

namespace {

using vegadrv::FarPtr;

struct FigureScene {
    vegadrv::host::HostSession host;

    FigureScene() {
        host.load(0xA55A);
        const FarPtr work = host.allocate(2), status = host.allocate(2);
        host.call("OpenDisplay", {work.segment, work.offset, 1, status.segment, status.offset});
        vegadrv::SetWindow(host.driver(), 0, 0, 1023, 767);
        vegadrv::SetViewOrigin(host.driver(), 0, 0);
        vegadrv::SetXorMode(host.driver());  // repeated drawing keeps changing the bytes
        host.machine().adapter.resetCounters();
    }
    vegadrv::Driver& d() { return host.driver(); }
};

void ReportBus(benchmark::State& state, const vegadrv::machine::BusCounters& c) {
    const auto perCall = benchmark::Counter::kAvgIterations;
    state.counters["reads"] = benchmark::Counter(static_cast<double>(c.windowReads), perCall);
    state.counters["writes"] = benchmark::Counter(static_cast<double>(c.windowWrites), perCall);
    state.counters["ports"] = benchmark::Counter(static_cast<double>(c.portAccesses), perCall);
}

void BM_PointList(benchmark::State& state) {
    FigureScene s;
    constexpr int kPairs = 200;
    const FarPtr list = s.host.allocate(4 * kPairs);
    for (uint16_t k = 0; k < kPairs; ++k) {
        s.host.machine().writeWord(list + static_cast<uint16_t>(4 * k), k == 0 ? 100 : static_cast<uint16_t>(3 * k));
        s.host.machine().writeWord(list + static_cast<uint16_t>(4 * k + 2), k == 0 ? 100 : static_cast<uint16_t>(k));
    }
    s.host.machine().adapter.resetCounters();
    for (auto _ : state) vegadrv::DrawPointList(s.d(), kPairs, list);
    ReportBus(state, s.host.machine().adapter.counters);
}
BENCHMARK(BM_PointList);

// hx, hy, fill
void BM_Oval(benchmark::State& state) {
    FigureScene s;
    const auto hx = static_cast<int16_t>(state.range(0)), hy = static_cast<int16_t>(state.range(1));
    const auto fill = static_cast<uint8_t>(state.range(2));
    for (auto _ : state) vegadrv::DrawOval(s.d(), 400, 300, hx, hy, fill);
    ReportBus(state, s.host.machine().adapter.counters);
}
BENCHMARK(BM_Oval)->ArgNames({"hx", "hy", "fill"})->Args({5, 5, 0})->Args({200, 200, 0})->Args({200, 80, 0})
    ->Args({5, 5, 1})->Args({200, 200, 1})->Args({200, 80, 1});

// Second end and style: horizontal, diagonal and sloped traces from (100, 100).
void BM_Trace(benchmark::State& state) {
    FigureScene s;
    const auto x2 = static_cast<int16_t>(state.range(0)), y2 = static_cast<int16_t>(state.range(1));
    const auto style = static_cast<uint8_t>(state.range(2));
    for (auto _ : state) vegadrv::DrawTrace(s.d(), 100, 100, x2, y2, 21, style);
    ReportBus(state, s.host.machine().adapter.counters);
}
BENCHMARK(BM_Trace)->ArgNames({"x2", "y2", "style"})->Args({700, 100, 1})->Args({600, 600, 1})
    ->Args({900, 500, 0})->Args({900, 500, 1})->Args({900, 500, 2});

}  // namespace
