/*
 * Loads an MZ executable into the emulated machine as DOS would: it checks the header, allocates a
 * DOS block, copies the module without its header and then relocates it to the block's segment.
 */
#include "host/image_loader.hpp"

#include "host/host_error.hpp"

namespace vegadrv::host {

namespace {
uint16_t word(const std::vector<uint8_t>& v, size_t at) {
    if (at + 1 >= v.size()) throw HostError("driver image: truncated MZ header");
    return static_cast<uint16_t>(v[at] | v[at + 1] << 8);
}
}  // namespace

LoadedImage LoadImage(machine::Machine& m, const std::vector<uint8_t>& mz, uint16_t spareParagraphs) {
    if (mz.size() < 0x1C || mz[0] != 'M' || mz[1] != 'Z') throw HostError("driver image: not an MZ file");
    const size_t lastPage = word(mz, 2), pages = word(mz, 4);
    // A last-page count of 0 means that page is full. With 3 pages and 100 bytes in the last, the
    // file is 2 * 512 + 100 = 1124 bytes.
    const size_t fileBytes = lastPage == 0 ? pages * 512 : (pages - 1) * 512 + lastPage;
    const size_t headerBytes = size_t{word(mz, 8)} * 16;
    if (fileBytes > mz.size() || headerBytes > fileBytes) throw HostError("driver image: sizes do not fit the file");
    const size_t moduleBytes = fileBytes - headerBytes;
    const size_t paragraphs = (moduleBytes + 15) / 16 + word(mz, 10) + spareParagraphs;
    // DOS counts paragraphs in 16 bits; without this limit the casts below would cut the size.
    if (paragraphs > 0xFFFF) throw HostError("driver image: too large");

    const machine::DosMemory::Result block = m.dos.allocate(static_cast<uint16_t>(paragraphs));
    if (!block.ok) throw HostError("driver image: no DOS memory for the image");
    const uint16_t segment = block.value;
    for (size_t i = 0; i < moduleBytes; ++i)
        m.memory.write((uint32_t{segment} << 4) + static_cast<uint32_t>(i), mz[headerBytes + i]);

    const size_t relocations = word(mz, 6), table = word(mz, 0x18);
    for (size_t r = 0; r < relocations; ++r) {
        const uint16_t offset = word(mz, table + 4 * r), seg = word(mz, table + 4 * r + 2);
        const FarPtr at{offset, static_cast<uint16_t>(segment + seg)};
        // Needs the module already in memory, since it patches the copy: loaded at segment 1000h,
        // a stored 0005h becomes 1005h.
        m.writeWord(at, static_cast<uint16_t>(m.readWord(at) + segment));
    }
    return LoadedImage{segment, static_cast<uint16_t>(paragraphs)};
}

}  // namespace vegadrv::host
