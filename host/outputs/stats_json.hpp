#pragma once
// The adapter's bus counters as one JSON object. Per-register counts list
// only the registers that were touched, keyed by their index in hexadecimal.

#include <ostream>

#include "host/session/driver_target.hpp"
#include "machine/bus_counters.hpp"

namespace vegadrv::host {

// With `instructions` (a run on the x86 CPU) the object also has the
// instructions executed in total and per call of each entry.
void WriteStatsJson(std::ostream& out, const machine::BusCounters& counters,
                    const InstructionCounts* instructions = nullptr);

}  // namespace vegadrv::host
