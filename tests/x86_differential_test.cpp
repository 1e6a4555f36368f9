// The 16-bit image on the x86 CPU against the native core: the example
// scene, every example script and seeded random call sequences over every
// built entry give the same output, pixels, bus trace, state and counters.
// Each x86 call also checks the host's register convention (X86Target).
// A longer random run, for people who want one:
//   VEGADRV_X86_ROUNDS=20000 VEGADRV_X86_SEED=7 ./vegadrv_tests --gtest_filter='*X86Differential*'

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "host/session/host_error.hpp"
#include "host/outputs/screen_files.hpp"
#include "host/script/script_parser.hpp"
#include "host/script/script_runner.hpp"
#include "host/session/x86_target.hpp"
#include "random_calls.hpp"

namespace vegadrv::testing {
namespace {

#if defined(VEGADRV16_IMAGE)

// The bus trace as a count and a running hash, so a whole scene fits.
struct TraceHash final : machine::BusTraceSink {
    uint64_t ops = 0, hash = 0xCBF29CE484222325ull;
    void record(const machine::BusOp& op) override {
        ++ops;
        for (uint32_t v : {uint32_t(op.kind), uint32_t(op.value), uint32_t(op.bank), uint32_t(op.address)})
            hash = (hash ^ v) * 0x100000001B3ull;
    }
};

struct Side {
    explicit Side(bool x86) : session(x86 ? host::X86Target::FromFile(VEGADRV16_IMAGE) : nullptr) {
        session.machine().adapter.trace = &trace;
    }
    host::HostSession session;
    TraceHash trace;
};

void ExpectSame(Side& native, Side& x86, const std::string& where) {
    EXPECT_TRUE(native.session.driverState() == x86.session.driverState()) << where << ": the states differ";
    const machine::BusCounters& a = native.session.machine().adapter.counters;
    const machine::BusCounters& b = x86.session.machine().adapter.counters;
    EXPECT_EQ(a.portAccesses, b.portAccesses) << where;
    EXPECT_EQ(a.bankWrites, b.bankWrites) << where;
    EXPECT_EQ(a.windowReads, b.windowReads) << where;
    EXPECT_EQ(a.windowWrites, b.windowWrites) << where;
    EXPECT_EQ(a.checkerFaults, b.checkerFaults) << where;
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(a.sequencerAccesses[i], b.sequencerAccesses[i]) << where << ": sequencer " << i;
        EXPECT_EQ(a.graphicsAccesses[i], b.graphicsAccesses[i]) << where << ": graphics " << i;
    }
    EXPECT_EQ(native.trace.ops, x86.trace.ops) << where;
    EXPECT_EQ(native.trace.hash, x86.trace.hash) << where << ": the bus traces differ";
    EXPECT_TRUE(host::ReadScreen(native.session.machine().adapter) == host::ReadScreen(x86.session.machine().adapter))
        << where << ": the screens differ";
    EXPECT_EQ(native.session.machine().console, x86.session.machine().console) << where;
}

// LoadEntry's result is the image's resident size, which differs between
// the two layouts; everything else in the output must match.
std::string WithoutResidentSize(std::string text) {
    for (size_t at = text.find("LoadEntry -> 0x"); at != std::string::npos; at = text.find("LoadEntry -> 0x", at + 1))
        text.replace(at + 15, 4, "....");
    return text;
}

// Runs a script on one side; returns its output, or the failure's text.
std::string RunScript(Side& side, const host::Script& script) {
    std::ostringstream out;
    host::ScriptRunner runner(side.session, out);
    try {
        runner.run(script);
    } catch (const host::RunFailure& f) {
        out << "failed: " << f.what() << " (" << f.exitStatus << ")";
    }
    return WithoutResidentSize(out.str());
}

TEST(X86Differential, ExampleScriptsGiveTheSameResults) {
    int scripts = 0;
    for (const auto& file : std::filesystem::directory_iterator(std::string(VEGADRV_SOURCE_DIR) + "/examples")) {
        if (file.path().extension() != ".vgs") continue;
        ++scripts;
        std::ifstream in(file.path());
        std::stringstream text;
        text << in.rdbuf();
        const host::ParseResult parsed = host::ParseScript(text.str(), file.path().filename().string());
        ASSERT_TRUE(parsed.ok()) << file.path();
        Side native(false), x86(true);
        const std::string nativeOut = RunScript(native, parsed.script);
        EXPECT_EQ(nativeOut, RunScript(x86, parsed.script)) << file.path();
        ExpectSame(native, x86, file.path().filename().string());
        EXPECT_GT(x86.session.instructions()->calls, 0u);
    }
    EXPECT_GE(scripts, 1);
}

struct LineEnds {
    int16_t x1, y1, x2, y2;
};

// Loads the driver and opens the display at zoom 1.
void OpenAtZoom1(host::HostSession& h) {
    h.load(0xA55A);
    const FarPtr out = h.allocate(8);
    h.call("OpenDisplay", {out.segment, out.offset, 1, out.segment, static_cast<uint16_t>(out.offset + 4)});
}

// Calls each line entry named for each line.
template <size_t kLines, size_t kEntries>
void DrawEach(host::HostSession& h, const LineEnds (&lines)[kLines], const char* const (&entries)[kEntries]) {
    for (const LineEnds& l : lines)
        for (const char* entry : entries)
            h.call(entry, {static_cast<uint16_t>(l.x1), static_cast<uint16_t>(l.y1), static_cast<uint16_t>(l.x2),
                           static_cast<uint16_t>(l.y2)});
}

// Lines whose ends lie far apart off the screen: their error terms need
// more than 16 bits, which the 16-bit image's own walks must keep as the
// native core does. Each is drawn solid and dashed, at zoom 1, with world
// and screen coordinates the same over half the coordinate range.
TEST(X86Differential, LinesFarOffTheScreenGiveTheSameResults) {
    const LineEnds lines[] = {
        {-16384, -16384, 16383, 16383}, {-16384, 400, 16383, 401},    {300, -16384, 301, 16383},
        {-15000, 767, 16000, -5},       {16383, -10000, -16384, 900}, {-1, -1, 1024, 768},
        {-10000, 100, 900, 120},        {500, 16000, 520, -16000},    {1023, -9000, 0, 9000},
    };
    const char* const entries[] = {"DrawLine", "DrawDashedLine"};
    Side native(false), x86(true);
    for (Side* side : {&native, &x86}) {
        host::HostSession& h = side->session;
        OpenAtZoom1(h);
        h.call("SetWindow", {0xC000, 0xC000, 0x3FFF, 0x3FFF});
        h.call("SetViewOrigin", {0xC000, 0xC000});
        DrawEach(h, lines, entries);
    }
    ExpectSame(native, x86, "lines far off the screen");
    EXPECT_GT(native.session.machine().adapter.counters.windowWrites, 0u);
}

// Lines along an axis in windows whose edges are out of order along one
// axis or both: a solid one is cut as a run, which keeps the run between
// the edges where it spans them, and a dashed one by the general cut, which
// keeps nothing. Bold ones draw their companions the same way.
TEST(X86Differential, AxisLinesInWindowsOutOfOrderGiveTheSameResults) {
    struct Window {
        uint16_t minX, minY, maxX, maxY;
    };
    const Window windows[] = {{600, 100, 400, 500}, {100, 600, 500, 400}, {600, 600, 400, 400}};
    const LineEnds lines[] = {
        {300, 300, 700, 300}, {700, 450, 350, 450}, {450, 300, 700, 300}, {300, 300, 450, 300},
        {300, 50, 300, 700},  {450, 700, 450, 50},  {450, 450, 450, 450}, {300, 450, 300, 500},
    };
    const char* const entries[] = {"DrawLine", "DrawDashedLine", "DrawBoldLine"};
    Side native(false), x86(true);
    for (Side* side : {&native, &x86}) {
        host::HostSession& h = side->session;
        OpenAtZoom1(h);
        h.call("SetViewOrigin", {0, 0});
        for (const Window& w : windows) {
            h.call("SetWindow", {w.minX, w.minY, w.maxX, w.maxY});
            DrawEach(h, lines, entries);
        }
    }
    ExpectSame(native, x86, "axis lines in windows out of order");
    EXPECT_GT(native.session.machine().adapter.counters.windowWrites, 0u);
}

unsigned EnvOr(const char* name, unsigned fallback) {
    const char* v = std::getenv(name);
    return v && *v ? static_cast<unsigned>(std::strtoul(v, nullptr, 10)) : fallback;
}

class X86DifferentialRandom : public ::testing::TestWithParam<unsigned> {};

TEST_P(X86DifferentialRandom, RandomCallsGiveTheSameResults) {
    const unsigned seed = EnvOr("VEGADRV_X86_SEED", GetParam());
    const unsigned rounds = EnvOr("VEGADRV_X86_ROUNDS", 300);
    Side native(false), x86(true);
    Side* sides[] = {&native, &x86};
    FarPtr text[2];
    for (int s = 0; s < 2; ++s) {
        host::HostSession& h = sides[s]->session;
        h.load(0xA55B);
        const FarPtr out = h.allocate(8);
        ASSERT_EQ(h.call("OpenDisplay", {out.segment, out.offset, static_cast<uint16_t>(seed % 8 + 1), out.segment,
                                        static_cast<uint16_t>(out.offset + 4)}),
                  0u);
        text[s] = h.allocate(300);  // not at the same place: the images' sizes differ
    }
    // The same seed on both sides gives the same calls, each with its data
    // placed in its own host's memory.
    RandomCalls nativeCalls(native.session, seed, false, true), x86Calls(x86.session, seed, false, true);
    for (unsigned round = 0; round < rounds; ++round) {
        const RandomCall c = nativeCalls.next(text[0]);
        const RandomCall x = x86Calls.next(text[1]);
        ASSERT_EQ(c.name, x.name);
        const uint32_t a = native.session.call(c.name, c.words);
        uint32_t b = 0;
        try {
            b = x86.session.call(x.name, x.words);
        } catch (const host::HostError& e) {
            FAIL() << c.name << " in round " << round << ": " << e.what();
        }
        ASSERT_EQ(a, b) << c.name << " in round " << round;
        if (native.trace.hash != x86.trace.hash || !(native.session.driverState() == x86.session.driverState())) {
            ExpectSame(native, x86, c.name + " in round " + std::to_string(round));
            FAIL() << "seed " << seed;
        }
    }
    ExpectSame(native, x86, "seed " + std::to_string(seed));
}

INSTANTIATE_TEST_SUITE_P(Seeds, X86DifferentialRandom, ::testing::Values(11u, 12u, 13u),
                         [](const auto& info) { return "Seed" + std::to_string(info.param); });

#else

TEST(X86Differential, NeedsTheImage) { FAIL() << "the 16-bit image is not part of this build"; }

#endif

}  // namespace
}  // namespace vegadrv::testing
