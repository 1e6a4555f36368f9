#pragma once
// The few ways the driver programs the adapter for writing. Register writes
// happen in the order listed in each routine.

#include "foundation/driver.hpp"

namespace vegadrv {

void SetupDrawColor(Driver& d);       // map mask := planeMask; function := rasterOp
void SetupXorFunction(Driver& d);     // function := XOR
void RestoreDefaultModes(Driver& d);  // write mode 0; function := OR
void SetupLatchCopy(Driver& d);       // write mode 1; map mask := all planes
void EnableAllPlanes(Driver& d);      // map mask := all planes
void SetupErase(Driver& d);           // write mode 0; function := AND; all planes

}  // namespace vegadrv
