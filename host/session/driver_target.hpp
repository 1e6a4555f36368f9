#pragma once
// What a host session runs its calls on. The native core is the default and
// lives in HostSession itself; another target brings its own image file and
// its own way to execute a far call into it, and reads the driver's state
// from wherever that driver keeps it.

#include <stdint.h>

#include <map>
#include <string>
#include <vector>

#include "foundation/driver_state.hpp"
#include "host/session/far_call.hpp"
#include "host/session/image_loader.hpp"
#include "machine/machine.hpp"

namespace vegadrv::host {

// Instructions executed by the calls into the driver, overall and by entry.
struct InstructionCounts {
    struct PerEntry {
        uint64_t calls = 0;
        uint64_t instructions = 0;
    };
    uint64_t calls = 0;
    uint64_t total = 0;
    uint64_t last = 0;  // of the most recent call
    std::map<std::string, PerEntry> byEntry;

    void add(const std::string& entry, uint64_t instructions) {
        ++calls;
        total += instructions;
        last = instructions;
        PerEntry& e = byEntry[entry];
        ++e.calls;
        e.instructions += instructions;
    }
};

class DriverTarget {
public:
    virtual ~DriverTarget() = default;
    virtual void attach(machine::Machine& m) = 0;
    // The MZ file the session loads.
    virtual const std::vector<uint8_t>& imageFile() const = 0;
    // A far call to `target` with the parameters already pushed at m.ss:m.sp;
    // leaves m.sp where the callee's far return left it. Throws HostError when
    // the call cannot complete.
    virtual FarCallOutcome farCall(machine::Machine& m, FarPtr target) = 0;
    virtual DriverState state(machine::Machine& m, const LoadedImage& image) = 0;
    // Null when the target does not count instructions.
    virtual InstructionCounts* instructions() { return nullptr; }
};

}  // namespace vegadrv::host
