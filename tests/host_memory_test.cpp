// The host's own DOS memory is reused: scripts that once ran it out now run to
// the end.

#include <gtest/gtest.h>

#include <sstream>

#include "host/session/host_session.hpp"
#include "host/script/script_parser.hpp"
#include "host/script/script_runner.hpp"

namespace vegadrv::host {
namespace {

void RunToTheEnd(const std::string& text) {
    const ParseResult parsed = ParseScript(text, "t.vgs");
    ASSERT_TRUE(parsed.ok()) << parsed.errors.front().text();
    HostSession session;
    std::ostringstream out;
    ScriptRunner runner(session, out);
    EXPECT_NO_THROW(runner.run(parsed.script));
}

TEST(HostMemory, CallDataThatKeepsGrowingReusesItsBuffer) {
    std::string text;
    for (size_t i = 1; i <= 814; ++i) text += "DrawText 10 \"" + std::string(i * 80, 'A') + "\" 0 0\n";
    RunToTheEnd(text);
}

TEST(HostMemory, EveryLoadUsesTheSameParameterBlock) {
    std::string text;
    for (int i = 0; i < 60000; ++i) text += "@load 0\n";
    RunToTheEnd(text + "GetColor\n");
}

TEST(HostMemory, ReleasingTheLatestAllocationGivesItBack) {
    HostSession session;
    const FarPtr a = session.allocate(100);
    const FarPtr b = session.allocate(0xFFF0);  // does not fit after a: a block of its own
    EXPECT_NE(b.segment, a.segment);
    const uint16_t largest = session.machine().dos.largestFree();
    session.release(b, 0xFFF0);
    EXPECT_GT(session.machine().dos.largestFree(), largest);
    const FarPtr again = session.allocate(100);
    session.release(again, 100);
    EXPECT_EQ(session.allocate(100), again);
}

}  // namespace
}  // namespace vegadrv::host
