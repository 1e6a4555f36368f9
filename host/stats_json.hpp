#pragma once
// The adapter's bus counters as one JSON object. Per-register counts list
// only the registers that were touched, keyed by their index in hexadecimal.

#include <ostream>

#include "machine/bus_counters.hpp"

namespace vegadrv::host {

void WriteStatsJson(std::ostream& out, const machine::BusCounters& counters);

}  // namespace vegadrv::host
