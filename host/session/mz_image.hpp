#pragma once
// An MZ executable as a DOS loader reads it: the header's sizes, the load
// module's place in the file and the relocation table. Parsing checks that
// the header fits the file and that every relocated word lies inside the
// load module; a bad file throws HostError naming what is wrong.

#include <stddef.h>
#include <stdint.h>

#include <vector>

namespace vegadrv::host {

struct MzRelocation {
    uint16_t offset;
    uint16_t segment;  // relative to the load module's first paragraph
    // Where the relocated word starts, counted from the load module's start.
    uint32_t moduleOffset() const { return uint32_t{segment} * 16u + offset; }
};

struct MzImage {
    static constexpr size_t kFixedHeaderBytes = 0x1C;

    uint16_t lastPageBytes = 0, pages = 0, headerParagraphs = 0;
    uint16_t minExtraParagraphs = 0, maxExtraParagraphs = 0;
    uint16_t ss = 0, sp = 0, ip = 0, cs = 0;
    uint16_t relocationTableOffset = 0;
    std::vector<MzRelocation> relocations;

    size_t fileBytes() const { return lastPageBytes == 0 ? size_t{pages} * 512 : size_t{pages - 1u} * 512 + lastPageBytes; }
    size_t headerBytes() const { return size_t{headerParagraphs} * 16; }
    size_t moduleBytes() const { return fileBytes() - headerBytes(); }
    size_t moduleParagraphs() const { return (moduleBytes() + 15) / 16; }
};

MzImage ParseMz(const std::vector<uint8_t>& file);

}  // namespace vegadrv::host
