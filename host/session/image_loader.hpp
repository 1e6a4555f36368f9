#pragma once
// Loads an MZ image the way a host does: into a DOS block of its own, with
// every relocated segment word fixed up for the load segment. A bad file,
// or one larger than the DOS memory free, is refused with HostError before
// anything is allocated or written; nothing is written outside the block.

#include <stdint.h>

#include <vector>

#include "machine/machine.hpp"

namespace vegadrv::host {

struct LoadedImage {
    uint16_t codeSegment;      // the start of the block: the image's first byte
    uint16_t blockParagraphs;  // as allocated
};

// The block holds the load module, the image's minimum extra paragraphs and
// up to `spareParagraphs` more, as a host that sizes the block generously
// would.
LoadedImage LoadImage(machine::Machine& m, const std::vector<uint8_t>& mz, uint16_t spareParagraphs);

}  // namespace vegadrv::host
