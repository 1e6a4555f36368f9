/*
 * Hands out one call record, process-local at first and copied at most once into an anonymous
 * shared mapping.
 */
#include "host/session/running_call.hpp"

#include <sys/mman.h>

#include <new>

namespace vegadrv::host {

namespace {
RunningCall local;
RunningCall* current = &local;
}  // namespace

RunningCall& TheRunningCall() { return *current; }

void ShareRunningCallWithChildren() {
    if (current != &local) return;
    void* shared = mmap(nullptr, sizeof(RunningCall), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    // A failed mapping leaves the local record in use.
    if (shared != MAP_FAILED) current = new (shared) RunningCall(local);
}

}  // namespace vegadrv::host
