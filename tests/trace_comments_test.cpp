// The trace as people read it: each call's operations after a line that
// names it, and parts of a script left out with @trace off.

#include <gtest/gtest.h>

#include <sstream>

#include "host/session/host_session.hpp"
#include "host/script/script_parser.hpp"
#include "host/script/script_runner.hpp"

namespace vegadrv::host {
namespace {

// Runs a script in a fresh session and returns its trace, which the tests then compare as text.
// Comments() picks out the lines that name the calls; the other lines are the operations below
// each of them. Tracing has to be connected before the run, and what the runner prints to its own
// output is not looked at.
std::string TraceOf(const std::string& script) {
    HostSession session;
    std::ostringstream out, trace;
    ScriptRunner runner(session, out);
    runner.traceTo(trace);
    const ParseResult r = ParseScript(script, "t.vgs");
    // An ASSERT cannot be used in a function that returns a value, so a script that fails to parse
    // is reported here and the run goes on.
    EXPECT_TRUE(r.ok());
    runner.run(r.script);
    return trace.str();
}

std::vector<std::string> Comments(const std::string& trace) {
    std::vector<std::string> lines;
    std::istringstream in(trace);
    for (std::string line; std::getline(in, line);)
        if (line.starts_with("#")) lines.push_back(line);
    return lines;
}

TEST(TraceComments, NameEachCallAsWrittenAndNumberThemAll) {
    // The first LoadEntry is not in the script, so its calls count from 2. SetColor's -1 is shown
    // as the byte 255 while the line's -50 keeps its sign, and @load appears as a LoadEntry call.
    // Of the 17 bytes in the list the trace shows 16, then dots.
    const std::string trace = TraceOf(
        "OpenDisplay 1\nSetColor -1\nDrawLine 10 10 200 -50\nDrawText 10 \"U\\\"1\\x01\" 5 5\n"
        "DrawStrokePText \"GND\" 1 2 3\nDrawStrokeText 2 [41 00 81 42 00 01 02 03 04 05 06 07 08 09 0A 0B 0C] 0 0 1\n"
        "@load 0xA55A\n");
    EXPECT_EQ(Comments(trace), (std::vector<std::string>{
                                   "# 1 LoadEntry 0xA55B",
                                   "# 2 OpenDisplay 1",
                                   "# 3 SetColor 255",
                                   "# 4 DrawLine 10 10 200 -50",
                                   "# 5 DrawText 10 \"U\\\"1\\x01\" 5 5",
                                   "# 6 DrawStrokePText \"GND\" 1 2 3",
                                   "# 7 DrawStrokeText 2 [41 00 81 42 00 01 02 03 04 05 06 07 08 09 0A 0B ...] 0 0 1",
                                   "# 8 LoadEntry 0xA55A",
                               }));
    // The open's operations follow its comment, before the next one.
    const size_t open = trace.find("# 2 OpenDisplay 1\n"), next = trace.find("# 3 ");
    // Searching just the text between the two comments ties the port write to the open and not to
    // a later call.
    EXPECT_NE(trace.substr(open, next - open).find("\nport-write 03C4"), std::string::npos);
}

TEST(TraceComments, TraceOffLeavesOutCallsAndTheirOperations) {
    const std::string all = TraceOf("OpenDisplay 1\nFillRect 0 0 1023 767\nSetColor 3\n");
    const std::string some = TraceOf("OpenDisplay 1\n@trace off\nFillRect 0 0 1023 767\n@trace on\nSetColor 3\n");
    // The hidden call still takes number 3, so numbers in a partial trace match those of the full
    // one.
    EXPECT_EQ(Comments(some), (std::vector<std::string>{"# 1 LoadEntry 0xA55B", "# 2 OpenDisplay 1", "# 4 SetColor 3"}));
    const size_t fill = all.find("# 3 FillRect"), set = all.find("# 4 SetColor");
    // Without this check a missing comment would make substr take the whole trace.
    ASSERT_NE(fill, std::string::npos);
    EXPECT_EQ(some, all.substr(0, fill) + all.substr(set));
}

TEST(TraceComments, TraceDirectiveTakesOnOrOff) {
    // The directive needs its word, and a word it does not know is a parse error and not ignored.
    EXPECT_FALSE(ParseScript("@trace\n", "t").ok());
    EXPECT_FALSE(ParseScript("@trace maybe\n", "t").ok());
}

}  // namespace
}  // namespace vegadrv::host
