#include "host/cli/cpu_fence.hpp"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "host/cli/command_line.hpp"
#include "host/cli/ending_signals.hpp"
#include "host/outputs/pending_files.hpp"
#include "host/session/running_call.hpp"

namespace vegadrv::host {

namespace {

volatile pid_t child = 0;

void PassOn(int signal) {
    if (child > 0) ::kill(child, signal);
}

bool Ending(int signal) { return signal == SIGTERM || signal == SIGINT || signal == SIGHUP; }

// "x86 CPU, in DrawLine (far call 12, to 0202:0345): the CPU library ended
// the run with signal 6 (Aborted)".
std::string DeathText(int signal) {
    const RunningCall& call = TheRunningCall();
    char text[256];
    const std::string cause = std::to_string(signal) + " (" + strsignal(signal) + ")";
    if (call.entry != nullptr)
        std::snprintf(text, sizeof text,
                      "x86 CPU, in %s (far call %llu, to %04X:%04X): the CPU library ended the run with signal %s",
                      call.entry, static_cast<unsigned long long>(call.number), call.segment, call.offset,
                      cause.c_str());
    else
        std::snprintf(text, sizeof text, "the run ended with signal %s outside the x86 CPU", cause.c_str());
    return text;
}

}  // namespace

bool RunsOnTheX86Cpu(const std::vector<std::string>& args) {
    const CommandLineResult parsed = ParseCommandLine(args);
    return parsed.error.empty() && parsed.line.action == CommandLine::Action::Run &&
           parsed.line.cpu == CommandLine::Cpu::X86;
}

int RunFenced(const std::function<int()>& run) {
    SharePendingFilesWithChildren();
    ShareRunningCallWithChildren();
    // The ending signals wait until the parent passes them on.
    sigset_t before;
    const sigset_t ending = EndingSignals();
    sigprocmask(SIG_BLOCK, &ending, &before);
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid <= 0) {
        sigprocmask(SIG_SETMASK, &before, nullptr);
        if (pid == 0) {
            // A library that aborts would leave a core file in the caller's folder.
            const rlimit noCore{0, 0};
            setrlimit(RLIMIT_CORE, &noCore);
            // The run ends with the parent, even when a signal the parent
            // cannot catch ends that.
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (getppid() != parent) _exit(1);
        }
        return run();
    }
    child = pid;
    struct sigaction action {};
    action.sa_handler = PassOn;
    for (int s : {SIGTERM, SIGINT, SIGHUP}) {
        struct sigaction old {};
        if (sigaction(s, nullptr, &old) == 0 && old.sa_handler != SIG_IGN) sigaction(s, &action, nullptr);
    }
    sigprocmask(SIG_SETMASK, &before, nullptr);

    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return 1;
    // A child that ended by itself has removed or placed all its files,
    // unless a sanitizer or a signal stopped it half way.
    RemovePendingFiles();
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    const int signal = WTERMSIG(status);
    if (Ending(signal)) EndBySignal(signal);
    std::fprintf(stderr, "vegadrv: %s; no file was written\n", DeathText(signal).c_str());
    return 1;
}

}  // namespace vegadrv::host
