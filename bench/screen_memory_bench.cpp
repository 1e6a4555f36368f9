// Native cost of the latch copies and the readback: an arrow drawn and
// erased, the largest region the store takes (full width, 254 rows) saved
// and restored, and 128 rows read back, with the bus operations per call.

#include <benchmark/benchmark.h>

#include <stdint.h>

#include "bench_scene.hpp"
#include "display/arrow_sprite.hpp"
#include "display/region_store.hpp"
#include "display/screen_readback.hpp"

namespace {

using vegadrv::FarPtr;

// An unaligned arrow across the bank boundary: 15 rows of 2 bytes.
void BM_ArrowDrawAndErase(benchmark::State& state) {
    vegadrv::bench::OpenScene s;
    for (auto _ : state) {
        vegadrv::DrawArrowSprite(s.d(), 15, 301, 505);
        vegadrv::EraseArrowSprite(s.d());
    }
    vegadrv::bench::ReportBus(state, s.bus());
}
BENCHMARK(BM_ArrowDrawAndErase)->Unit(benchmark::kMicrosecond);

void BM_LargestRegionSaveAndRestore(benchmark::State& state) {
    vegadrv::bench::OpenScene s;
    for (auto _ : state) {
        vegadrv::SaveRegion(s.d(), 0, 400, 1023, 653);
        vegadrv::RestoreRegion(s.d());
    }
    vegadrv::bench::ReportBus(state, s.bus());
}
BENCHMARK(BM_LargestRegionSaveAndRestore)->Unit(benchmark::kMicrosecond);

void BM_ReadBack128Rows(benchmark::State& state) {
    vegadrv::bench::OpenScene s;
    const FarPtr descriptor = s.host.allocate(6);
    for (auto _ : state) vegadrv::ReadScreenRows(s.d(), 448, 128, descriptor);
    vegadrv::bench::ReportBus(state, s.bus());
}
BENCHMARK(BM_ReadBack128Rows)->Unit(benchmark::kMicrosecond);

}  // namespace
