/*
 * Takes the driver's two DOS blocks and gives them back. AllocateBuffers gets the scale table
 * first and then the WorkBuffer, both through AllocateAtTop, and FreeBuffers releases both. A
 * segment of 0 in the driver state means that the block is not held, which lets these calls be
 * repeated without allocating or releasing a block twice.
 */
#include "driver/dos_blocks.hpp"

#include "view/drawing_modes.hpp"

namespace vegadrv {

namespace {
constexpr uint16_t kMoreThanDosHas = 0xFF00;
}  // namespace

uint16_t AllocateAtTop(Driver& d, uint16_t paragraphs, FarPtr status, uint8_t failure) {
    // The refusal tells the size of the largest free block.
    const platform::DosAllocation probe = d.io.dosAllocate(kMoreThanDosHas);
    uint16_t largest = probe.largest;
    if (probe.ok) {
        d.io.dosRelease(probe.segment);
        largest = kMoreThanDosHas;
    }
    // A filler takes the bottom of that block, leaving n + 1 paragraphs (a
    // header and the block) at its top; it fails when fewer than n + 2 are free.
    const uint16_t fillerSize = static_cast<uint16_t>(largest - paragraphs - 2);
    // With 1000h paragraphs free and 400h wanted, the filler asks for BFEh. With only 300h free
    // the subtraction wraps to FEFEh, a size DOS refuses.
    const platform::DosAllocation filler = d.io.dosAllocate(fillerSize);
    // Starts as the filler's result, so that a refused filler supplies the error code below.
    platform::DosAllocation block = filler;
    if (filler.ok) {
        block = d.io.dosAllocate(paragraphs);
        // Released before the outcome is tested, so the filler goes back on success and refusal
        // alike.
        d.io.dosRelease(filler.segment);
        if (block.ok) return block.segment;
    }
    d.io.writeByte(status, failure == kDosError ? static_cast<uint8_t>(block.error) : failure);
    return 0;
}

uint16_t ScaleTableParagraphs(uint16_t zoomLimit, uint16_t span) {
    if (zoomLimit == 1) return 0;
    // Worked in 32 bits because the product can pass FFFFh. Zoom 16 over 1024 positions gives
    // 4000h entries: 800h paragraphs of eight words, and 801h with the spare.
    uint32_t entries = uint32_t{zoomLimit} * span;
    if (entries == 0 || entries >= kMaxScaleEntries) entries = kMaxScaleEntries;
    return static_cast<uint16_t>(entries / 8 + 1);
}

bool AllocateWorkBuffer(Driver& d, FarPtr workSegment, FarPtr status) {
    if (d.state.workBufferPtr.segment == 0) {
        const uint16_t segment = AllocateAtTop(d, kWorkBufferParagraphs, status, kDosError);
        if (segment == 0) return false;
        d.state.workBufferPtr.segment = segment;
        // The scratch pointer uses the same block, so both segments are set and cleared together.
        d.state.scratchPtr.segment = segment;
    }
    d.io.writeWord(workSegment, d.state.workBufferPtr.segment);
    d.io.writeByte(status, kStatusOk);
    return true;
}

void FreeWorkBuffer(Driver& d) {
    if (d.state.workBufferPtr.segment == 0) return;
    d.io.dosRelease(d.state.workBufferPtr.segment);
    d.state.workBufferPtr.segment = 0;
    d.state.scratchPtr.segment = 0;
}

uint16_t AllocateBuffers(Driver& d, FarPtr workSegment, uint16_t zoomLimit, FarPtr status) {
    // A table already held is kept, whatever zoom limit comes in.
    if (d.state.scaleTableSegment == 0) {
        d.state.scaleTableEntries = 0;
        d.state.scaleTableZoom = kNoScaleTable;
        const uint16_t paragraphs = ScaleTableParagraphs(zoomLimit, d.state.scaleTableSpan);
        if (paragraphs != 0) {
            const uint16_t segment = AllocateAtTop(d, paragraphs, status, kStatusNoScaleTable);
            // Leaves before the WorkBuffer is requested and normal mode is set.
            if (segment == 0) return 0;
            d.state.scaleTableSegment = segment;
            d.state.scaleTableEntries = static_cast<uint16_t>((paragraphs - 1) * 8);
            // Entry i := i over the whole block, spare paragraph included. The
            // block can pass 64 KB, so the fill steps the segment per paragraph.
            uint16_t value = 0;
            for (uint16_t p = 0; p < paragraphs; ++p)
                for (uint16_t e = 0; e < 8; ++e)
                    d.io.writeWord(FarPtr{static_cast<uint16_t>(2 * e), static_cast<uint16_t>(segment + p)}, value++);
        }
    }
    AllocateWorkBuffer(d, workSegment, status);
    SetNormalMode(d);
    return 0;
}

void FreeBuffers(Driver& d) {
    if (d.state.scaleTableSegment != 0) {
        d.io.dosRelease(d.state.scaleTableSegment);
        d.state.scaleTableSegment = 0;
    }
    d.state.scaleTableEntries = 0;
    d.state.scaleTableZoom = kNoScaleTable;
    FreeWorkBuffer(d);
}

FarPtr GetWorkBuffer(Driver& d) { return d.state.workBufferPtr; }

}  // namespace vegadrv
