#pragma once

#include <stdexcept>
#include <string>

namespace vegadrv::host {

// A call the host could not make: a bad image, a missing entry, a stack that
// did not come back.
struct HostError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A call of an entry whose routine the driver does not build yet.
struct NotBuiltError : HostError {
    explicit NotBuiltError(const std::string& entry)
        : HostError("entry " + entry + " is not built yet"), entryName(entry) {}
    std::string entryName;
};

// The trace or standard output stopped taking what the run writes: the run
// stops at once, since what it does next would be lost.
struct TraceWriteError : HostError {
    TraceWriteError() : HostError("cannot write the trace") {}
};
struct OutputWriteError : HostError {
    OutputWriteError() : HostError("cannot write standard output") {}
};

}  // namespace vegadrv::host
