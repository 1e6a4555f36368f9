#pragma once
// A script of the random calls that the property tests make (random_calls.hpp),
// written out as a script with every byte of data in it, so that it runs
// anywhere a script runs: the calls of one seed, after opening the whole
// screen. Each call's data is all that the driver may read of it: 300 bytes
// behind a text or point list (also past an empty text or a count of 0),
// 8 KB behind an image.

#include <string>

namespace vegadrv::dos {

std::string RandomScript(unsigned seed, int calls);

}  // namespace vegadrv::dos
