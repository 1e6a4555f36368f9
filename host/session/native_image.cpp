/*
 * Builds the load module first, code then data in one zero-filled buffer, and then copies it
 * behind an MZ header. The image layout's offsets place the header fields, the entry table and the
 * description; the stub constants place the code the table points to.
 */
#include "host/session/native_image.hpp"

#include "entries/entry_table.hpp"
#include "foundation/image_layout.hpp"
#include "text/banner_texts.hpp"

namespace vegadrv::host {

namespace {

// The 28 fixed bytes and one 4-byte relocation fill these 32 exactly, so a second relocation needs
// a larger header.
constexpr uint16_t kHeaderBytes = 0x20;  // MZ header with one relocation, one paragraph pair
constexpr uint8_t kNearJump = 0xE9;
constexpr uint8_t kFarReturn = 0xCB;
constexpr uint8_t kFarReturnPop = 0xCA;

void put16(std::vector<uint8_t>& v, size_t at, uint16_t w) {
    v[at] = static_cast<uint8_t>(w);
    v[at + 1] = static_cast<uint8_t>(w >> 8);
}

// The popping form takes a 16-bit count, so removing 8 bytes gives CA 08 00; at three bytes it
// still fits kStubBytes.
void putStub(std::vector<uint8_t>& code, uint16_t at, uint8_t bytesRemoved) {
    if (bytesRemoved == 0) {
        code[at] = kFarReturn;
    } else {
        code[at] = kFarReturnPop;
        put16(code, at + 1u, bytesRemoved);
    }
}

}  // namespace

std::vector<uint8_t> NativeDriverImage() {
    const size_t loadBytes = image::kCodeBytes + image::kDataBytes;
    std::vector<uint8_t> module(loadBytes, 0);

    // Code segment header: jump, far pointer to the description, banner.
    module[image::kJumpOffset] = kNearJump;
    // A near jump counts from the end of its own three bytes, so reaching 0x0100 stores 0x00FD.
    put16(module, 1, static_cast<uint16_t>(kLoadEntryStub - 3));
    put16(module, image::kDescriptionPointerOffset, image::kAdapterDescriptionOffset);
    put16(module, image::kDescriptionPointerOffset + 2u, image::kDataParagraph);
    for (size_t i = 0; i + 1 < sizeof(image::kBanner); ++i)
        module[image::kBannerOffset + i] = static_cast<uint8_t>(image::kBanner[i]);

    // Entry table and stubs.
    putStub(module, kLoadEntryStub, LoadEntrySpec.bytesRemoved());
    for (int k = 0; k < image::kEntryCount; ++k) {
        // Slot 2, for example, gets 0x0104 + 2 * 4 = 0x010C.
        const uint16_t stub = static_cast<uint16_t>(kFirstEntryStub + k * kStubBytes);
        put16(module, image::kEntryTableOffset + 2u * static_cast<unsigned>(k), stub);
        putStub(module, stub, EntryTable[k].bytesRemoved());
    }

    // Data segment.
    const size_t data = size_t{image::kDataParagraph} * 16;
    for (size_t i = 0; i < sizeof(AdapterDescription); ++i)
        module[data + image::kAdapterDescriptionOffset + i] = static_cast<uint8_t>(AdapterDescription[i]);

    // MZ header: one relocation, the segment word of the description pointer.
    const size_t fileBytes = kHeaderBytes + loadBytes;
    std::vector<uint8_t> mz(fileBytes, 0);
    mz[0] = 'M';
    mz[1] = 'Z';
    // A remainder of 0 stands for a full last page. A file of 1000 bytes would give 488 and 2
    // pages, read back as 512 + 488.
    put16(mz, 2, static_cast<uint16_t>(fileBytes % 512));
    put16(mz, 4, static_cast<uint16_t>((fileBytes + 511) / 512));
    put16(mz, 6, 1);                          // relocations
    put16(mz, 8, kHeaderBytes / 16);          // header paragraphs
    put16(mz, 10, kImageMinExtraParagraphs);  // minimum extra paragraphs
    put16(mz, 12, 0xFFFF);                    // maximum extra paragraphs
    put16(mz, 0x18, 0x1C);                    // relocation table offset
    // The loader adds its load segment to this word, which holds kDataParagraph until then.
    put16(mz, 0x1C, image::kDescriptionPointerOffset + 2);
    put16(mz, 0x1E, 0x0000);
    for (size_t i = 0; i < loadBytes; ++i) mz[kHeaderBytes + i] = module[i];
    return mz;
}

}  // namespace vegadrv::host
