#pragma once
// Compares what the DOS host wrote with the native replay of the same call
// file, and says where they first differ.

#include <stdint.h>

#include <string>
#include <vector>

#include "tests/dos/call_file.hpp"
#include "tests/dos/native_replay.hpp"

namespace vegadrv::dos {

struct DosOutcome {
    std::vector<RecordResult> results;
    std::vector<uint8_t> video;  // every dump, one after another
    std::string console;
};

struct CompareScope {
    bool wholeScreen = true;  // bank 1 too: rows 512-767 and the save areas
    bool counts = true;       // per-call bus counts (the host traced)
};

// The first difference, in call order: a register the call did not keep, a
// count, a result or value handed back (segments aside), a readback image;
// then the video memory of each dump and the console text. Empty when none.
std::string FirstDifference(const std::vector<Record>& records, const DosOutcome& dos, const ReplayOutcome& native,
                            CompareScope scope);

}  // namespace vegadrv::dos
