/*
 * Gives slot 18 a routine that changes nothing when called.
 */
#include "driver/reserved.hpp"

namespace vegadrv {

void Reserved18(Driver&, uint16_t, uint16_t, uint16_t) {}

}  // namespace vegadrv
