#pragma once
// A far call into the driver's image in the native build. The host has pushed
// the parameters; this pushes the return address, follows the code at the
// target (the header's near jump, then an entry's stub), runs the native
// entry on the parameters in emulated memory and executes the stub's far
// return, which removes the parameters. `entries` is the table of routines
// that the entry stubs stand for: the driver's own, or one a test supplies.

#include <stdint.h>

#include "foundation/driver.hpp"
#include "foundation/entry_binding.hpp"
#include "machine/machine.hpp"

namespace vegadrv::host {

struct FarCallOutcome {
    enum class Status { Done, NotBuilt, NoEntry } status;
    const char* entryName;  // Done and NotBuilt
    uint32_t result;        // DX:AX
};

FarCallOutcome FarCall(machine::Machine& m, Driver& d, uint16_t segment, uint16_t offset, const EntrySpec* entries);

}  // namespace vegadrv::host
