// The command's files appear whole or not at all, and nothing it writes
// replaces one of its own inputs.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <ostream>

#include "command_test_support.hpp"

namespace vegadrv::host {
namespace {

// Runs the command in a scratch folder and then checks the folder's full listing as well as the
// exit status and messages, so a leftover temporary or a half-made output fails a test. Runs that
// break down on the way, through a write error or a failing step, are expected to end with 1;
// command lines refused before anything runs end with 2. Write errors are provoked with a
// file-size limit in a forked child or with /dev/full, which opens normally and fails on writing.
// Most tests share this short script, and the refusal table also checks that its text is unchanged
// afterwards.
constexpr const char* kScript = "OpenDisplay 1\nSetColor 12\nFillRect 10 10 300 200\n";

class CommandOutputsTest : public ::testing::Test, public CommandRun {};

TEST_F(CommandOutputsTest, ASuccessfulRunLeavesExactlyItsFiles) {
    const std::string s = file("s.vgs", kScript);
    // An older file under the output's name, so the run has to replace it and not merely create
    // it.
    file("s.png", "old picture");
    ASSERT_EQ(run({"run", "--png", path("s.png"), "--raw", path("s.raw"), "--trace", path("s.trace"), s}), 0)
        << err.str();
    EXPECT_EQ(listing(), (std::vector<std::string>{"s.png", "s.raw", "s.trace", "s.vgs"}));
    // Skips the first byte of the PNG signature, which is not a letter.
    EXPECT_EQ(contents("s.png").substr(1, 3), "PNG");
    EXPECT_EQ(contents("s.raw").size(), 786432u);
}

// A file-size limit makes the PNG's writes fail part way; the old file stays
// and no temporary is left. RLIMIT_FSIZE holds for root as well.
TEST_F(CommandOutputsTest, AWriteThatFailsPartWayLeavesTheOldFile) {
    const std::string s = file("s.vgs", kScript);
    file("s.png", "old picture");
    file("s.raw", "old raw");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) try {
        // Writing past the limit raises SIGXFSZ, which ends the process by default. Ignored, it
        // lets the write return an error that the command can report.
        signal(SIGXFSZ, SIG_IGN);
        // Soft and hard limit are both 1024 bytes. Lowering the hard limit cannot be undone
        // without privilege, one more reason to do this in a child.
        const rlimit limit{1024, 1024};
        setrlimit(RLIMIT_FSIZE, &limit);
        std::ostringstream out, err;
        std::istringstream in;
        // _exit skips the fixture's destructors, so the child cannot tidy up anything the parent
        // still has to look at.
        _exit(RunCommand({"run", "--raw", path("s.raw"), "--png", path("s.png"), s}, in, out, err));
    } catch (...) {
        _exit(98);  // never back into the test runner from the child
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    // 1 is the command's own status here; an exception in the child would show as 98.
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(contents("s.png"), "old picture");
    EXPECT_EQ(contents("s.raw"), "old raw");
    // The old contents alone would not reveal a temporary file left beside them; the full listing
    // does.
    EXPECT_EQ(listing(), (std::vector<std::string>{"s.png", "s.raw", "s.vgs"}));
}

TEST_F(CommandOutputsTest, AnOutputThatCannotBeMadeStopsTheRunBeforeItBegins) {
    const std::string s = file("s.vgs", kScript);
    // The first output could be made and only the second cannot. The listing at the end shows that
    // x.png was not left behind either, and the empty standard output that no step reported a
    // result.
    EXPECT_EQ(run({"run", "--png", path("x.png"), "--raw", path("missing/x.raw"), s}), 1);
    EXPECT_EQ(err.str(), "vegadrv: cannot write " + path("missing/x.raw") + ": no such file or directory\n");
    EXPECT_EQ(out.str(), "");
    // An existing folder given as the file name; this has to be noticed before the run as well.
    EXPECT_EQ(run({"run", "--png", dir().string(), s}), 1);
    EXPECT_EQ(err.str(), "vegadrv: cannot write " + dir().string() + ": is a directory\n");
    EXPECT_EQ(listing(), std::vector<std::string>{"s.vgs"});
}

TEST_F(CommandOutputsTest, AFailedTraceWriteStopsTheRunAndNoScreenFileIsWritten) {
    // Enough bus operations to fill more than one buffer before the last step.
    const std::string s = file("s.vgs", std::string(kScript) + "FillRect 0 0 1023 767\nSetColor 3\n");
    // Opening /dev/full succeeds, so the check made before the run passes and the error appears
    // only once buffered trace data is really written.
    EXPECT_EQ(run({"run", "--trace", "/dev/full", "--png", path("x.png"), s}), 1);
    EXPECT_EQ(err.str(), "vegadrv: cannot write /dev/full: no space left on device\n");
    // The result line of even the first step must be missing.
    EXPECT_EQ(out.str().find("OpenDisplay ->"), std::string::npos) << "the run went on after the trace failed";
    EXPECT_EQ(listing(), std::vector<std::string>{"s.vgs"});
}

TEST_F(CommandOutputsTest, AFailedStepKeepsTheTraceUpToItButNoScreenFile) {
    // A call follows @dos-largest, so the script passes the check for a directive without effect;
    // the failure comes while running and gives 1, not 2.
    const std::string s = file("s.vgs", "OpenDisplay 1\n@dos-largest 65000\nCloseDisplay\n");
    EXPECT_EQ(run({"run", "--trace", path("s.trace"), "--png", path("s.png"), s}), 1);
    EXPECT_EQ(listing(), (std::vector<std::string>{"s.trace", "s.vgs"}));
    // The trace has to hold the bus operations made before the failure, not just exist as an empty
    // file.
    EXPECT_NE(contents("s.trace").find("port-write 03C4"), std::string::npos);
}

TEST_F(CommandOutputsTest, AFullStandardOutputIsAFailureAndNoFileIsWritten) {
    const std::string s = file("s.vgs", kScript);
    std::ofstream full("/dev/full");
    std::istringstream in;
    // Calls RunCommand directly, because standard output has to be a stream that fails. A buffered
    // stream shows the error only when it is flushed, so the command has to find out before it
    // puts s.png in place.
    EXPECT_EQ(RunCommand({"run", "--state", "--png", path("s.png"), s}, in, full, err), 1);
    EXPECT_NE(err.str().find("vegadrv: cannot write standard output"), std::string::npos) << err.str();
    EXPECT_EQ(listing(), std::vector<std::string>{"s.vgs"});
    // A fresh stream, since the first one keeps its error state after the failed write.
    std::ofstream fullAgain("/dev/full");
    EXPECT_EQ(RunCommand({"--help"}, in, fullAgain, err), 1);
}

struct RefusedLine {
    const char* name;
    std::vector<std::string> args;  // "S" is the script's path, "D/" the scratch folder;
                                    // {S} and {D} in the message
    const char* message;
};
void PrintTo(const RefusedLine& c, std::ostream* os) { *os << c.name; }

class RefusedOutputs : public CommandOutputsTest, public ::testing::WithParamInterface<RefusedLine> {};

TEST_P(RefusedOutputs, RunNothingAndChangeNothing) {
    const std::string s = file("s.vgs", kScript);
    std::vector<std::string> args;
    // Taken by value, because the parameter is const and the placeholders are replaced in the
    // copy.
    for (std::string a : GetParam().args) {
        if (a == "S") a = s;
        // "--state=S" has 9 characters; the first 8, "--state=", are kept and the script's path is
        // appended.
        if (a.ends_with("=S")) a = a.substr(0, a.size() - 1) + s;
        if (a.rfind("D/", 0) == 0) a = path(a.substr(2));
        args.push_back(a);
    }
    EXPECT_EQ(run(args), 2);
    std::string message = GetParam().message;
    // Replaces each occurrence, as a message may name the folder twice. The loop ends only because
    // the inserted text does not contain the mark itself.
    for (const auto& [mark, text] : {std::pair<std::string, std::string>{"{S}", s}, {"{D}", dir().string()}})
        for (size_t at; (at = message.find(mark)) != std::string::npos;) message.replace(at, mark.size(), text);
    EXPECT_EQ(err.str(), "vegadrv: " + message + "\nTry 'vegadrv --help'.\n");
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(listing(), std::vector<std::string>{"s.vgs"});
    // The script is the file that many of these lines would overwrite, so its text is compared and
    // not just its presence.
    EXPECT_EQ(contents("s.vgs"), kScript);
}

// Files are compared by what they name, not by spelling: D/./s.vgs is recognised as the script.
// Where one file is both image and script, the message names the script. D/other.vgs is never
// created, yet the message is about the image, so that check comes before the script is read. A
// repeated option is refused even with a different value, as in "--cpu x86 --cpu native". A bare
// --stats writes to standard output and therefore clashes with "--raw -".
INSTANTIATE_TEST_SUITE_P(
    CommandLines, RefusedOutputs,
    ::testing::Values(
        RefusedLine{"PngOverTheScript", {"run", "--png", "S", "S"}, "--png {S} would overwrite the script {S}"},
        RefusedLine{"RawOverTheScriptByAnotherName", {"run", "--raw", "D/./s.vgs", "S"},
                    "--raw {D}/./s.vgs would overwrite the script {S}"},
        RefusedLine{"TraceOverTheImage", {"run", "--cpu", "x86", "--image", "S", "--trace", "S", "S"},
                    "--trace {S} would overwrite the script {S}"},
        RefusedLine{"PngOverTheImage", {"run", "--cpu", "x86", "--image", "D/s.vgs", "--png", "D/s.vgs", "D/other.vgs"},
                    "--png {D}/s.vgs would overwrite the driver image {D}/s.vgs"},
        RefusedLine{"TwoOutputsOneFile", {"run", "--png", "D/x", "--trace", "D/x", "S"},
                    "--png and --trace name the same file, {D}/x"},
        RefusedLine{"OptionAsValue", {"run", "--png", "--raw", "S"},
                    "--png needs a file name, not '--raw' (write ./--raw for one of that name)"},
        RefusedLine{"EmptyValue", {"run", "--trace=", "S"}, "--trace needs a file name, not an empty one"},
        RefusedLine{"DashValueForAFolder", {"run", "--frames", "-", "S"},
                    "--frames needs a folder name, not '-' (write ./- for one of that name)"},
        RefusedLine{"RepeatedOption", {"run", "--png", "D/a", "--png", "D/b", "S"}, "--png is given twice"},
        RefusedLine{"RepeatedFlag", {"run", "--stats", "--stats", "S"}, "--stats is given twice"},
        RefusedLine{"RepeatedCpu", {"run", "--cpu", "x86", "--cpu", "native", "S"}, "--cpu is given twice"},
        RefusedLine{"TwoOnStandardOutput", {"run", "--png", "-", "--stats=-", "S"},
                    "--png and --stats both write to standard output"},
        RefusedLine{"BareStatsBesideADash", {"run", "--raw", "-", "--stats", "S"},
                    "--raw - writes standard output, so --stats needs a file: --stats=FILE"},
        RefusedLine{"StatsFileOverTheScript", {"run", "--state=S", "S"}, "--state {S} would overwrite the script {S}"},
        RefusedLine{"MistypedOption", {"run", "--pgn", "D/a", "S"}, "unknown option '--pgn'; did you mean '--png'?"},
        RefusedLine{"MistypedCommand", {"rnu", "S"}, "unknown command 'rnu'; did you mean 'run'?"},
        RefusedLine{"ScriptWithoutRun", {"S"}, "unknown command '{S}'; to run a script: vegadrv run {S}"}),
    [](const ::testing::TestParamInfo<RefusedLine>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vegadrv::host
