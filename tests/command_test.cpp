/*
 * Runs the command in-process through RunCommand, with string streams as its standard input,
 * output and error, and checks the exit status, the texts and the files that are left. A fixture
 * test writes its scripts into a scratch folder, calls run, then looks at out, err and the folder.
 * run empties both streams first, so a check sees the latest call alone. With VEGADRV_COMMAND
 * defined, the last test starts the built program through a shell instead and reads what it
 * prints.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "host/cli/command.hpp"
#include "scratch_dir.hpp"

namespace vegadrv::host {
namespace {

namespace fs = std::filesystem;

class CommandTest : public ::testing::Test {
protected:

    std::string file(const std::string& name, const std::string& text) {
        const fs::path p = dir / name;
        std::ofstream(p) << text;
        return p.string();
    }
    std::string path(const std::string& name) { return (dir / name).string(); }

    int run(std::vector<std::string> args, const std::string& input = "") {
        std::istringstream in(input);
        out.str("");
        err.str("");
        return RunCommand(args, in, out, err);
    }

    ScratchDir scratch{"vegadrv_command_"};
    // Bound from scratch, and members are initialised in the order they are declared, so this has
    // to stay below it.
    const fs::path& dir = scratch.path();
    std::ostringstream out, err;
};

TEST_F(CommandTest, ABadScriptRunsNothingAndWritesNoFile) {
    const std::string good = file("good.vgs", "OpenDisplay 1\n");
    const std::string bad = file("bad.vgs", "SetColor 3\n\nSetColor 300\nNoSuchEntry\n");
    // The good script stands first and still does not run, because every script is parsed before
    // the first one starts.
    EXPECT_EQ(run({"run", "--png", path("x.png"), "--raw", path("x.raw"), "--trace", path("x.trace"), good, bad}), 2);
    EXPECT_EQ(err.str(), bad + ":3: error: parameter 1 of SetColor: 300 is out of range (-128 to 255)\n" + bad +
                             ":4: error: unknown entry 'NoSuchEntry'\n");
    EXPECT_EQ(out.str(), "");  // not even the banner: nothing was loaded
    EXPECT_FALSE(fs::exists(path("x.png")));
    EXPECT_FALSE(fs::exists(path("x.raw")));
    EXPECT_FALSE(fs::exists(path("x.trace")));
}

TEST_F(CommandTest, ScriptsShareOneMachineAndReportsFollowTheLastOne) {
    const std::string a = file("a.vgs", "@load\nOpenDisplay 1\n@set-pixels 0 0 3 0 14\n");
    const std::string b = file("b.vgs", "SetColor 6\n");
    // Options may stand between scripts, and a value may follow as --raw=PATH or as --png PATH.
    // The scripts run in the order given, with - taking its text from the input, so GetColor there
    // sees the 6 that b.vgs set.
    ASSERT_EQ(run({"run", a, "--state", "--stats", "--raw=" + path("s.raw"), "--png", path("s.png"), b, "-"}, "GetColor\n"),
              0)
        << err.str();
    const std::string o = out.str();
    EXPECT_NE(o.find("LoadEntry -> 0x04C2"), std::string::npos);
    EXPECT_NE(o.find("OpenDisplay -> status=0 workSegment=0x"), std::string::npos);
    EXPECT_NE(o.find("GetColor -> 6\n{\n  \"cursorX\": 0,"), std::string::npos) << o;
    EXPECT_NE(o.find("}\n{\n  \"portAccesses\": "), std::string::npos);
    EXPECT_EQ(fs::file_size(path("s.raw")), 786432u);
    std::ifstream raw(path("s.raw"), std::ios::binary);
    char first[5] = {};
    raw.read(first, 5);
    // The length is given because the expected bytes end in a zero. The directive set columns 0 to
    // 3 of row 0 to 14, which is 0x0E, so the fifth byte is still 0 and shows that the right edge
    // is inclusive.
    EXPECT_EQ(std::string(first, 5), std::string("\x0E\x0E\x0E\x0E\x00", 5));
    EXPECT_GT(fs::file_size(path("s.png")), 0u);
    EXPECT_EQ(err.str(), "");
}

TEST_F(CommandTest, CommandLineErrorsHelpAndVersion) {
    EXPECT_EQ(run({}), 2);
    EXPECT_EQ(run({"run"}), 2);
    EXPECT_NE(err.str().find("no script given"), std::string::npos);
    EXPECT_EQ(run({"run", "--frob", "x"}), 2);
    EXPECT_NE(err.str().find("unknown option '--frob'"), std::string::npos);
    EXPECT_EQ(run({"run", "x.vgs", "--png"}), 2);
    for (const auto& [unreadable, reason] : {std::pair{path("missing.vgs"), "no such file or directory"},
                                             std::pair{dir.string(), "is a directory"}}) {
        EXPECT_EQ(run({"run", unreadable}), 2) << unreadable;
        EXPECT_EQ(err.str(), "vegadrv: cannot read " + unreadable + ": " + reason + "\n");
    }
    EXPECT_EQ(run({"--help"}), 0);
    EXPECT_NE(out.str().find("usage: vegadrv run [options] SCRIPT..."), std::string::npos);
    EXPECT_EQ(run({"--version"}), 0);
    EXPECT_EQ(out.str(), std::string("vegadrv ") + VEGADRV_VERSION + "\n");
}

TEST_F(CommandTest, AFailedStepStopsWithItsStatusAndNoPicture) {
    // 65000 paragraphs of 16 bytes are 1040000 bytes, more than conventional memory has, so the
    // first step must fail. The status is 1 for a step that fails while running, against 2 for a
    // bad script or command line.
    const std::string s = file("s.vgs", "@dos-largest 65000\nCloseDisplay\n");
    EXPECT_EQ(run({"run", "--png", path("s.png"), s}), 1);
    EXPECT_NE(err.str().find("s.vgs:1: error: @dos-largest: no free DOS block reaches 65000 paragraphs"),
              std::string::npos)
        << err.str();
    EXPECT_FALSE(fs::exists(path("s.png")));
}

#ifdef VEGADRV_COMMAND
// The script reaches the command's standard input from a file of its own, so
// no shell builtin has a say in what the bytes are.
TEST(CommandBinary, RunsAScriptFromStandardInput) {
    const ScratchDir scratch("vegadrv_binary_");
    const fs::path script = scratch.path() / "in.vgs";
    std::ofstream(script, std::ios::binary) << "SetColor 9\nGetColor\n";
    const std::string command = "'" VEGADRV_COMMAND "' run - < '" + script.string() + "' 2>&1";
    std::FILE* p = popen(command.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string output;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, p)) output += buffer;
    // pclose gives the raw wait status, which is 0 only for a normal exit with status 0.
    EXPECT_EQ(pclose(p), 0) << output;
    EXPECT_NE(output.find("GetColor -> 9\n"), std::string::npos) << output;
}
#endif

}  // namespace
}  // namespace vegadrv::host
