/*
 * Checks the two JSON writers against exact text. One test runs a script through a session, alters
 * the driver state directly and searches the written JSON for whole members. Another walks the
 * list of state fields in memory order, and the last compares the counters' output in full.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>

#include "host/session/host_session.hpp"
#include "host/script/script_parser.hpp"
#include "host/script/script_runner.hpp"
#include "host/outputs/state_json.hpp"
#include "host/outputs/stats_json.hpp"

namespace vegadrv::host {
namespace {

// The session is the caller's, so the state the script leaves can be altered and written again.
std::string StateAfter(HostSession& session, const std::string& script) {
    std::ostringstream out;
    ScriptRunner runner(session, out);
    runner.run(ParseScript(script, "t").script);
    std::ostringstream json;
    WriteStateJson(json, session.driver().state);
    return json.str();
}

// The line break, indent and ending are part of the match, so "colorIndex": 4 is not found in
// "colorIndex": 40. The second form is for the last member, which has no comma.
bool Has(const std::string& json, const std::string& member) {
    return json.find("\n  " + member + ",\n") != std::string::npos || json.find("\n  " + member + "\n}") != std::string::npos;
}

TEST(StateJson, FieldsByNameAfterAFewCalls) {
    HostSession session;
    std::string json = StateAfter(session, "OpenDisplay 1\nSetColor 4\nSetXorMode\nSaveDrawState\n");
    session.driver().state.currentX = -300;  // a signed field shows its sign
    // Differs from the 3 expected by position, so the array check below proves that the entry
    // comes from the state.
    session.driver().state.ColorMap[3] = 9;
    std::ostringstream again;
    WriteStateJson(again, session.driver().state);
    json = again.str();

    // The segment is known only at run time; both pointers below are expected to share it.
    char work[16];
    std::snprintf(work, sizeof work, "%04X", session.driver().state.workBufferPtr.segment);
    EXPECT_EQ(json.front(), '{');
    EXPECT_EQ(json.substr(json.size() - 2), "}\n");
    EXPECT_TRUE(Has(json, "\"colorIndex\": 4")) << json;
    EXPECT_TRUE(Has(json, "\"savedColorIndex\": 4"));
    EXPECT_TRUE(Has(json, "\"rasterOp\": 24"));
    EXPECT_TRUE(Has(json, "\"displayOpen\": 255"));
    EXPECT_TRUE(Has(json, "\"currentX\": -300"));
    EXPECT_TRUE(Has(json, "\"scaleTableZoom\": 65535"));
    EXPECT_TRUE(Has(json, std::string("\"workBufferPtr\": \"") + work + ":0000\""));
    EXPECT_TRUE(Has(json, std::string("\"scratchPtr\": \"") + work + ":2000\""));
    EXPECT_TRUE(Has(json, "\"ColorMap\": [0, 1, 2, 9, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15]"));
    EXPECT_TRUE(Has(json, "\"savedRegion\": {\"firstRow\": 0, \"rowCount\": 0, \"startOffset\": 0, \"bytesPerRow\": 0}"));
    EXPECT_TRUE(Has(json, "\"symbolPending\": 0"));
    EXPECT_EQ(json.find("TextBuffer"), std::string::npos);  // a working value
}

// Every byte of DriverState up to the last persistent field belongs to a
// listed field (or is alignment padding). A persistent field added to
// DriverState must be added to the list in host/state_json.cpp too.
TEST(StateJson, ListsEveryPersistentField) {
    std::vector<StateField> fields = PersistentStateFields();
    std::sort(fields.begin(), fields.end(), [](const StateField& a, const StateField& b) { return a.offset < b.offset; });
    size_t end = 0;
    for (const StateField& f : fields) {
        EXPECT_GE(f.offset, end) << f.name << " overlaps the field before it";
        // With end 5 and align 2, offset 6 passes as padding and offset 8 fails. On an overlap the
        // unsigned difference wraps to a huge value, so this check fails too.
        EXPECT_LT(f.offset - end, f.align) << "an unlisted field lies before " << f.name;
        end = f.offset + f.size;
    }
    // The loop sees only gaps before a listed field, so the last one is checked by name.
    EXPECT_EQ(fields.back().name, std::string("symbolPending"));
}

TEST(StatsJson, CountersByName) {
    machine::BusCounters c;
    c.portAccesses = 7;
    // Only the registers counted here may appear, keyed by two hex digits.
    c.sequencerAccesses[0xF6] = 4;
    c.graphicsAccesses[0x08] = 3;
    c.bankWrites = 2;
    c.windowReads = 11;
    c.windowWrites = 12;
    c.checkerFaults = 1;
    std::ostringstream out;
    WriteStatsJson(out, c);
    EXPECT_EQ(out.str(),
              "{\n  \"portAccesses\": 7,\n  \"sequencerAccesses\": {\"F6\": 4},\n  \"graphicsAccesses\": {\"08\": 3},\n"
              "  \"bankWrites\": 2,\n  \"windowReads\": 11,\n  \"windowWrites\": 12,\n  \"checkerFaults\": 1\n}\n");
}

}  // namespace
}  // namespace vegadrv::host
