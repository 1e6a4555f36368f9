#pragma once
// The bus trace as text: one operation a line.
//   port-write 03C4 06        port, value
//   port-read 03C5 EA
//   window-read 0:1F80 0F     bank:offset, value (the read map's plane)
//   window-write 1:8000 FF

#include <ostream>
#include <vector>

#include "machine/bus_counters.hpp"

namespace vegadrv::host {

void WriteBusOp(std::ostream& out, const machine::BusOp& op);
void WriteBusOps(std::ostream& out, const std::vector<machine::BusOp>& ops);

}  // namespace vegadrv::host
