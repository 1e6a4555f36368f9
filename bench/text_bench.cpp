// Native cost of text: a line of bitmap text, aligned and shifted, and stroke
// text at a small and a large size, with the bus operations per call.

#include <benchmark/benchmark.h>

#include <stdint.h>

#include <vector>

#include "host/session/host_session.hpp"
#include "text/bitmap_text.hpp"
#include "text/stroke_text.hpp"
#include "view/coordinates.hpp"
#include "view/drawing_modes.hpp"

namespace {

using vegadrv::FarPtr;

// An opened display with one length-prefixed string in the host's memory, ready to be drawn again
// and again in XOR mode with the window set to the whole screen.
struct TextScene {
    vegadrv::host::HostSession host;
    FarPtr text;

    explicit TextScene(int length) {
        host.load(0xA55A);
        const FarPtr work = host.allocate(2), status = host.allocate(2);
        host.call("OpenDisplay", {work.segment, work.offset, 1, status.segment, status.offset});
        vegadrv::SetWindow(host.driver(), 0, 0, 1023, 767);
        vegadrv::SetViewOrigin(host.driver(), 0, 0);
        vegadrv::SetXorMode(host.driver());
        // The count goes first in a single byte, so `length` must not exceed 255. The characters
        // run from 33 to 126 and wrap: of 120, the one at i = 93 is 126 and the next is 33 again.
        std::vector<uint8_t> bytes{static_cast<uint8_t>(length)};
        for (int i = 0; i < length; ++i) bytes.push_back(static_cast<uint8_t>(33 + i % 94));
        text = host.allocate(static_cast<uint16_t>(bytes.size()));
        host.writeBytes(text, bytes);
        // Cleared last, so that the counters hold the draws of the timed loop without the setup
        // above.
        host.machine().adapter.resetCounters();
    }
};

void ReportBus(benchmark::State& state, const vegadrv::machine::BusCounters& c) {
    // The counters add up over the whole loop; this flag has the library divide them by the
    // iterations.
    const auto perCall = benchmark::Counter::kAvgIterations;
    state.counters["reads"] = benchmark::Counter(static_cast<double>(c.windowReads), perCall);
    state.counters["writes"] = benchmark::Counter(static_cast<double>(c.windowWrites), perCall);
}

void BM_BitmapText(benchmark::State& state) {
    TextScene s(120);
    const auto x = static_cast<int16_t>(state.range(0));
    for (auto _ : state) vegadrv::DrawPText(s.host.driver(), s.text, x, 400);
    ReportBus(state, s.host.machine().adapter.counters);
}
// 0 starts on a byte boundary, 3 starts three bits into a byte.
BENCHMARK(BM_BitmapText)->ArgName("x")->Arg(0)->Arg(3);

void BM_StrokeText(benchmark::State& state) {
    TextScene s(20);
    const auto size = static_cast<int16_t>(state.range(0));
    for (auto _ : state) vegadrv::DrawStrokePText(s.host.driver(), s.text, 10, 600, size);
    ReportBus(state, s.host.machine().adapter.counters);
}
BENCHMARK(BM_StrokeText)->ArgName("size")->Arg(2)->Arg(6)->Arg(-2);

}  // namespace
