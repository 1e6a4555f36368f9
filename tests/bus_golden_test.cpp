#include <gtest/gtest.h>

#include <stdint.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "host/session/host_session.hpp"
#include "host/script/script_parser.hpp"
#include "host/script/script_runner.hpp"

// The whole bus traffic of the example board and of a few figure scripts,
// held as a hash of every operation in order, the adapter's counters and a
// hash of all video memory, and compared with what was recorded. Each script
// runs twice, with the trace hook on and off, because the adapter takes
// other paths when nobody watches: both runs must leave the same counters
// and memory. Speed work on the adapter or the drawing paths must keep every
// file unchanged. After a deliberate change to what goes over the bus,
// record the files again:
//   VEGADRV_UPDATE_GOLDEN=1 ./build/default/tests/vegadrv_tests --gtest_filter='BusGolden.*'
// Only that variable set to 1 writes them; an ordinary run compares.

namespace vegadrv::host {
namespace {

constexpr uint64_t kFnvBasis = 0xCBF29CE484222325ull;
constexpr uint64_t kFnvPrime = 0x100000001B3ull;

struct Fnv {
    uint64_t h = kFnvBasis;
    void add(uint8_t b) { h = (h ^ b) * kFnvPrime; }
};

std::string Hex64(uint64_t v) {
    char text[20];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(v));
    return text;
}

class HashingSink final : public machine::BusTraceSink {
public:
    void record(const machine::BusOp& op) override {
        hash.add(static_cast<uint8_t>(op.kind));
        hash.add(op.value);
        hash.add(op.bank);
        hash.add(static_cast<uint8_t>(op.address));
        hash.add(static_cast<uint8_t>(op.address >> 8));
        ++ops;
    }
    Fnv hash;
    uint64_t ops = 0;
};

// The counters, every register with a non-zero count, and the hash of both
// banks of all four planes (the off-screen memory included).
std::string Outcome(const machine::VegaAdapter& a) {
    const machine::BusCounters& c = a.counters;
    std::ostringstream out;
    out << "port-accesses " << c.portAccesses << "\nbank-writes " << c.bankWrites << "\nwindow-reads "
        << c.windowReads << "\nwindow-writes " << c.windowWrites << "\nchecker-faults " << c.checkerFaults << "\n";
    char name[32];
    for (int r = 0; r < 256; ++r) {
        if (c.sequencerAccesses[r] == 0) continue;
        std::snprintf(name, sizeof name, "sequencer-%02X ", r);
        out << name << c.sequencerAccesses[r] << "\n";
    }
    for (int r = 0; r < 256; ++r) {
        if (c.graphicsAccesses[r] == 0) continue;
        std::snprintf(name, sizeof name, "graphics-%02X ", r);
        out << name << c.graphicsAccesses[r] << "\n";
    }
    Fnv memory;
    for (int plane = 0; plane < 4; ++plane)
        for (int bank = 0; bank < 2; ++bank)
            for (uint32_t offset = 0; offset < machine::VegaAdapter::kBankSize; ++offset)
                memory.add(a.planeByte(plane, bank, static_cast<uint16_t>(offset)));
    out << "memory-fnv1a64 " << Hex64(memory.h) << "\n";
    return out.str();
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs the script on a fresh host; the trace goes to `sink` when given.
std::string RunScript(const std::string& text, const std::string& name, HashingSink* sink) {
    const ParseResult parsed = ParseScript(text, name);
    if (!parsed.ok()) {
        ADD_FAILURE() << parsed.errors.front().text();
        return {};
    }
    HostSession session;
    session.machine().adapter.trace = sink;
    std::ostringstream out;
    ScriptRunner runner(session, out);
    try {
        runner.run(parsed.script);
    } catch (const RunFailure& f) {
        ADD_FAILURE() << f.what();
    }
    session.machine().adapter.trace = nullptr;
    return Outcome(session.machine().adapter);
}

// A fixed pseudo-random mix of lines, dashed lines and rectangles in the
// three drawing modes, many of them crossing the bank boundary or the
// screen's edges.
std::string RandomFigures() {
    uint32_t seed = 12345;
    const auto next = [&seed](int range) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 8) % static_cast<uint32_t>(range));
    };
    std::ostringstream s;
    s << "OpenDisplay 1\nSetWindow 0 0 1023 767\nSetViewOrigin 0 0\n";
    const char* const modes[] = {"SetNormalMode", "SetXorMode", "SetHighlightMode"};
    const char* const figures[] = {"DrawLine", "DrawDashedLine", "FillRect", "EraseRect", "InvertRect",
                                   "DrawBoldLine"};
    for (int i = 0; i < 600; ++i) {
        if (i % 50 == 0) s << modes[next(3)] << "\n";
        if (i % 7 == 0) s << "SetColor " << next(16) << "\n";
        const char* figure = figures[next(6)];
        const bool rect = figure[0] != 'D';
        const int x1 = next(1300) - 130, y1 = next(1000) - 110;
        const int reach = rect ? 70 : 600;
        const int x2 = x1 + next(2 * reach) - reach, y2 = y1 + next(2 * reach) - reach;
        s << figure << " " << x1 << " " << y1 << " " << x2 << " " << y2 << "\n";
    }
    return s.str();
}

struct GoldenCase {
    const char* name;
    std::string script;
};

const std::string kOpen = "OpenDisplay 1\nSetWindow 0 0 1023 767\nSetViewOrigin 0 0\nSetColor 13\n";

// Every line class, both ends orders, the bank boundary, clipping and zoom.
const std::string kLines = kOpen + R"(
DrawLine 3 9 700 9
DrawLine 700 12 3 12
DrawLine 5 500 5 530
DrawLine 6 530 6 500
DrawLine 10 100 900 130
DrawLine 900 140 10 100
DrawLine 20 490 40 760
DrawLine 45 760 25 490
DrawLine 100 400 300 600
DrawLine 400 600 200 400
DrawLine 600 505 601 520
DrawLine -500 -300 1500 1200
DrawLine 2000 100 -300 700
DrawLine 1023 0 0 767
SetXorMode
DrawLine 0 511 1023 512
DrawLine 9 9 9 9
DrawDashedLine 30 20 990 40
DrawDashedLine 300 20 320 740
DrawDashedLine -50 300 1100 310
DrawDashedLine 500 -40 520 900
SetHighlightMode
DrawLine 50 50 980 700
DrawDashedLine 60 700 970 50
SetNormalMode
SetZoom 3
DrawLine 10 10 200 150
DrawDashedLine 10 150 200 10
)";

// Fills, erases and inverts: aligned and unaligned ends, one byte, one
// column, the bank boundary, clipping and the whole screen.
const std::string kRects = kOpen + R"(
FillRect 0 0 1023 767
SetColor 2
FillRect 8 8 15 15
FillRect 17 20 22 30
FillRect 33 40 200 45
FillRect 300 500 300 520
FillRect 400 505 777 530
FillRect -100 -100 40 40
FillRect 1000 700 1200 900
EraseRect 9 9 14 14
EraseRect 40 41 190 44
EraseRect 350 508 700 516
EraseRect -5 100 3 120
InvertRect 0 0 1023 767
InvertRect 20 500 1000 520
InvertRect 5 5 6 6
SetXorMode
FillRect 100 100 300 300
SetHighlightMode
FillRect 120 120 280 280
)";

// Bitmap and stroke text at a few sizes and angles, with the grid and bold
// lines.
const std::string kTextGridBold = kOpen + R"(
DrawText 2 "VEGA 1024" 100 100
DrawText 3 "BANK EDGE" 200 508
DrawStrokeText 12 "STROKE" 300 300 2
DrawStrokeText 9 "ANGLE" 400 400 -2
DrawPText [04 41 42 43 44] 10 700
SetColor 6
DrawGrid 16
DrawGridOffset 23 5 7
SetColor 11
DrawBoldLine 10 30 900 300
DrawBoldLine 700 20 720 740
DrawBoldLine 30 600 30 700
DrawBoldLine 40 650 990 650
SetZoom 3
DrawBoldLine 10 10 100 60
)";

// Opening twice around a close: the clear of video memory each time.
const std::string kReopen = kOpen + R"(
FillRect 0 0 1023 767
CloseDisplay
OpenDisplay 1
)";

std::vector<GoldenCase> Cases() {
    return {{"board", ReadText(std::string(VEGADRV_SOURCE_DIR) + "/examples/board.vgs")},
            {"lines", kLines},
            {"rects", kRects},
            {"text_grid_bold", kTextGridBold},
            {"reopen", kReopen},
            {"random_figures", RandomFigures()}};
}

TEST(BusGolden, TraceCountersAndMemoryMatchTheirRecording) {
    const char* update = std::getenv("VEGADRV_UPDATE_GOLDEN");
    const bool recording = update && std::string(update) == "1";
    for (const GoldenCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.script.empty());
        HashingSink sink;
        const std::string traced = RunScript(c.script, c.name, &sink);
        const std::string untraced = RunScript(c.script, c.name, nullptr);
        EXPECT_EQ(traced, untraced) << "the adapter's fast paths and its traced path disagree";
        const std::string outcome =
            "trace-ops " + std::to_string(sink.ops) + "\ntrace-fnv1a64 " + Hex64(sink.hash.h) + "\n" + traced;

        const std::string path = std::string(VEGADRV_SOURCE_DIR) + "/tests/golden/" + c.name + ".bus";
        if (recording) {
            std::ofstream file(path);
            file << outcome;
            ASSERT_TRUE(file.flush()) << "cannot write " << path;
            std::printf("recorded %s\n", path.c_str());
        }
        const std::string recorded = ReadText(path);
        ASSERT_FALSE(recorded.empty()) << path << " is missing; record it with VEGADRV_UPDATE_GOLDEN=1";
        EXPECT_EQ(outcome, recorded) << "the bus traffic of " << c.name << " changed";
    }
}

}  // namespace
}  // namespace vegadrv::host
