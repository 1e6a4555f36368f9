// Native cost of the drawing paths: lines of each class, rectangles and the
// screen clear, with the adapter's bus operations per call beside the time.

#include <benchmark/benchmark.h>

#include <stdint.h>

#include <string>
#include <vector>

#include "primitives/rects.hpp"
#include "host/session/host_session.hpp"
#include "primitives/lines.hpp"
#include "view/coordinates.hpp"
#include "view/drawing_modes.hpp"

namespace {

using vegadrv::Driver;
using vegadrv::FarPtr;

// A loaded driver with the display open on the whole screen at zoom 1.
struct Scene {
    // Declared before the far pointers it hands out; d() and adapter() both reach into this one
    // host.
    vegadrv::host::HostSession host;
    FarPtr work, status;

    // The two blocks have to exist before open() runs, because it passes their segments and
    // offsets to OpenDisplay.
    Scene() {
        host.load(0xA55A);
        work = host.allocate(2);
        status = host.allocate(2);
        open();
        vegadrv::SetWindow(d(), 0, 0, 1023, 767);
        vegadrv::SetViewOrigin(d(), 0, 0);
        vegadrv::SetXorMode(d());  // repeated drawing keeps changing the bytes
    }
    Driver& d() { return host.driver(); }
    vegadrv::machine::VegaAdapter& adapter() { return host.machine().adapter; }
    // Uses the blocks kept in work and status, so BM_ScreenClear can reopen the display again and
    // again without allocating.
    void open() { host.call("OpenDisplay", {work.segment, work.offset, 1, status.segment, status.offset}); }
};

// Window reads, writes and port accesses per iteration.
void ReportBus(benchmark::State& state, const vegadrv::machine::BusCounters& c) {
    // The counters passed in are totals over the whole run, and this flag divides them by the
    // iteration count: 640 writes in 10 iterations are shown as 64.
    const auto perCall = benchmark::Counter::kAvgIterations;
    state.counters["reads"] = benchmark::Counter(static_cast<double>(c.windowReads), perCall);
    state.counters["writes"] = benchmark::Counter(static_cast<double>(c.windowWrites), perCall);
    state.counters["ports"] = benchmark::Counter(static_cast<double>(c.portAccesses), perCall);
}

struct LineCase {
    const char* name;
    int16_t x1, y1, x2, y2;
    bool dashed;
};

// Short cases span 15 pixels along the main axis, and the sloped ones 5 across it. The clipped
// line has both ends off the screen and a slope of 0.6: it enters at (0, 200) and leaves through
// the bottom row near x = 945, so clipping is part of its cost.
const LineCase kLines[] = {
    {"horizontal/short", 100, 300, 115, 300, false}, {"horizontal/long", 0, 300, 1023, 300, false},
    {"vertical/short", 100, 300, 100, 315, false},   {"vertical/long", 100, 0, 100, 767, false},
    {"xmajor/short", 100, 300, 115, 305, false},     {"xmajor/long", 0, 100, 1023, 700, false},
    {"ymajor/short", 100, 300, 105, 315, false},     {"ymajor/long", 100, 0, 600, 767, false},
    {"diagonal/short", 100, 300, 115, 315, false},   {"diagonal/long", 0, 0, 767, 767, false},
    {"clipped/long", -2000, -1000, 3000, 2000, false},
    {"dashed_x/short", 100, 300, 115, 305, true},    {"dashed_x/long", 0, 100, 1023, 700, true},
    {"dashed_y/short", 100, 300, 105, 315, true},    {"dashed_y/long", 100, 0, 600, 767, true},
    {"dashed_horizontal/long", 0, 300, 1023, 300, true}, {"dashed_vertical/long", 100, 0, 100, 767, true},
};

void BM_Line(benchmark::State& state, LineCase c) {
    Scene s;
    // Building the Scene already used the bus, so the counts start from zero only here.
    s.adapter().resetCounters();
    for (auto _ : state) {
        if (c.dashed) vegadrv::DrawDashedLine(s.d(), c.x1, c.y1, c.x2, c.y2);
        else vegadrv::DrawLine(s.d(), c.x1, c.y1, c.x2, c.y2);
    }
    ReportBus(state, s.adapter().counters);
}

struct RectCase {
    const char* name;
    // A plain function pointer lets BM_Rect time fill, invert and erase with one body, at the
    // price of the same indirect call in each case.
    void (*entry)(Driver&, int16_t, int16_t, int16_t, int16_t);
    int16_t x1, y1, x2, y2;
};

// The small rectangle is 16 by 16 with neither side on a multiple of eight: 101 is 12 * 8 + 5 and
// 116 is 14 * 8 + 4.
const RectCase kRects[] = {
    {"fill/small", &vegadrv::FillRect, 101, 200, 116, 215},
    {"fill/window", &vegadrv::FillRect, 0, 0, 1023, 767},
    {"invert/small", &vegadrv::InvertRect, 101, 200, 116, 215},
    {"invert/window", &vegadrv::InvertRect, 0, 0, 1023, 767},
    {"erase/small", &vegadrv::EraseRect, 101, 200, 116, 215},
    {"erase/window", &vegadrv::EraseRect, 0, 0, 1023, 767},
};

void BM_Rect(benchmark::State& state, RectCase c) {
    Scene s;
    s.adapter().resetCounters();
    for (auto _ : state) c.entry(s.d(), c.x1, c.y1, c.x2, c.y2);
    ReportBus(state, s.adapter().counters);
}

// OpenDisplay on a closed display: the mode switch and the clear of video memory.
void BM_ScreenClear(benchmark::State& state) {
    Scene s;
    // Sums over the iterations, since the adapter's own counters are reset in every one of them.
    vegadrv::machine::BusCounters total;
    for (auto _ : state) {
        state.PauseTiming();
        s.host.call("CloseDisplay");
        // Reset after CloseDisplay, so that only the work of opening is counted.
        s.adapter().resetCounters();
        state.ResumeTiming();
        s.open();
        state.PauseTiming();
        total.windowReads += s.adapter().counters.windowReads;
        total.windowWrites += s.adapter().counters.windowWrites;
        total.portAccesses += s.adapter().counters.portAccesses;
        // The timer has to be running again when the loop condition is tested.
        state.ResumeTiming();
    }
    ReportBus(state, total);
}

// The screen turned into pixel values, as for --raw and --png.
void BM_ReadScreen(benchmark::State& state) {
    Scene s;
    // One byte a pixel, 786432 in all, allocated once outside the timed loop.
    std::vector<uint8_t> pixels(1024 * 768);
    for (auto _ : state) {
        s.adapter().readScreen(pixels.data());
        benchmark::DoNotOptimize(pixels.data());
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Registration has to come before RunSpecifiedBenchmarks. The table name becomes the tail of
    // the benchmark's name, as in line/horizontal/short, which a filter can select.
    for (const LineCase& c : kLines) benchmark::RegisterBenchmark((std::string("line/") + c.name).c_str(), BM_Line, c);
    for (const RectCase& c : kRects) benchmark::RegisterBenchmark((std::string("rect/") + c.name).c_str(), BM_Rect, c);
    benchmark::RegisterBenchmark("screen_clear/open_display", BM_ScreenClear)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("screen_read", BM_ReadScreen)->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    // A mistyped option ends the program with 1 before anything is measured.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
