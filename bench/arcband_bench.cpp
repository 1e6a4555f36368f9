// Native cost of filled arc bands: a small band, a large half ring over most
// of the screen and the same half ring at zoom 2, with the adapter's bus
// operations per call beside the time.

#include <benchmark/benchmark.h>

#include <stdint.h>

#include "host/host_session.hpp"
#include "primitives/arc_band.hpp"
#include "view/coordinates.hpp"
#include "view/drawing_modes.hpp"

namespace {

using vegadrv::FarPtr;

struct BandScene {
    vegadrv::host::HostSession host;

    explicit BandScene(uint16_t zoom) {
        host.load(0xA55A);
        const FarPtr work = host.allocate(2), status = host.allocate(2);
        host.call("OpenDisplay", {work.segment, work.offset, zoom, status.segment, status.offset});
        vegadrv::SetZoom(host.driver(), zoom);
        vegadrv::SetWindow(host.driver(), 0, 0, static_cast<int16_t>(1024 * zoom - 1),
                           static_cast<int16_t>(768 * zoom - 1));
        vegadrv::SetViewOrigin(host.driver(), 0, 0);
        vegadrv::SetXorMode(host.driver());  // repeated drawing keeps changing the bytes
        host.machine().adapter.resetCounters();
    }
};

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
    BandScene s(c.zoom);
    for (auto _ : state) vegadrv::FillArcBand(s.host.driver(), c.cx, c.cy, c.x1, c.y1, c.x2, c.y2, c.r, c.w);
    const vegadrv::machine::BusCounters& bus = s.host.machine().adapter.counters;
    const auto perCall = benchmark::Counter::kAvgIterations;
    state.counters["reads"] = benchmark::Counter(static_cast<double>(bus.windowReads), perCall);
    state.counters["writes"] = benchmark::Counter(static_cast<double>(bus.windowWrites), perCall);
    state.counters["ports"] = benchmark::Counter(static_cast<double>(bus.portAccesses), perCall);
    state.counters["banks"] = benchmark::Counter(static_cast<double>(bus.bankWrites), perCall);
}

BENCHMARK_CAPTURE(BM_FillArcBand, small, kSmall);
BENCHMARK_CAPTURE(BM_FillArcBand, half_ring, kHalfRing)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FillArcBand, half_ring_zoom2, kHalfRingZoom2)->Unit(benchmark::kMicrosecond);

}  // namespace
