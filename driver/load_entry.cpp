/*
 * Answers the host's first call by filling its parameter block and returning the driver's resident
 * size. The signature is read first and decides which of the steps run.
 */
#include "driver/load_entry.hpp"

#include "foundation/image_layout.hpp"

namespace vegadrv {

uint16_t LoadEntry(Driver& d, FarPtr block) {
    const uint16_t signature = d.io.readWord(block + load_block::kHostSignature);
    if (signature == kSignatureResident || signature == kSignatureLoader)
        d.io.writeWord(block + load_block::kColors, d.state.colorCount);

    const uint16_t code = d.io.codeSegment();
    // An unknown signature also gets the shrink and the banner, but no colour count.
    if (signature != kSignatureResident) {
        d.io.dosResize(code, image::kResidentParagraphs);  // outcome not examined
        d.io.dosPrint(FarPtr{image::kBannerOffset, code});
    }
    d.io.writeWord(block + load_block::kDriverCode, kDriverCode);
    d.io.writeWord(block + load_block::kEntryTablePtr, image::kEntryTableOffset);
    d.io.writeWord(block + (load_block::kEntryTablePtr + 2), code);
    return image::kResidentParagraphs;
}

}  // namespace vegadrv
