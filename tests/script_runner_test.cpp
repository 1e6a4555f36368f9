/*
 * Runs scripts against a simulated machine and compares the printed text, the driver's state and
 * the adapter's counters with what is expected. A ScriptRunner takes parsed steps, loads the
 * driver before the first call if no @load came earlier, and prints results to a stream. The
 * session outlives each run, so a later run in the same test continues with the driver and memory
 * the earlier one left. The PlaceCall and CallReport tests go below the runner and check argument
 * placement and result text without calling the driver.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <sstream>
#include <string>

#include "entries/entry_table.hpp"
#include "foundation/image_layout.hpp"
#include "host/session/call_data.hpp"
#include "host/session/host_session.hpp"
#include "host/script/script_parser.hpp"
#include "host/script/script_runner.hpp"

namespace vegadrv::host {
namespace {

class ScriptRunnerTest : public ::testing::Test {
protected:
    // Runs `text` and returns what it printed.
    std::string run(const std::string& text) {
        const ParseResult parsed = ParseScript(text, "t.vgs");
        EXPECT_TRUE(parsed.ok()) << parsed.errors.front().text();
        // Cleared first, so that the result holds this run's text and not that of earlier runs on
        // the same session.
        out.str("");
        runner.run(parsed.script);
        return out.str();
    }
    // Drops the first line, the banner printed when the driver loads. It suits the first run of a
    // session; later runs find the driver loaded and print no banner, so using this there would
    // drop a real result.
    std::string afterBanner(const std::string& text) {
        const std::string printed = run(text);
        const size_t end = printed.find('\n');
        return end == std::string::npos ? printed : printed.substr(end + 1);
    }
    std::string hex4(uint16_t v) {
        char t[8];
        std::snprintf(t, sizeof t, "%04X", v);
        return t;
    }

    // Members are initialised in this order, and the runner needs both the session and the stream.
    HostSession session;
    std::ostringstream out;
    ScriptRunner runner{session, out};
};

TEST_F(ScriptRunnerTest, LoadPrintsBannerThenTheBlock) {
    const std::string printed = run("@load\n");
    const std::string table = hex4(session.entryTable().segment) + ":" + hex4(session.entryTable().offset);
    // The expected text leaves out the last two bytes of the kBanner array. The table's address is
    // taken from the session because it is known after the load.
    EXPECT_EQ(printed, std::string(image::kBanner, sizeof image::kBanner - 2) +
                           "LoadEntry -> 0x04C2 driverCode=13 colors=16 entryTablePtr=" + table + "\n");
}

// The console keeps only what is not printed yet: a run of thousands of
// cycles that each print the banner ends with it empty and small.
TEST_F(ScriptRunnerTest, TheConsoleStaysSmallOverThousandsOfCycles) {
    std::string cycle = "@load\nOpenDisplay 1\nCloseDisplay\n", text;
    for (int i = 0; i < 3000; ++i) text += cycle;
    const std::string printed = run(text);
    const std::string banner(image::kBanner, sizeof image::kBanner - 2);
    size_t banners = 0;
    for (size_t at = printed.find(banner); at != std::string::npos; at = printed.find(banner, at + 1)) ++banners;
    EXPECT_EQ(banners, 3000u);
    EXPECT_TRUE(session.machine().console.empty());
    // Capacity is checked as well as emptiness, since a string can be empty and still hold the
    // storage it grew to.
    EXPECT_LE(session.machine().console.capacity(), 4 * banner.size());
}

TEST_F(ScriptRunnerTest, LoadWithAQuietSignaturePrintsNoBanner) {
    EXPECT_EQ(run("@load 0xA55A\n").rfind("LoadEntry -> 0x04C2 driverCode=13 colors=16 ", 0), 0u);
    // A second session, so nothing from the first load can supply the value. Signature 0 leaves
    // the colour count at the host's preset 0xFFFF, printed as 65535.
    HostSession other;
    std::ostringstream otherOut;
    ScriptRunner otherRunner(other, otherOut);
    otherRunner.run(ParseScript("@load 0\n", "t").script);
    EXPECT_NE(otherOut.str().find("colors=65535 "), std::string::npos) << otherOut.str();  // left as the host wrote it
}

TEST_F(ScriptRunnerTest, CallsLoadTheDriverFirstAndReportResultsAndOutValues) {
    // Dropping one line leaves the OpenDisplay line first, so the implicit load prints a banner
    // but no LoadEntry line. SetColor and SetXorMode return nothing and print nothing.
    const std::string printed = afterBanner("OpenDisplay 1\nGetColor\nSetColor 4\nGetColor\nGetWorkBuffer\nSetXorMode\n");
    const std::string work = hex4(session.driver().state.workBufferPtr.segment);
    EXPECT_EQ(printed, "OpenDisplay -> status=0 workSegment=0x" + work + "\nGetColor -> 15\nGetColor -> 4\nGetWorkBuffer -> " +
                       work + ":0000\n");
    // With no printed line for SetXorMode, its effect is looked up in the driver's state.
    EXPECT_EQ(session.driver().state.rasterOp, 0x18);
}

TEST_F(ScriptRunnerTest, DosLargestShapesTheNextCallsMemory) {
    // The WorkBuffer (400h paragraphs) needs a free block of 402h.
    const std::string granted = afterBanner("@dos-largest 0x402\nAllocateBuffers 1\n");
    EXPECT_EQ(granted, "AllocateBuffers -> status=0 workSegment=0x" + hex4(session.driver().state.workBufferPtr.segment) + "\n");
    // FreeBuffers gives up the WorkBuffer from the run above. 0x401 is one paragraph short of the
    // need, so the call reports status 8 and the segment shows 0xFFFF.
    EXPECT_EQ(run("FreeBuffers\n@dos-largest 0x401\nAllocateBuffers 1\n"), "AllocateBuffers -> status=8 workSegment=0xFFFF\n");
}

TEST_F(ScriptRunnerTest, ALaterDosLargestGivesBackWhatTheEarlierOneHeld) {
    // Too little first, then enough: the second directive still gets its size.
    EXPECT_EQ(afterBanner("@dos-largest 0x401\nAllocateBuffers 1\n"), "AllocateBuffers -> status=8 workSegment=0xFFFF\n");
    // No FreeBuffers is needed, as the failed call obtained no buffer. The new limit is larger
    // than the old one, so it can be met just by releasing memory the first directive held.
    const std::string granted = run("@dos-largest 0x402\nAllocateBuffers 1\n");
    EXPECT_EQ(granted, "AllocateBuffers -> status=0 workSegment=0x" + hex4(session.driver().state.workBufferPtr.segment) + "\n");
}

TEST_F(ScriptRunnerTest, DosLargestAlsoAppliesToLoad) {
    run("@load\nCloseDisplay\n");
    // 0xFFF0 paragraphs are nearly 1 MB, more than the 0xA000 paragraphs below the adapter's
    // window, and the run ends in a RunFailure.
    EXPECT_THROW(run("@dos-largest 0xFFF0\nCloseDisplay\n"), RunFailure);
}

TEST_F(ScriptRunnerTest, AdapterAbsentFailsTheOpen) {
    // The compared prefix runs on to the w of workSegment, so the status must be exactly 10 and
    // not a longer number that starts with 10.
    EXPECT_EQ(afterBanner("@adapter absent\nOpenDisplay 1\n").substr(0, 26), "OpenDisplay -> status=10 w");
    EXPECT_EQ(run("@adapter present\nCloseDisplay\nOpenDisplay 1\n").substr(0, 25), "OpenDisplay -> status=0 w");
}

TEST_F(ScriptRunnerTest, SetAndPrintPixels) {
    const std::string printed = run("@set-pixels 1 9 2 10 12\n@set-pixels 3 10 3 10 7\n@print-pixels 0 9 4 11\n");
    // One hexadecimal digit a pixel, with both corners included: 12 prints as C in columns 1 and 2
    // of rows 9 and 10. There is no banner, so these directives do not load the driver.
    EXPECT_EQ(printed, "  9: 0CC00\n 10: 0CC70\n 11: 00000\n");
    // Setting pixels from a script bypasses the window, which keeps the counters for the driver's
    // own work.
    EXPECT_EQ(session.machine().adapter.counters.windowWrites, 0u);
}

TEST_F(ScriptRunnerTest, StatsAndTheirReset) {
    // The reset comes after OpenDisplay, whose bus traffic would otherwise be counted. SetColor by
    // itself reaches no port and no window.
    const std::string printed = run("OpenDisplay 1\n@reset-stats\nSetColor 2\n@print-stats\n");
    const std::string stats = printed.substr(printed.find('{'));
    EXPECT_EQ(stats.substr(0, 24), "{\n  \"portAccesses\": 0,\n ");
    EXPECT_NE(stats.find("\"windowWrites\": 0,"), std::string::npos);
}

TEST_F(ScriptRunnerTest, AnUnbuiltEntryStopsTheRunWithStatusOne) {
    // GetColor's slot without its routine, found through the table as the host finds it.
    std::array<EntrySpec, image::kEntryCount> entries;
    // Works on a copy, so the shared EntryTable stays intact for the other tests.
    std::copy(std::begin(EntryTable), std::end(EntryTable), entries.begin());
    entries.at(static_cast<size_t>(SlotOf("GetColor"))).thunk = nullptr;
    session.useEntries(entries);
    try {
        run("SetColor 3\n\nGetColor\nSetColor 5\n");
        FAIL() << "no failure";
    } catch (const RunFailure& f) {
        EXPECT_EQ(f.exitStatus, kExitRunFailed);
        EXPECT_EQ(std::string(f.what()), "t.vgs:3: error: GetColor is not built in this driver yet");
    }
    EXPECT_EQ(session.driver().state.colorIndex, 3);  // ran up to there, and no further
}

TEST_F(ScriptRunnerTest, TraceHasOneLinePerBusOperation) {
    std::ostringstream trace, traceRunOut;
    {
        ScriptRunner tracing(session, traceRunOut);
        tracing.traceTo(trace);
        tracing.run(ParseScript("OpenDisplay 1\n", "t").script);
    }
    // The stream is local to this test, so the adapter must no longer point at it once the tracing
    // runner is gone.
    EXPECT_EQ(session.machine().adapter.trace, nullptr);
    const std::string t = trace.str();
    const auto& c = session.machine().adapter.counters;
    const auto comments = static_cast<uint64_t>(std::count(t.begin(), t.end(), '#'));  // one a call
    // Each call adds one comment line starting with #, so those are taken off. The sums agree
    // because tracing began before the fresh session did any bus work, the load included.
    EXPECT_EQ(static_cast<uint64_t>(std::count(t.begin(), t.end(), '\n')) - comments,
              c.portAccesses + c.windowReads + c.windowWrites);
    EXPECT_NE(t.find("port-write 03C4 06\nport-write 03C5 EA\n"), std::string::npos);
    EXPECT_NE(t.find("window-write 1:0000 00\n"), std::string::npos);
}

// Data placement, seen from host memory: what a driver routine would read.
TEST(PlaceCall, DataAndOutMemoryAndWordOrder) {
    HostSession session;
    session.load(0xA55A);
    // Parses one line, reserves as many bytes as its data and out values need, and places them
    // without calling the driver. The spec is returned too, because CallReport needs it.
    const auto placeOnly = [&](const std::string& line) {
        const ParseResult r = ParseScript(line, "t");
        EXPECT_TRUE(r.ok());
        const CallStep c = std::get<CallStep>(r.script.steps.at(0).action);
        const EntrySpec& spec = EntryTable[c.slot];
        return std::make_pair(PlaceCall(session, spec, c, session.allocate(static_cast<uint16_t>(CallDataBytes(spec, c)))), spec);
    };
    machine::Machine& m = session.machine();

    const auto [text, textSpec] = placeOnly("DrawText 9 \"U7\" -3 4");
    // Four script values make five words, since the string becomes a far pointer. FarPtr takes the
    // offset first, so words[1] is the segment and words[2] the offset, and -3 follows in words[3]
    // as 0xFFFD.
    ASSERT_EQ(text.words.size(), 5u);
    EXPECT_EQ(text.words[0], 9);
    const FarPtr s{text.words[2], text.words[1]};
    EXPECT_EQ(s, text.pointers[1]);
    EXPECT_EQ((std::vector<uint8_t>{m.readByte(s), m.readByte(s + 1), m.readByte(s + 2)}),
              (std::vector<uint8_t>{'U', '7', 0}));
    EXPECT_EQ(text.words[3], 0xFFFD);

    const auto [read, readSpec] = placeOnly("ReadScreenRows 700 100");
    // The pointers array is indexed by argument, so the descriptor is number 2 even though its two
    // words are numbers 2 and 3.
    const FarPtr d = read.pointers[2];
    EXPECT_EQ((FarPtr{read.words[3], read.words[2]}), d);
    // Out memory is filled with FF beforehand, so a value the driver did not write shows as FFFF
    // or 65535 in the report.
    for (uint16_t i = 0; i < 6; ++i) EXPECT_EQ(m.readByte(d + i), 0xFF);
    EXPECT_EQ(CallReport(session, readSpec, read, 0), " image=FFFF:FFFF bytesPerRow=65535");
    // Stands in for the driver by filling the descriptor: offset, segment, then bytes per row.
    m.writeWord(d, 0x0000);
    m.writeWord(d + 2, 0x8E00);
    m.writeWord(d + 4, 128);
    EXPECT_EQ(CallReport(session, readSpec, read, 0), " image=8E00:0000 bytesPerRow=128");

    const auto [extent, extentSpec] = placeOnly("GetScreenExtent");
    // Just the first value is written; maxY keeps its preset and prints as 65535.
    m.writeWord(extent.pointers[0], 1023);
    EXPECT_EQ(CallReport(session, extentSpec, extent, 0), " maxX=1023 maxY=65535");
}

TEST(CallReport, AResultThatShouldBeZeroShowsWhenItIsNot) {
    HostSession session;
    session.load(0xA55A);
    const CallStep c = std::get<CallStep>(ParseScript("OpenDisplay 1", "t").script.steps.at(0).action);
    const EntrySpec& spec = EntryTable[c.slot];
    const PlacedCall placed = PlaceCall(session, spec, c, session.allocate(8));
    // Nothing was called, so both presets remain. The status is a single byte, FF or 255, while
    // the segment is a whole word. A result of 0 is left out of the report.
    EXPECT_EQ(CallReport(session, spec, placed, 0), " status=255 workSegment=0xFFFF");
    EXPECT_EQ(CallReport(session, spec, placed, 3), " result=3 status=255 workSegment=0xFFFF");
}

// @print-memory and @print-video read memory and the planes without
// touching the adapter's counters or latches.
TEST_F(ScriptRunnerTest, MemoryRowsOfSixteenAfterTheirAddress) {
    // Twenty bytes from offset 0010 to 0023 fill one row of sixteen and leave four for a second.
    for (uint16_t i = 0; i < 20; ++i) session.machine().writeByte(FarPtr{static_cast<uint16_t>(0x10 + i), 0x5000}, static_cast<uint8_t>(0xA0 + i));
    EXPECT_EQ(run("@print-memory 5000:0010 20\n"),
              "5000:0010: A0 A1 A2 A3 A4 A5 A6 A7 A8 A9 AA AB AC AD AE AF\n"
              "5000:0020: B0 B1 B2 B3\n");
    // The offset wraps within its segment, as a far pointer does.
    session.machine().writeByte(FarPtr{0x0000, 0x5000}, 0x5A);
    EXPECT_EQ(run("@print-memory 5000:FFFF 2\n"), "5000:FFFF: 00 5A\n");
}

TEST_F(ScriptRunnerTest, VideoRowsOneLinePerPlaneBypassingTheCounters) {
    machine::VegaAdapter& adapter = session.machine().adapter;
    // Each plane gets its own value at offset 8001, the middle of the three bytes printed, so a
    // mixed-up plane or an offset wrong by one would show.
    for (int plane = 0; plane < 4; ++plane) adapter.setPlaneByte(plane, 1, 0x8001, static_cast<uint8_t>(0x10 * (plane + 1)));
    // Starts the counters at zero, so that a read through the window by @print-video would show
    // below.
    adapter.resetCounters();
    EXPECT_EQ(run("@print-video 1:8000 3\n"),
              "1:8000 plane 0: 00 10 00\n"
              "1:8000 plane 1: 00 20 00\n"
              "1:8000 plane 2: 00 30 00\n"
              "1:8000 plane 3: 00 40 00\n");
    EXPECT_EQ(adapter.counters.windowReads, 0u);
    EXPECT_EQ(adapter.counters.windowWrites, 0u);
}

}  // namespace
}  // namespace vegadrv::host
