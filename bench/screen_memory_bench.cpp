// Native cost of the latch copies and the readback: an arrow drawn and
// erased, the largest region the store takes (full width, 254 rows) saved
// and restored, and 128 rows read back, with the bus operations per call.

#include <benchmark/benchmark.h>

#include <stdint.h>

#include "display/arrow_sprite.hpp"
#include "display/region_store.hpp"
#include "display/screen_readback.hpp"
#include "host/host_session.hpp"

namespace {

using vegadrv::FarPtr;

struct ScreenMemoryScene {
    vegadrv::host::HostSession host;
    FarPtr descriptor;

    ScreenMemoryScene() {
        host.load(0xA55A);
        const FarPtr work = host.allocate(2), status = host.allocate(2);
        host.call("OpenDisplay", {work.segment, work.offset, 1, status.segment, status.offset});
        descriptor = host.allocate(6);
        host.machine().adapter.resetCounters();
    }
    vegadrv::Driver& d() { return host.driver(); }
};

void Report(benchmark::State& state, const vegadrv::machine::BusCounters& c) {
    const auto perCall = benchmark::Counter::kAvgIterations;
    state.counters["reads"] = benchmark::Counter(static_cast<double>(c.windowReads), perCall);
    state.counters["writes"] = benchmark::Counter(static_cast<double>(c.windowWrites), perCall);
    state.counters["ports"] = benchmark::Counter(static_cast<double>(c.portAccesses), perCall);
    state.counters["banks"] = benchmark::Counter(static_cast<double>(c.bankWrites), perCall);
}

// An unaligned arrow across the bank boundary: 15 rows of 2 bytes.
void BM_ArrowDrawAndErase(benchmark::State& state) {
    ScreenMemoryScene s;
    for (auto _ : state) {
        vegadrv::DrawArrowSprite(s.d(), 15, 301, 505);
        vegadrv::EraseArrowSprite(s.d());
    }
    Report(state, s.host.machine().adapter.counters);
}
BENCHMARK(BM_ArrowDrawAndErase)->Unit(benchmark::kMicrosecond);

void BM_LargestRegionSaveAndRestore(benchmark::State& state) {
    ScreenMemoryScene s;
    for (auto _ : state) {
        vegadrv::SaveRegion(s.d(), 0, 400, 1023, 653);
        vegadrv::RestoreRegion(s.d());
    }
    Report(state, s.host.machine().adapter.counters);
}
BENCHMARK(BM_LargestRegionSaveAndRestore)->Unit(benchmark::kMicrosecond);

void BM_ReadBack128Rows(benchmark::State& state) {
    ScreenMemoryScene s;
    for (auto _ : state) vegadrv::ReadScreenRows(s.d(), 448, 128, s.descriptor);
    Report(state, s.host.machine().adapter.counters);
}
BENCHMARK(BM_ReadBack128Rows)->Unit(benchmark::kMicrosecond);

}  // namespace
