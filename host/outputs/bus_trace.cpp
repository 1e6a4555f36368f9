/*
 * Formats one bus operation as one line of text, which BusTraceWriter::record sends to its stream
 * as the operation arrives.
 */
#include "host/outputs/bus_trace.hpp"

#include <cstdio>

namespace vegadrv::host {

void WriteBusOp(std::ostream& out, const machine::BusOp& op) {
    // The longest form in the header's examples, "window-write 1:8000 FF" with its newline, takes
    // 23 characters and a terminator.
    char line[40];
    switch (op.kind) {
        case machine::BusOpKind::PortWrite:
            std::snprintf(line, sizeof line, "port-write %04X %02X\n", op.address, op.value);
            break;
        case machine::BusOpKind::PortRead:
            std::snprintf(line, sizeof line, "port-read %04X %02X\n", op.address, op.value);
            break;
        case machine::BusOpKind::WindowRead:
            std::snprintf(line, sizeof line, "window-read %u:%04X %02X\n", op.bank, op.address, op.value);
            break;
        case machine::BusOpKind::WindowWrite:
            std::snprintf(line, sizeof line, "window-write %u:%04X %02X\n", op.bank, op.address, op.value);
            break;
    }
    out << line;
}

}  // namespace vegadrv::host
