// @print-memory and @print-video: host memory and the planes as hexadecimal
// rows, without touching the adapter's counters or latches.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "host/host_session.hpp"
#include "host/script_parser.hpp"
#include "host/script_runner.hpp"

namespace vegadrv::host {
namespace {

// Each test gets a fresh session and output stream. Within a test, what one run or a direct write
// leaves in the machine is still there for the next.
class PrintDirectives : public ::testing::Test {
protected:
    // Returns only what this script printed, since the stream is emptied before the run. The parse
    // check is an EXPECT because an ASSERT cannot be used in a function that returns a value.
    std::string run(const std::string& text) {
        const ParseResult parsed = ParseScript(text, "t.vgs");
        EXPECT_TRUE(parsed.ok()) << parsed.errors.front().text();
        out.str("");
        runner.run(parsed.script);
        return out.str();
    }

    HostSession session;
    std::ostringstream out;
    // Built from the two members above, so it has to stay declared after them.
    ScriptRunner runner{session, out};
};

TEST_F(PrintDirectives, MemoryRowsOfSixteenAfterTheirAddress) {
    // Bytes A0 to B3 from offset 0010: the first row takes sixteen, and the last four go on a
    // short row at 0020.
    for (uint16_t i = 0; i < 20; ++i) session.machine().writeByte(FarPtr{static_cast<uint16_t>(0x10 + i), 0x5000}, static_cast<uint8_t>(0xA0 + i));
    EXPECT_EQ(run("@print-memory 5000:0010 20\n"),
              "5000:0010: A0 A1 A2 A3 A4 A5 A6 A7 A8 A9 AA AB AC AD AE AF\n"
              "5000:0020: B0 B1 B2 B3\n");
    // The offset wraps within its segment, as a far pointer does.
    session.machine().writeByte(FarPtr{0x0000, 0x5000}, 0x5A);
    // The second byte comes from offset 0000, where 5A was just put, not from the next 64 KB.
    EXPECT_EQ(run("@print-memory 5000:FFFF 2\n"), "5000:FFFF: 00 5A\n");
}

TEST_F(PrintDirectives, VideoRowsOneLinePerPlaneBypassingTheCounters) {
    machine::VegaAdapter& adapter = session.machine().adapter;
    // Plane 0 gets 10, plane 1 gets 20 and so on, at 8001 only. In a dump of three bytes from 8000
    // the value must therefore stand in the middle.
    for (int plane = 0; plane < 4; ++plane) adapter.setPlaneByte(plane, 1, 0x8001, static_cast<uint8_t>(0x10 * (plane + 1)));
    adapter.resetCounters();
    EXPECT_EQ(run("@print-video 1:8000 3\n"),
              "1:8000 plane 0: 00 10 00\n"
              "1:8000 plane 1: 00 20 00\n"
              "1:8000 plane 2: 00 30 00\n"
              "1:8000 plane 3: 00 40 00\n");
    // The counters were cleared after the set-up, so a count here could only come from the
    // directive reading through the window.
    EXPECT_EQ(adapter.counters.windowReads, 0u);
    EXPECT_EQ(adapter.counters.windowWrites, 0u);
}

struct BadLine {
    const char* name;
    const char* line;
    // A fragment to be found in the first error, not its whole text.
    const char* message;
};

void PrintTo(const BadLine& b, std::ostream* os) { *os << b.line; }

class PrintDirectiveErrors : public ::testing::TestWithParam<BadLine> {};

// The parser alone has to refuse the line; no session or runner is made here.
TEST_P(PrintDirectiveErrors, AreReportedAndNothingRuns) {
    const ParseResult parsed = ParseScript(std::string(GetParam().line) + "\n", "t.vgs");
    ASSERT_FALSE(parsed.ok());
    EXPECT_NE(parsed.errors.front().text().find(GetParam().message), std::string::npos) << parsed.errors.front().text();
}

// 9FFF:00F0 names a segment below A000, but its linear address is 9FFF0 + F0 = A00E0, so the check
// must go by linear address. From FFF0 sixteen bytes reach FFFF, the end of the bank, and the
// seventeenth is one too many.
INSTANTIATE_TEST_SUITE_P(
    Lines, PrintDirectiveErrors,
    ::testing::Values(BadLine{"TheWindow", "@print-memory A000:0000 4", "the adapter's window"},
                      BadLine{"IntoTheWindow", "@print-memory 9FFF:00F0 32", "the adapter's window"},
                      BadLine{"NoColon", "@print-memory 9BFF 4", "usage: @print-memory"},
                      BadLine{"NotHex", "@print-memory 9BFG:0000 4", "usage: @print-memory"},
                      BadLine{"CountZero", "@print-memory 9BFF:0000 0", "the byte count"},
                      BadLine{"NoCount", "@print-video 1:8000", "usage: @print-video"},
                      BadLine{"BankTwo", "@print-video 2:0000 1", "banks 0 and 1"},
                      BadLine{"PastTheBank", "@print-video 1:FFF0 17", "past the end of the bank"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vegadrv::host
