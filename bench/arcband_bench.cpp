// Native cost of filled arc bands: a small band, a large half ring over most
// of the screen and the same half ring at zoom 2, with the adapter's bus
// operations per call beside the time.

#include <benchmark/benchmark.h>

#include <stdint.h>

#include "bench_scene.hpp"
#include "primitives/arc_band.hpp"

namespace {

struct BandCase {
    uint16_t zoom;
    int16_t cx, cy, x1, y1, x2, y2, r, w;
};

constexpr BandCase kSmall{1, 500, 300, 520, 290, 505, 330, 10, 6};
// The right half of a ring from radius 60 to 379: 759 rows, most of them
// two lines long.
constexpr BandCase kHalfRing{1, 400, 384, 400, 0, 400, 767, 60, 320};
constexpr BandCase kHalfRingZoom2{2, 800, 768, 800, 0, 800, 1535, 120, 640};

void BM_FillArcBand(benchmark::State& state, BandCase c) {
    vegadrv::bench::OpenScene s(c.zoom);
    for (auto _ : state) vegadrv::FillArcBand(s.d(), c.cx, c.cy, c.x1, c.y1, c.x2, c.y2, c.r, c.w);
    vegadrv::bench::ReportBus(state, s.bus());
}

BENCHMARK_CAPTURE(BM_FillArcBand, small, kSmall);
BENCHMARK_CAPTURE(BM_FillArcBand, half_ring, kHalfRing)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FillArcBand, half_ring_zoom2, kHalfRingZoom2)->Unit(benchmark::kMicrosecond);

}  // namespace
