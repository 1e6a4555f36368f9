// vegadrv beside cairo and AGG: the same workloads drawn by each renderer in
// one process, every sample of each renderer taken in turn so that machine
// noise falls on all of them alike; the table shows medians (and minimums) of
// the samples and the ratios vegadrv / peer (below 1: vegadrv is faster).
// Also the memory floor of a fill (memset over the four planes' bytes) and
// the cost of turning the emulated screen into pixels.
//
//   vegadrv_peers [--repeats N] [--board FILE] [--only TEXT]
//
// --only keeps the workloads whose name contains TEXT (for a profiler).

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "vegadrv_renderer.hpp"
#include "workloads.hpp"
#if defined(PEERS_HAVE_CAIRO)
#include "cairo_renderer.hpp"
#endif
#if defined(PEERS_HAVE_AGG)
#include "agg_renderer.hpp"
#endif

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(const std::function<void()>& f) {
    const auto start = Clock::now();
    f();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

struct Stat {
    double median, minimum;
};

Stat Summary(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return {v[v.size() / 2], v.front()};
}

volatile uint8_t g_sink;

}  // namespace

int main(int argc, char** argv) {
    int repeats = 21;
    std::string board = std::string(VEGADRV_SOURCE_DIR) + "/examples/board.vgs";
    std::string only;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--repeats") == 0 && i + 1 < argc) repeats = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--board") == 0 && i + 1 < argc) board = argv[++i];
        else if (std::strcmp(argv[i], "--only") == 0 && i + 1 < argc) only = argv[++i];
        else {
            std::fprintf(stderr, "usage: vegadrv_peers [--repeats N] [--board FILE] [--only TEXT]\n");
            return 2;
        }
    }

    const std::vector<peers::Workload> workloads = peers::MakeWorkloads(board);
    auto vegadrv = std::make_unique<peers::VegadrvRenderer>();
    std::vector<peers::Renderer*> renderers{vegadrv.get()};
    std::vector<std::unique_ptr<peers::Renderer>> owned;
#if defined(PEERS_HAVE_CAIRO)
    owned.push_back(std::make_unique<peers::CairoRenderer>(CAIRO_FORMAT_RGB24));
    owned.push_back(std::make_unique<peers::CairoRenderer>(CAIRO_FORMAT_A8));
#else
    std::printf("cairo was not found when this was built: its columns are left out\n");
#endif
#if defined(PEERS_HAVE_AGG)
    owned.push_back(std::make_unique<peers::AggRenderer>());
#else
    std::printf("AGG was not found when this was built: its column is left out\n");
#endif
    for (auto& r : owned) renderers.push_back(r.get());

    std::printf("%d samples of each; milliseconds per workload as median (minimum)\n\n", repeats);
    std::printf("%-42s", "workload");
    for (const peers::Renderer* r : renderers) std::printf(" %20s", r->name());
    for (size_t k = 1; k < renderers.size(); ++k) std::printf("  vegadrv/%-11s", renderers[k]->name());
    std::printf("\n");

    for (const peers::Workload& w : workloads) {
        if (w.name.find(only) == std::string::npos) continue;
        for (peers::Renderer* r : renderers) {
            r->prepare(w);
            r->draw(w);  // warm up
        }
        std::vector<std::vector<double>> samples(renderers.size());
        for (int rep = 0; rep < repeats; ++rep)
            for (size_t k = 0; k < renderers.size(); ++k)
                samples[k].push_back(Seconds([&] {
                                         for (int p = 0; p < w.passes; ++p) renderers[k]->draw(w);
                                     }) /
                                     w.passes);
        std::vector<Stat> stats;
        for (const auto& s : samples) stats.push_back(Summary(s));
        std::printf("%-42s", w.name.c_str());
        for (const Stat& s : stats) std::printf("   %8.3f (%8.3f)", 1e3 * s.median, 1e3 * s.minimum);
        for (size_t k = 1; k < stats.size(); ++k) std::printf("  %20.2f", stats[0].median / stats[k].median);
        std::printf("\n");
    }

    // The memory floor of the full-screen fill workload (ten fills): memset
    // over the 393,216 bytes of the four planes, ten times.
    std::vector<uint8_t> planes(4u * 128u * 768u);
    std::vector<double> floor, fills;
    peers::Workload fill;
    for (const peers::Workload& w : workloads)
        if (w.name == "full-screen fill") fill = w;
    vegadrv->prepare(fill);
    for (int rep = 0; rep < repeats; ++rep) {
        floor.push_back(Seconds([&] {
            for (int i = 0; i < 10; ++i) {
                std::memset(planes.data(), 1 + i, planes.size());
                g_sink = planes[static_cast<size_t>(i) * 1000u];
            }
        }));
        fills.push_back(Seconds([&] { vegadrv->draw(fill); }));
    }
    const Stat f = Summary(floor), v = Summary(fills);
    std::printf("\nfull-screen fill: vegadrv %.1f us, memset of %zu bytes %.1f us (median per fill): %.2f x the floor\n",
                1e5 * v.median, planes.size(), 1e5 * f.median, v.median / f.median);

    // The screen turned into one pixel value a byte, as for --raw and --png.
    std::vector<uint8_t> pixels(size_t{peers::kWidth} * peers::kHeight);
    std::vector<double> reads;
    for (int rep = 0; rep < repeats; ++rep) reads.push_back(Seconds([&] { vegadrv->readScreen(pixels.data()); }));
    g_sink = pixels[12345];
    const Stat s = Summary(reads);
    std::printf("screen read (1024 x 768 pixel values): %.3f ms median, %.3f ms minimum\n", 1e3 * s.median,
                1e3 * s.minimum);
    return 0;
}
