// vegadrv_soak [--seeds N] [--first-seed S] [--calls N] [--mild] [--screen-memory]
//
// Runs the random-call property for N seeds of N calls each, with extreme
// zooms, windows, view origins and text sizes unless --mild, and reports the
// first seed and call that wrote off-screen memory or a video byte it had not
// read. With --screen-memory the cursor, region and readback entries take
// part too, and off-screen memory may change in their save areas only.
// Exit 0 when none did, 1 on a fault, 2 on a bad command line.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "display/off_screen_areas.hpp"
#include "random_calls.hpp"

namespace {

using namespace vegadrv;

struct Options {
    unsigned long seeds = 100, firstSeed = 1, calls = 100000;
    bool extreme = true;
    bool screenMemory = false;
};

struct Fault {
    unsigned long call;  // 0-based
    testing::RandomCall what;
    std::string rule;
};

// Off-screen memory is compared every `checkEvery` calls (it is 128 KB); the
// read-before-write counter after every call.
std::optional<Fault> RunSeed(unsigned long seed, const Options& o, unsigned long calls, unsigned long checkEvery) {
    host::HostSession host;
    host.load(0xA55A);
    testing::RandomCalls random(host, static_cast<unsigned>(seed), o.extreme, o.screenMemory);
    const FarPtr work = host.allocate(2), status = host.allocate(2);
    const uint16_t zoomLimit = static_cast<uint16_t>(random.rng() % 8 + 1);
    host.call("OpenDisplay", {work.segment, work.offset, zoomLimit, status.segment, status.offset});
    const std::vector<uint8_t> before = testing::OffScreenBytes(host.machine().adapter);
    const FarPtr text = host.allocate(300);
    for (unsigned long k = 0; k < calls; ++k) {
        testing::RandomCall c = random.next(text);
        host.call(c.name, c.words);
        if (host.machine().adapter.counters.checkerFaults != 0)
            return Fault{k, std::move(c), "wrote a video byte it had not read"};
        if ((k + 1) % checkEvery == 0 || k + 1 == calls) {
            const std::vector<uint8_t> after = testing::OffScreenBytes(host.machine().adapter);
            auto at = std::mismatch(before.begin(), before.end(), after.begin()).first - before.begin();
            // The save areas belong to the cursor and the region.
            if (o.screenMemory) {
                at = std::ssize(before);
                for (std::ptrdiff_t plane = 0; plane < 4 && at == std::ssize(before); ++plane)
                    for (std::ptrdiff_t offset = 0x8000; offset < kSpriteSaveArea; ++offset) {
                        const std::ptrdiff_t i = plane * 0x8000 + (offset - 0x8000);
                        if (before[static_cast<size_t>(i)] != after[static_cast<size_t>(i)]) {
                            at = i;
                            break;
                        }
                    }
            }
            if (at != std::ssize(before)) {
                char where[80];
                std::snprintf(where, sizeof where, "wrote off-screen memory (plane %d, bank 1 offset 0x%04X)",
                              static_cast<int>(at / 0x8000), static_cast<unsigned>(0x8000 + at % 0x8000));
                return Fault{k, std::move(c), where};
            }
        }
    }
    return std::nullopt;
}

bool ParseOptions(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto number = [&](unsigned long& into) {
            if (i + 1 >= argc) return false;
            char* end = nullptr;
            into = std::strtoul(argv[++i], &end, 10);
            return *end == '\0' && argv[i][0] != '-';
        };
        bool ok = true;
        if (a == "--seeds") ok = number(o.seeds);
        else if (a == "--first-seed") ok = number(o.firstSeed);
        else if (a == "--calls") ok = number(o.calls);
        else if (a == "--mild") o.extreme = false;
        else if (a == "--screen-memory") o.screenMemory = true;
        else ok = false;
        if (!ok) {
            std::fprintf(stderr, "vegadrv_soak: bad option '%s'\nusage: vegadrv_soak [--seeds N] [--first-seed S] "
                                 "[--calls N] [--mild] [--screen-memory]\n", a.c_str());
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!ParseOptions(argc, argv, o)) return 2;
    constexpr unsigned long kCheckEvery = 1000;
    for (unsigned long seed = o.firstSeed; seed < o.firstSeed + o.seeds; ++seed) {
        std::optional<Fault> f = RunSeed(seed, o, o.calls, kCheckEvery);
        if (!f) continue;
        // The same seed again, checking after every call, finds the call itself.
        if (std::optional<Fault> exact = RunSeed(seed, o, f->call + 1, 1)) f = exact;
        std::string words;
        for (uint16_t w : f->what.words) words.append(" ").append(std::to_string(static_cast<int16_t>(w)));
        std::printf("seed %lu, call %lu: %s%s %s\n", seed, f->call + 1, f->what.name.c_str(), words.c_str(),
                    f->rule.c_str());
        return 1;
    }
    std::printf("%lu seeds x %lu calls%s: no fault\n", o.seeds, o.calls, o.extreme ? "" : " (mild)");
    return 0;
}
