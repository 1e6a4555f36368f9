#include "host/session/image_loader.hpp"

#include <algorithm>
#include <string>

#include "host/session/host_error.hpp"
#include "host/session/mz_image.hpp"

namespace vegadrv::host {

LoadedImage LoadImage(machine::Machine& m, const std::vector<uint8_t>& file, uint16_t spareParagraphs) {
    const MzImage mz = ParseMz(file);

    // The block holds the load module and the minimum the header asks for;
    // the spare paragraphs are taken only while DOS has them.
    const size_t needed = mz.moduleParagraphs() + mz.minExtraParagraphs;
    const size_t largest = m.dos.largestFree();
    if (needed > largest)
        throw HostError("driver image: needs " + std::to_string(needed) + " paragraphs, DOS has " +
                        std::to_string(largest) + " free");
    const uint16_t paragraphs = static_cast<uint16_t>(std::min(needed + spareParagraphs, largest));
    const machine::DosMemory::Result block = m.dos.allocate(paragraphs);
    if (!block.ok) throw HostError("driver image: no DOS memory for the image");
    const uint16_t segment = block.value;

    // ParseMz keeps the module and every relocated word inside the module,
    // and the module inside the block.
    const uint32_t base = uint32_t{segment} << 4;
    for (size_t i = 0; i < mz.moduleBytes(); ++i)
        m.memory.write(base + static_cast<uint32_t>(i), file[mz.headerBytes() + i]);
    for (const MzRelocation& r : mz.relocations) {
        const uint32_t at = base + r.moduleOffset();
        const uint16_t w = static_cast<uint16_t>(m.memory.read(at) | m.memory.read(at + 1) << 8);
        const uint16_t fixed = static_cast<uint16_t>(w + segment);
        m.memory.write(at, static_cast<uint8_t>(fixed));
        m.memory.write(at + 1, static_cast<uint8_t>(fixed >> 8));
    }
    return LoadedImage{segment, paragraphs};
}

}  // namespace vegadrv::host
