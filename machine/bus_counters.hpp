#pragma once
// What the adapter counts: every port access (attributed to the register that
// the index port selects), bank-register writes, window reads and writes, and
// the checker's faults: latch-dependent writes without a read of their byte,
// and writes in a write mode that the adapter does not emulate (2 and 3).

#include <stdint.h>

namespace vegadrv::machine {

struct BusCounters {
    uint64_t portAccesses = 0;
    uint64_t sequencerAccesses[256] = {};  // index and data port, per register
    uint64_t graphicsAccesses[256] = {};
    uint64_t bankWrites = 0;
    uint64_t windowReads = 0;
    uint64_t windowWrites = 0;
    uint64_t checkerFaults = 0;
};

enum class BusOpKind : uint8_t { PortWrite, PortRead, WindowRead, WindowWrite };

// One operation of the optional bus trace. For port operations `address` is
// the port; for window operations it is the window offset and `bank` the bank
// that the access reached.
struct BusOp {
    BusOpKind kind;
    uint8_t value;
    uint8_t bank;
    uint16_t address;
};

// Where the adapter sends its bus trace, when one is attached.
struct BusTraceSink {
    virtual void record(const BusOp& op) = 0;

protected:
    ~BusTraceSink() = default;
};

}  // namespace vegadrv::machine
