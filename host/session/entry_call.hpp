#pragma once
// A call of one entry as the host makes it: the slot, and per declared
// parameter either the word pushed or the data placed in host memory for a
// far pointer.

#include <stdint.h>

#include <vector>

namespace vegadrv::host {

// One declared parameter of a call, as the runner will pass it.
struct CallArg {
    enum class Kind : uint8_t { Word, Data, Out } kind = Kind::Word;
    uint16_t word = 0;          // Word: the value as pushed
    std::vector<uint8_t> data;  // Data: the bytes placed in host memory
};

struct CallStep {
    int slot;  // EntryTable slot
    std::vector<CallArg> args;  // one per declared parameter
};

}  // namespace vegadrv::host
