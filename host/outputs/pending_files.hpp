#pragma once
// The temporary files of the run that are not in place yet, kept where a
// signal handler can remove them: a fixed table of paths, written only while
// the signals that remove them are held, so a handler never sees a path half
// written. Before the command forks a child to run in, the table moves to
// memory shared with the child, so that the parent can remove what a child
// that died left behind.

#include <signal.h>

#include <string>

namespace vegadrv::host {

// Records a temporary file; false when the table is full or the path too
// long, and then only a signal would leave the file behind.
bool AddPendingFile(const std::string& path);
// Forgets it: renamed into place or removed.
void DropPendingFile(const std::string& path);
// Removes every pending file and forgets it. Async-signal-safe.
void RemovePendingFiles();
// Moves the table into memory that children forked from now on share.
void SharePendingFilesWithChildren();

// The signals that end a run and remove its temporaries: SIGTERM, SIGINT and
// SIGHUP.
sigset_t EndingSignals();

// Holds the ending signals for its lifetime, so that a temporary is made and
// recorded, or a set of files renamed into place, as one step.
class HeldSignals {
public:
    HeldSignals();
    ~HeldSignals();
    HeldSignals(const HeldSignals&) = delete;
    HeldSignals& operator=(const HeldSignals&) = delete;

private:
    sigset_t saved_;
};

}  // namespace vegadrv::host
