// vegadrv beside cairo and AGG: the same workloads drawn by each renderer in
// one process, every sample of each renderer taken in turn so that machine
// noise falls on all of them alike; the table shows medians (and minimums) of
// the samples and the ratios vegadrv / peer (below 1: vegadrv is faster).
// Then each workload's bus operations, and vegadrv's time per operation
// beside the floor loop's (bus_floor.hpp), sampled in the same turns; how
// the peers' whole board differs from vegadrv's; the memory floor of a fill
// (memset over the four planes' bytes) and the cost of turning the emulated
// screen into pixels.
//
//   vegadrv_peers [--repeats N] [--board FILE] [--only TEXT] [--instructions]
//
// --only keeps the workloads whose name contains TEXT (for a profiler).
// --instructions, run under valgrind --tool=callgrind, draws each workload
// once with vegadrv and once with the floor loop, each between a reset and a
// dump of callgrind's counts, and times nothing (bench/peers/instructions.sh).

#include <sched.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bus_floor.hpp"
#include "vegadrv_renderer.hpp"
#include "workloads.hpp"
#if defined(PEERS_HAVE_CAIRO)
#include "cairo_renderer.hpp"
#endif
#if defined(PEERS_HAVE_AGG)
#include "agg_renderer.hpp"
#endif
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define PEERS_HAVE_CALLGRIND 1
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

// The cores this process may run on, as "5" or "0-14".
std::string Cores() {
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) != 0) return "?";
    std::string out;
    for (int c = 0; c < CPU_SETSIZE; ++c) {
        if (!CPU_ISSET(c, &set)) continue;
        int last = c;
        while (last + 1 < CPU_SETSIZE && CPU_ISSET(last + 1, &set)) ++last;
        // Appends, not a chain of +: GCC 12 at -O3 warns falsely on those (-Werror=restrict).
        if (!out.empty()) out += ',';
        out += std::to_string(c);
        if (last > c) {
            out += '-';
            out += std::to_string(last);
        }
        c = last;
    }
    return out;
}

// Callgrind's counts of one vegadrv draw and one floor replay of each
// workload, each dump named "vegadrv|floor <workload>|<bus operations>".
int CountInstructions(const std::vector<peers::Workload>& workloads, const std::string& only) {
#if defined(PEERS_HAVE_CALLGRIND)
    peers::VegadrvRenderer vegadrv;
    for (const peers::Workload& w : workloads) {
        if (w.name.find(only) == std::string::npos) continue;
        vegadrv.prepare(w);
        const uint64_t ops = vegadrv.busOperations(w);
        peers::BusFloor floor;
        vegadrv.drawTraced(w, floor);
        floor.replay();
        const std::string mine = "vegadrv|" + w.name + "|" + std::to_string(ops);
        const std::string floors = "floor|" + w.name + "|" + std::to_string(ops);
        CALLGRIND_ZERO_STATS;
        vegadrv.draw(w);
        CALLGRIND_DUMP_STATS_AT(mine.c_str());
        floor.replay();
        CALLGRIND_DUMP_STATS_AT(floors.c_str());
    }
    if (!RUNNING_ON_VALGRIND) std::printf("not run under valgrind --tool=callgrind: nothing was counted\n");
    return 0;
#else
    (void)workloads, (void)only;
    std::fprintf(stderr, "vegadrv_peers: built without valgrind/callgrind.h, --instructions is not available\n");
    return 1;
#endif
}

}  // namespace

int main(int argc, char** argv) {
    int repeats = 21;
    std::string board = std::string(VEGADRV_SOURCE_DIR) + "/examples/board.vgs";
    std::string only;
    bool instructions = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--repeats") == 0 && i + 1 < argc) repeats = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--board") == 0 && i + 1 < argc) board = argv[++i];
        else if (std::strcmp(argv[i], "--only") == 0 && i + 1 < argc) only = argv[++i];
        else if (std::strcmp(argv[i], "--instructions") == 0) instructions = true;
        else {
            std::fprintf(stderr, "usage: vegadrv_peers [--repeats N] [--board FILE] [--only TEXT] [--instructions]\n");
            return 2;
        }
    }

    std::vector<peers::Workload> workloads;
    try {
        workloads = peers::MakeWorkloads(board);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vegadrv_peers: %s\n", e.what());
        return 1;
    }
    if (instructions) return CountInstructions(workloads, only);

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

    std::printf("%s build, cores %s, %d samples of each; milliseconds per workload (the unit its name gives) as "
                "median (minimum)\n\n",
                VEGADRV_BUILD_TYPE, Cores().c_str(), repeats);
    std::printf("%-48s", "workload");
    for (const peers::Renderer* r : renderers) std::printf(" %22s", r->name());
    for (size_t k = 1; k < renderers.size(); ++k) std::printf("  vegadrv/%-11s", renderers[k]->name());
    std::printf("\n");

    struct BusRow {
        std::string name;
        uint64_t ops;
        Stat vegadrv, floor;
    };
    std::vector<BusRow> busRows;
    std::vector<std::string> differences;
    std::vector<uint8_t> mine(size_t{peers::kWidth} * peers::kHeight), theirs(mine.size());
    for (const peers::Workload& w : workloads) {
        if (w.name.find(only) == std::string::npos) continue;
        for (peers::Renderer* r : renderers) r->prepare(w);
        if (!w.script.empty()) {
            // What each peer draws differently, from clear screens.
            std::string line = w.name + ": pixels that differ from vegadrv's (of 786,432):";
            vegadrv->clear();
            vegadrv->draw(w);
            vegadrv->readScreen(mine.data());
            for (size_t k = 1; k < renderers.size(); ++k) {
                renderers[k]->clear();
                renderers[k]->draw(w);
                renderers[k]->readScreen(theirs.data());
                size_t differ = 0;
                for (size_t i = 0; i < mine.size(); ++i) differ += mine[i] != theirs[i];
                line += std::string(k > 1 ? "," : "") + " " + renderers[k]->name() + " " + std::to_string(differ);
            }
            differences.push_back(line);
        }
        for (peers::Renderer* r : renderers) r->draw(w);  // warm up
        const uint64_t ops = vegadrv->busOperations(w);
        peers::BusFloor floor;
        vegadrv->drawTraced(w, floor);
        floor.replay();

        std::vector<std::vector<double>> samples(renderers.size() + 1);
        for (int rep = 0; rep < repeats; ++rep) {
            for (size_t k = 0; k < renderers.size(); ++k)
                samples[k].push_back(Seconds([&] {
                                         for (int p = 0; p < w.passes; ++p) renderers[k]->draw(w);
                                     }) /
                                     w.passes);
            samples.back().push_back(Seconds([&] { floor.replay(); }));
        }
        std::vector<Stat> stats;
        for (const auto& s : samples) stats.push_back(Summary(s));
        std::printf("%-48s", w.name.c_str());
        for (size_t k = 0; k < renderers.size(); ++k)
            std::printf("  %9.4f (%9.4f)", 1e3 * stats[k].median, 1e3 * stats[k].minimum);
        for (size_t k = 1; k < renderers.size(); ++k) std::printf("  %20.2f", stats[0].median / stats[k].median);
        std::printf("\n");
        busRows.push_back({w.name, ops, stats[0], stats.back()});
    }

    std::printf("\nbus work: vegadrv's bus operations (window reads and writes, port accesses) per workload, and\n"
                "nanoseconds per operation beside the floor loop's (bench/peers/bus_floor.cpp) replaying them\n\n");
    std::printf("%-48s %12s %14s %14s %9s\n", "workload", "bus ops", "vegadrv ns/op", "floor ns/op", "x floor");
    for (const BusRow& b : busRows) {
        const double ops = static_cast<double>(b.ops);
        std::printf("%-48s %12llu %8.3f (%5.3f) %8.3f (%5.3f) %9.2f\n", b.name.c_str(),
                    static_cast<unsigned long long>(b.ops), 1e9 * b.vegadrv.median / ops, 1e9 * b.vegadrv.minimum / ops,
                    1e9 * b.floor.median / ops, 1e9 * b.floor.minimum / ops, b.vegadrv.median / b.floor.median);
    }
    if (!differences.empty()) {
        std::printf("\n");
        for (const std::string& d : differences) std::printf("%s\n", d.c_str());
        std::printf("where the peers' work differs:\n");
        for (const char* const* d = peers::kBoardDifferences; *d != nullptr; ++d) std::printf("  %s\n", *d);
    }

    // The memory floor of one full-screen fill: memset over the 393,216 bytes
    // of the four planes.
    const peers::Workload* fill = nullptr;
    for (const peers::Workload& w : workloads)
        if (w.name == "one full-screen fill") fill = &w;
    if (fill != nullptr && fill->name.find(only) != std::string::npos) {
        std::vector<uint8_t> planes(4u * 128u * 768u);
        std::vector<double> floor, fills;
        vegadrv->prepare(*fill);
        for (int rep = 0; rep < repeats; ++rep) {
            floor.push_back(Seconds([&] {
                for (int i = 0; i < 10; ++i) {
                    std::memset(planes.data(), 1 + i, planes.size());
                    g_sink = planes[static_cast<size_t>(i) * 1000u];
                }
            }) / 10);
            fills.push_back(Seconds([&] {
                for (int i = 0; i < 10; ++i) vegadrv->draw(*fill);
            }) / 10);
        }
        const Stat f = Summary(floor), v = Summary(fills);
        std::printf("\none full-screen fill: vegadrv %.1f us, memset of %zu bytes %.1f us (medians): %.2f x the memset\n",
                    1e6 * v.median, planes.size(), 1e6 * f.median, v.median / f.median);
    }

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
