/*
 * Reads the MZ header fields, then checks them in an order where each test makes the next step's
 * arithmetic and reads valid. The relocation entries are read last, once the table is known to lie
 * inside the header.
 */
#include "host/session/mz_image.hpp"

#include <string>

#include "host/session/host_error.hpp"

namespace vegadrv::host {

namespace {
// Low byte first, with no bounds check: the caller must already know that at + 1 lies inside the
// file.
uint16_t Word(const std::vector<uint8_t>& v, size_t at) { return static_cast<uint16_t>(v[at] | v[at + 1] << 8); }
[[noreturn]] void Refuse(const std::string& why) { throw HostError("driver image: " + why); }
}  // namespace

MzImage ParseMz(const std::vector<uint8_t>& file) {
    if (file.size() < 2 || file[0] != 'M' || file[1] != 'Z') Refuse("not an MZ executable (no \"MZ\" signature)");
    if (file.size() < MzImage::kFixedHeaderBytes) Refuse("truncated MZ header");
    MzImage mz;
    mz.lastPageBytes = Word(file, 2);
    mz.pages = Word(file, 4);
    const uint16_t relocationCount = Word(file, 6);
    mz.headerParagraphs = Word(file, 8);
    mz.minExtraParagraphs = Word(file, 10);
    mz.maxExtraParagraphs = Word(file, 12);
    mz.ss = Word(file, 14);
    mz.sp = Word(file, 16);
    mz.ip = Word(file, 20);
    mz.cs = Word(file, 22);
    mz.relocationTableOffset = Word(file, 24);

    // A last-page value of 0 means a full page; with zero pages and a nonzero value, fileBytes()
    // would wrap.
    if (mz.pages == 0 || mz.lastPageBytes >= 512) Refuse("bad page count in the MZ header");
    if (mz.fileBytes() > file.size())
        Refuse("truncated: the header gives " + std::to_string(mz.fileBytes()) + " bytes, the file has " +
               std::to_string(file.size()));
    // The upper limit keeps moduleBytes(), an unsigned difference, from wrapping.
    if (mz.headerBytes() < MzImage::kFixedHeaderBytes || mz.headerBytes() > mz.fileBytes())
        Refuse("the header's size does not fit the file");
    const size_t tableEnd = size_t{mz.relocationTableOffset} + 4u * relocationCount;
    if (relocationCount != 0 && (mz.relocationTableOffset < MzImage::kFixedHeaderBytes || tableEnd > mz.headerBytes()))
        Refuse("the relocation table lies outside the header");

    for (size_t r = 0; r < relocationCount; ++r) {
        const size_t at = mz.relocationTableOffset + 4 * r;
        const MzRelocation reloc{Word(file, at), Word(file, at + 2)};
        // Both bytes of the word must fit: segment 1, offset 4 gives 20, so the module needs at
        // least 22 bytes.
        if (reloc.moduleOffset() + 2 > mz.moduleBytes())
            Refuse("relocation " + std::to_string(r) + " points outside the load module");
        mz.relocations.push_back(reloc);
    }
    return mz;
}

}  // namespace vegadrv::host
