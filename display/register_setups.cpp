/*
 * Programs the map mask, write mode and function select that decide how writes to video memory
 * act. Each routine sets just the registers it names, so the others carry over from the setup
 * before.
 */
#include "display/register_setups.hpp"

#include "display/adapter_registers.hpp"

namespace vegadrv {

void SetupDrawColor(Driver& d) {
    d.io.writeSequencer(reg::kMapMask, d.state.planeMask);
    d.io.writeGraphics(reg::kFunctionSelect, d.state.rasterOp);
}

void SetupXorFunction(Driver& d) { d.io.writeGraphics(reg::kFunctionSelect, reg::kFunctionXor); }

// The map mask is not touched: after SetupLatchCopy all planes stay enabled.
void RestoreDefaultModes(Driver& d) {
    d.io.writeGraphics(reg::kGraphicsMode, reg::kWriteMode0);
    d.io.writeGraphics(reg::kFunctionSelect, reg::kFunctionOr);
}

void SetupLatchCopy(Driver& d) {
    d.io.writeGraphics(reg::kGraphicsMode, reg::kWriteMode1);
    d.io.writeSequencer(reg::kMapMask, reg::kAllPlanes);
}

void EnableAllPlanes(Driver& d) { d.io.writeSequencer(reg::kMapMask, reg::kAllPlanes); }

void SetupErase(Driver& d) {
    d.io.writeGraphics(reg::kGraphicsMode, reg::kWriteMode0);
    d.io.writeGraphics(reg::kFunctionSelect, reg::kFunctionAnd);
    d.io.writeSequencer(reg::kMapMask, reg::kAllPlanes);
}

}  // namespace vegadrv
