#pragma once
// The driver's persistent state as one JSON object: every field under its own
// name, signed fields signed, far pointers as "SSSS:OOOO".

#include <stddef.h>

#include <ostream>
#include <vector>

#include "foundation/driver_state.hpp"
#include "host/outputs/json_writer.hpp"

namespace vegadrv::host {

struct StateField {
    const char* name;
    size_t offset;  // in DriverState
    size_t size;
    size_t align;
    void (*write)(JsonWriter&, const DriverState&);
};

// Every persistent field of DriverState, in declaration order. The working
// values of single calls are not listed: they carry nothing between calls.
const std::vector<StateField>& PersistentStateFields();

void WriteStateJson(std::ostream& out, const DriverState& state);

}  // namespace vegadrv::host
