#include "host/cli/ending_signals.hpp"

#include <signal.h>
#include <unistd.h>

#include "host/outputs/pending_files.hpp"

namespace vegadrv::host {

namespace {

void RemoveAndEnd(int signal) {
    RemovePendingFiles();
    EndBySignal(signal);
}

}  // namespace

void InstallEndingSignals() {
    ::signal(SIGPIPE, SIG_IGN);
    struct sigaction action {};
    action.sa_handler = RemoveAndEnd;
    action.sa_mask = EndingSignals();  // one removal at a time
    // A signal that the caller had ignored (nohup, a background job) stays so.
    for (int s : {SIGTERM, SIGINT, SIGHUP}) {
        struct sigaction before {};
        if (sigaction(s, nullptr, &before) == 0 && before.sa_handler != SIG_IGN) sigaction(s, &action, nullptr);
    }
}

void EndBySignal(int signal) {
    ::signal(signal, SIG_DFL);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    ::raise(signal);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);  // delivered here when held
    _exit(128 + signal);  // a signal that the default action does not end with
}

}  // namespace vegadrv::host
