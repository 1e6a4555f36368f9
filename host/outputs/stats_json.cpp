/*
 * Writes the bus counters as one JSON object: totals as plain numbers and the two register files
 * as nested objects made by PerRegister. When instruction counts are passed, the same object gains
 * their totals and one nested object per entry. Keys come out in the order of the statements, and
 * each key must be followed by exactly one value or object.
 */
#include "host/outputs/stats_json.hpp"

#include <cstdio>

#include "host/outputs/json_writer.hpp"

namespace vegadrv::host {

namespace {

// Taking the array by reference keeps its length in the type, so only a table of exactly 256
// counters compiles. With counts at 2 and 15 alone the result has the keys "02" and "0F"; with no
// counts it is an empty object.
void PerRegister(JsonWriter& j, const uint64_t (&counts)[256]) {
    j.beginObject();
    for (int index = 0; index < 256; ++index) {
        if (counts[index] == 0) continue;
        // Two hexadecimal digits and the NUL need three bytes; index stays below 256, so the name
        // is never cut.
        char name[4];
        std::snprintf(name, sizeof name, "%02X", index);
        j.key(name);
        j.value(counts[index]);
    }
    j.endObject();
}

}  // namespace

void WriteStatsJson(std::ostream& out, const machine::BusCounters& c, const InstructionCounts* instructions) {
    JsonWriter j(out);
    j.beginObject();
    j.key("portAccesses"); j.value(c.portAccesses);
    j.key("sequencerAccesses"); PerRegister(j, c.sequencerAccesses);
    j.key("graphicsAccesses"); PerRegister(j, c.graphicsAccesses);
    j.key("bankWrites"); j.value(c.bankWrites);
    j.key("windowReads"); j.value(c.windowReads);
    j.key("windowWrites"); j.value(c.windowWrites);
    j.key("checkerFaults"); j.value(c.checkerFaults);
    if (instructions != nullptr) {
        j.key("instructions"); j.value(instructions->total);
        j.key("calls"); j.value(instructions->calls);
        j.key("instructionsPerCall");
        j.beginObject();
        for (const auto& [entry, e] : instructions->byEntry) {
            j.key(entry.c_str());
            j.beginObject();
            j.key("calls"); j.value(e.calls);
            j.key("instructions"); j.value(e.instructions);
            // The average divides by the entry's own call count, so an entry in byEntry must have
            // been called at least once.
            j.key("perCall"); j.value(e.instructions / e.calls);
            j.endObject();
        }
        j.endObject();
    }
    j.endObject();
}

}  // namespace vegadrv::host
