#pragma once
// One screen region kept in off-screen video memory: SaveRegion copies a
// rectangle of the screen, all four planes, into the RegionStore through the
// latches, and RestoreRegion copies it back to the same place once. Both take
// screen coordinates and leave the drawing colour and mode alone.

#include <stdint.h>

#include "foundation/driver.hpp"

namespace vegadrv {

// Saves the whole bytes from the one holding `left` to the one holding
// `right`, rows `top` to `bottom` inclusive. A region that is out of order,
// not wholly on the screen or larger than the store is not saved, and the
// region saved before stays.
void SaveRegion(Driver& d, int16_t left, int16_t top, int16_t right, int16_t bottom);

// Puts the saved region back where it came from; nothing when none waits.
void RestoreRegion(Driver& d);

}  // namespace vegadrv
