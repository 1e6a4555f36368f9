#pragma once
// Replays a call file's records on the emulated PC with the native core, as
// the DOS host replays them, and gives the same results: per call the
// result, the values handed back, the readback image and the bus counts;
// the video memory at every dump; what the driver printed.

#include <stdint.h>

#include <string>
#include <vector>

#include "tests/dos/call_file.hpp"

namespace vegadrv::dos {

struct ReplayOutcome {
    std::vector<RecordResult> results;       // one per load and call
    std::vector<std::vector<uint8_t>> dumps;  // kDumpBytes each; empty out of the adapter's mode
    std::string console;
};

// Throws std::runtime_error when a call cannot be made.
ReplayOutcome ReplayNative(const std::vector<Record>& records);

}  // namespace vegadrv::dos
