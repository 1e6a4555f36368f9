#pragma once
// What every native benchmark starts from: a loaded driver with the display
// open, and the bus operations per call reported beside the time.

#include <benchmark/benchmark.h>

#include <stdint.h>

#include "host/session/host_session.hpp"
#include "view/coordinates.hpp"
#include "view/drawing_modes.hpp"

namespace vegadrv::bench {

// The display open at `zoom` on a window of the whole screen, in XOR mode so
// that repeated drawing keeps changing the bytes, with the counters at zero.
struct OpenScene {
    host::HostSession host;

    explicit OpenScene(uint16_t zoom = 1) {
        host.load(0xA55A);
        const FarPtr work = host.allocate(2), status = host.allocate(2);
        host.call("OpenDisplay", {work.segment, work.offset, zoom, status.segment, status.offset});
        SetZoom(d(), zoom);
        SetWindow(d(), 0, 0, static_cast<int16_t>(1024 * zoom - 1), static_cast<int16_t>(768 * zoom - 1));
        SetViewOrigin(d(), 0, 0);
        SetXorMode(d());
        host.machine().adapter.resetCounters();
    }
    Driver& d() { return host.driver(); }
    const machine::BusCounters& bus() { return host.machine().adapter.counters; }
};

// Window reads and writes, port accesses and bank-register writes per call.
inline void ReportBus(benchmark::State& state, const machine::BusCounters& c) {
    const auto perCall = benchmark::Counter::kAvgIterations;
    state.counters["reads"] = benchmark::Counter(static_cast<double>(c.windowReads), perCall);
    state.counters["writes"] = benchmark::Counter(static_cast<double>(c.windowWrites), perCall);
    state.counters["ports"] = benchmark::Counter(static_cast<double>(c.portAccesses), perCall);
    state.counters["banks"] = benchmark::Counter(static_cast<double>(c.bankWrites), perCall);
}

}  // namespace vegadrv::bench
