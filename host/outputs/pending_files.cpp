/*
 * Keeps the paths of unfinished temporary files in a fixed table that a signal handler can walk
 * without allocating. Adding, dropping and moving the table run under HeldSignals, so the handler
 * finds it consistent. `table` points to process memory until SharePendingFilesWithChildren()
 * moves the entries to a shared mapping, which must happen before the fork.
 */
#include "host/outputs/pending_files.hpp"

#include <sys/mman.h>
#include <unistd.h>

#include <cstring>

namespace vegadrv::host {

namespace {

// A run has at most three outputs; the rest is room to spare.
constexpr int kSlots = 8;
constexpr size_t kPathBytes = 4096;

struct Table {
    volatile sig_atomic_t used[kSlots];
    char path[kSlots][kPathBytes];
};

Table localTable;
Table* table = &localTable;

}  // namespace

bool AddPendingFile(const std::string& path) {
    // The terminator needs a byte too, so the longest path is 4095 bytes.
    if (path.size() >= kPathBytes) return false;
    const HeldSignals hold;
    for (int i = 0; i < kSlots; ++i) {
        if (table->used[i]) continue;
        std::memcpy(table->path[i], path.c_str(), path.size() + 1);
        // The slot is marked only once its path is complete.
        table->used[i] = 1;
        return true;
    }
    return false;
}

void DropPendingFile(const std::string& path) {
    const HeldSignals hold;
    for (int i = 0; i < kSlots; ++i)
        if (table->used[i] && path == table->path[i]) table->used[i] = 0;
}

void RemovePendingFiles() {
    for (int i = 0; i < kSlots; ++i) {
        if (!table->used[i]) continue;
        ::unlink(table->path[i]);
        table->used[i] = 0;
    }
}

void SharePendingFilesWithChildren() {
    // A second call keeps the shared table already in use.
    if (table != &localTable) return;
    void* shared = mmap(nullptr, sizeof(Table), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (shared == MAP_FAILED) return;  // a dead child's files then stay; nothing else changes
    const HeldSignals hold;
    std::memcpy(shared, &localTable, sizeof(Table));
    table = static_cast<Table*>(shared);
}

sigset_t EndingSignals() {
    sigset_t set;
    sigemptyset(&set);
    for (int s : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&set, s);
    return set;
}

HeldSignals::HeldSignals() {
    const sigset_t ending = EndingSignals();
    sigprocmask(SIG_BLOCK, &ending, &saved_);
}

// Restoring the saved mask, not unblocking, lets holds nest: AddPendingFile's own hold leaves the
// signals blocked for the OutputFile constructor around it.
HeldSignals::~HeldSignals() { sigprocmask(SIG_SETMASK, &saved_, nullptr); }

}  // namespace vegadrv::host
