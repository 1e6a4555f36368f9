// Signals that reach a running command: SIGTERM, SIGINT and SIGHUP end it by
// the same signal, SIGPIPE on standard output is a write that fails; either
// way its temporary files are gone and the files that were there stay. The
// command runs as a program, on the native core and fenced on the x86 CPU.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

#include "case_names.hpp"
#include "command_process.hpp"
#include "command_test_support.hpp"
#include "machine/x86_cpu.hpp"

namespace vegadrv::host {
namespace {

#ifdef VEGADRV_COMMAND

struct SignalCase {
    const char* name;
    int signal;  // 0: the reader of standard output goes away
    bool x86;
};

void PrintTo(const SignalCase& c, std::ostream* os) { *os << c.name; }

class CommandSignals : public ::testing::TestWithParam<SignalCase>, public CommandRun {
protected:
    // Starts a run that prints far more than a pipe holds, so it cannot end
    // before the test lets it, and returns once the run has begun: its first
    // output has arrived, so its temporary files exist.
    void startRun(bool x86) {
        std::string text = "OpenDisplay 1\n";
        for (int i = 0; i < 100000; ++i) text += "GetColor\n";
        const std::string script = file("s.vgs", text);
        file("s.png", "old picture");
        file("s.trace", "old trace");
        std::vector<std::string> args = {"run", "--png", path("s.png"), "--trace", path("s.trace"), script};
#ifdef VEGADRV16_IMAGE
        if (x86 && !machine::X86CpuBuilt()) GTEST_SKIP() << "no x86 CPU in this build";
        if (x86) args.insert(args.begin() + 1, {"--cpu", "x86", "--image", VEGADRV16_IMAGE});
#else
        if (x86) GTEST_SKIP() << "no 16-bit image in this build";
#endif
        ASSERT_EQ(pipe(out_), 0);
        process_.emplace(VEGADRV_COMMAND, args, out_[1], (errDir_.path() / "err").string());
        close(out_[1]);
        char first;
        ASSERT_EQ(read(out_[0], &first, 1), 1) << FileText((errDir_.path() / "err").string());
    }
    int finish() {
        const int status = process_->wait();
        if (out_[0] >= 0) close(out_[0]);
        return status;
    }
    void expectNothingLeftAndTheOldFilesKept() {
        EXPECT_EQ(listing(), (std::vector<std::string>{"s.png", "s.trace", "s.vgs"}));
        EXPECT_EQ(contents("s.png"), "old picture");
        EXPECT_EQ(contents("s.trace"), "old trace");
    }
    std::string err() const { return FileText((errDir_.path() / "err").string()); }

    int out_[2] = {-1, -1};
    std::optional<CommandProcess> process_;
    ScratchDir errDir_{"vegadrv_err_"};
};

TEST_P(CommandSignals, EndTheRunAndLeaveNothingBehind) {
    const SignalCase c = GetParam();
    startRun(c.x86);
    if (IsSkipped() || HasFatalFailure()) return;
    if (c.signal != 0) {
        ASSERT_EQ(kill(process_->pid(), c.signal), 0);
        const int status = finish();
        ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status) << ": " << err();
        EXPECT_EQ(WTERMSIG(status), c.signal);
    } else {
        close(out_[0]);
        out_[0] = -1;
        const int status = finish();
        ASSERT_TRUE(WIFEXITED(status)) << "signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 1);
        // The first line: a sanitizer's build may add its summary after it.
        EXPECT_EQ(err().substr(0, err().find('\n') + 1), "vegadrv: cannot write standard output: broken pipe\n");
    }
    expectNothingLeftAndTheOldFilesKept();
}

INSTANTIATE_TEST_SUITE_P(Signals, CommandSignals,
                         ::testing::Values(SignalCase{"Term", SIGTERM, false}, SignalCase{"Int", SIGINT, false},
                                           SignalCase{"Hup", SIGHUP, false}, SignalCase{"PipeClosed", 0, false},
                                           SignalCase{"TermOnX86", SIGTERM, true}, SignalCase{"IntOnX86", SIGINT, true},
                                           SignalCase{"HupOnX86", SIGHUP, true},
                                           SignalCase{"PipeClosedOnX86", 0, true}),
                         testing::ByName{});

#endif

}  // namespace
}  // namespace vegadrv::host
