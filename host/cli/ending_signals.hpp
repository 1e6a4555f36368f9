#pragma once
// How the command meets signals. SIGPIPE is ignored, so that a closed pipe
// on standard output is a write that fails (exit 1, with the reason) like any
// other. SIGTERM, SIGINT and SIGHUP remove the run's temporary files and then
// end the process by the same signal, so the caller sees the usual status
// (128 + the signal) and what was there before stays.

namespace vegadrv::host {

void InstallEndingSignals();

// Ends the process by `signal` with its default action: the status a caller
// expects of a command that a signal stopped.
[[noreturn]] void EndBySignal(int signal);

}  // namespace vegadrv::host
