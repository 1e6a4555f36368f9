#pragma once
// The bus trace as text: one operation a line.
//   port-write 03C4 06        port, value
//   port-read 03C5 EA
//   window-read 0:1F80 0F     bank:offset, value (the read map's plane)
//   window-write 1:8000 FF

#include <ostream>

#include "machine/bus_counters.hpp"

namespace vegadrv::host {

void WriteBusOp(std::ostream& out, const machine::BusOp& op);

// A trace sink that writes each operation as it happens.
class BusTraceWriter final : public machine::BusTraceSink {
public:
    explicit BusTraceWriter(std::ostream& out) : out_(out) {}
    void record(const machine::BusOp& op) override { WriteBusOp(out_, op); }

private:
    std::ostream& out_;
};

}  // namespace vegadrv::host
