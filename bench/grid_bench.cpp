// Native cost of a grid of dots over the whole window at zoom 1, by step,
// with the bus operations per call beside the time.

#include <benchmark/benchmark.h>

#include <stdint.h>

#include "host/host_session.hpp"
#include "primitives/grid.hpp"
#include "view/coordinates.hpp"
#include "view/drawing_modes.hpp"

namespace {

using vegadrv::FarPtr;

struct GridScene {
    vegadrv::host::HostSession host;

    GridScene() {
        host.load(0xA55A);
        const FarPtr work = host.allocate(2), status = host.allocate(2);
        host.call("OpenDisplay", {work.segment, work.offset, 1, status.segment, status.offset});
        vegadrv::SetWindow(host.driver(), 0, 0, 1023, 767);
        vegadrv::SetViewOrigin(host.driver(), 0, 0);
        vegadrv::SetXorMode(host.driver());  // repeated grids keep changing the bytes
        host.machine().adapter.resetCounters();
    }
};

void BM_FullWindowGrid(benchmark::State& state) {
    GridScene s;
    const auto step = static_cast<uint16_t>(state.range(0));
    for (auto _ : state) vegadrv::DrawGrid(s.host.driver(), step);
    const vegadrv::machine::BusCounters& c = s.host.machine().adapter.counters;
    const auto perCall = benchmark::Counter::kAvgIterations;
    state.counters["reads"] = benchmark::Counter(static_cast<double>(c.windowReads), perCall);
    state.counters["writes"] = benchmark::Counter(static_cast<double>(c.windowWrites), perCall);
    state.counters["ports"] = benchmark::Counter(static_cast<double>(c.portAccesses), perCall);
    state.counters["banks"] = benchmark::Counter(static_cast<double>(c.bankWrites), perCall);
}
BENCHMARK(BM_FullWindowGrid)->ArgName("step")->Arg(2)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond);

}  // namespace
