/*
 * Keeps the whole block chain in the header bytes in memory, with no second copy, so each
 * operation walks from the first header and sees what was last written there. The services test
 * the chain and return an error code; the helpers throw instead. That test must precede any merge
 * or search, because those walks follow the stored sizes unchecked. Splitting and merging then
 * rewrite headers in place.
 */
#include "machine/dos_memory.hpp"

#include <cstdio>

#include "platform/service_registers.hpp"

namespace vegadrv::machine {

namespace {
constexpr uint8_t kMiddle = 'M';
constexpr uint8_t kLast = 'Z';
// Widened before the shift, so a high segment keeps its top bits: 9FFF:0000 gives 9FFF0h.
uint32_t linearOf(uint16_t segment, uint16_t offset) { return (uint32_t{segment} << 4) + offset; }
}  // namespace

DosMemory::DosMemory(Memory& memory, uint16_t firstHeader, uint16_t paragraphs)
    : memory_(memory), first_(firstHeader), end_(uint32_t{firstHeader} + paragraphs) {
    if (paragraphs < 1) throw std::invalid_argument("DOS arena needs at least one paragraph");
    // One paragraph goes to the header itself, so an arena of 1 paragraph starts as a free block
    // of size 0.
    writeHeader(first_, kLast, 0, static_cast<uint16_t>(paragraphs - 1));
}

DosMemory::Header DosMemory::header(uint16_t at) const {
    const uint32_t a = linearOf(at, 0);
    return Header{at, memory_.read(a),
                  static_cast<uint16_t>(memory_.read(a + 1) | memory_.read(a + 2) << 8),
                  static_cast<uint16_t>(memory_.read(a + 3) | memory_.read(a + 4) << 8)};
}

std::string DosMemory::damage() const {
    // Each block lies above the one before it, so a walk that stays inside the
    // arena ends; a size that would wrap the segment or loop back runs past
    // the end instead.
    for (uint32_t at = first_;;) {
        const Header h = header(static_cast<uint16_t>(at));
        // Kept in 32 bits: a size of FFFFh at 1000h gives 11000h, which fails the bound below
        // instead of wrapping to a lower segment.
        const uint32_t next = at + 1 + h.size;
        char what[96];
        if (h.type != kMiddle && h.type != kLast) {
            std::snprintf(what, sizeof what, "header at %04X has type %02Xh, neither 'M' nor 'Z'", h.at, h.type);
            return what;
        }
        // A last block may end exactly at the arena's end, but an 'M' block may not, as its
        // successor's header would lie outside.
        if (next > end_ || (h.type == kMiddle && next == end_)) {
            std::snprintf(what, sizeof what, "block at %04X (%04Xh paragraphs) runs past the arena's end at %04X",
                          h.at + 1, h.size, static_cast<unsigned>(end_));
            return what;
        }
        if (h.type == kLast) return {};
        at = next;
    }
}

void DosMemory::requireSound() const {
    const std::string what = damage();
    if (!what.empty()) throw DosArenaDamaged("DOS memory control blocks destroyed: " + what);
}

void DosMemory::writeHeader(uint16_t at, uint8_t type, uint16_t ownerSegment, uint16_t size) {
    const uint32_t a = linearOf(at, 0);
    memory_.write(a, type);
    memory_.write(a + 1, static_cast<uint8_t>(ownerSegment));
    memory_.write(a + 2, static_cast<uint8_t>(ownerSegment >> 8));
    memory_.write(a + 3, static_cast<uint8_t>(size));
    memory_.write(a + 4, static_cast<uint8_t>(size >> 8));
    for (uint16_t i = 5; i < 16; ++i) memory_.write(a + i, 0);
}

// Needs a sound chain. After a merge the walk stays on the same header, so a run of free blocks
// collapses into one. The absorbed header's paragraph joins the block: sizes 10 and 5 become 16,
// and the type comes from the second block, so 'Z' is carried down.
void DosMemory::mergeFree() {
    Header h = header(first_);
    while (h.type == kMiddle) {
        const Header next = header(static_cast<uint16_t>(h.at + 1 + h.size));
        if (h.owner == 0 && next.owner == 0) {
            h.size = static_cast<uint16_t>(h.size + 1 + next.size);
            h.type = next.type;
            writeHeader(h.at, h.type, 0, h.size);
        } else {
            h = next;
        }
    }
}

// Needs n < h.size, or the rest would wrap. Size 10 split at 4 leaves 5, one paragraph going to
// the new header; size 5 split at 4 leaves a block of 0. The upper part inherits the type, so a
// last block stays last.
void DosMemory::split(const Header& h, uint16_t n, uint16_t restOwner) {
    const uint16_t rest = static_cast<uint16_t>(h.size - n - 1);
    writeHeader(static_cast<uint16_t>(h.at + 1 + n), h.type, restOwner, rest);
    writeHeader(h.at, kMiddle, h.owner, n);
}

std::vector<DosBlock> DosMemory::blocks() {
    requireSound();
    std::vector<DosBlock> out;
    for (Header h = header(first_);; h = header(static_cast<uint16_t>(h.at + 1 + h.size))) {
        out.push_back(DosBlock{static_cast<uint16_t>(h.at + 1), h.size, h.owner});
        if (h.type != kMiddle) break;
    }
    return out;
}

// Compares with the chain's real blocks, so a segment inside a block fails even if the bytes below
// it resemble a header.
bool DosMemory::findHeader(uint16_t at) {
    for (const DosBlock& b : blocks())
        if (b.segment == static_cast<uint16_t>(at + 1)) return true;
    return false;
}

bool DosMemory::isBlock(uint16_t segment) { return findHeader(static_cast<uint16_t>(segment - 1)); }

// Merges as it measures, so it can change the chain; 0 when nothing is free.
uint16_t DosMemory::largestFree() {
    requireSound();
    mergeFree();
    uint16_t largest = 0;
    for (const DosBlock& b : blocks())
        if (b.owner == 0 && b.paragraphs > largest) largest = b.paragraphs;
    return largest;
}

DosMemory::Result DosMemory::allocate(uint16_t paragraphs) {
    if (!damage().empty()) return Result{false, services::kDosErrorArenaDestroyed, 0};
    mergeFree();
    for (Header h = header(first_);; h = header(static_cast<uint16_t>(h.at + 1 + h.size))) {
        if (h.owner == 0 && h.size >= paragraphs) {
            // An injected failure takes the first request that would succeed,
            // so a request that fails anyway (a size probe) leaves it armed.
            if (injectedError_ != 0) {
                const uint16_t code = injectedError_;
                injectedError_ = 0;
                return Result{false, code, largestFree()};
            }
            if (h.size > paragraphs) split(h, paragraphs, 0);
            // Read again because a split turns a 'Z' header into 'M'; writing the old type back
            // would cut the rest off the chain.
            const Header taken = header(h.at);
            writeHeader(h.at, taken.type, owner, paragraphs);
            return Result{true, static_cast<uint16_t>(h.at + 1), 0};
        }
        if (h.type != kMiddle) break;
    }
    return Result{false, services::kDosErrorNoMemory, largestFree()};
}

DosMemory::Result DosMemory::release(uint16_t segment) {
    if (!damage().empty()) return Result{false, services::kDosErrorArenaDestroyed, 0};
    const uint16_t at = static_cast<uint16_t>(segment - 1);
    if (!findHeader(at)) return Result{false, services::kDosErrorBadBlock, 0};
    const Header h = header(at);
    // Only the owner changes. Free neighbours stay separate blocks until the next operation that
    // merges.
    writeHeader(at, h.type, 0, h.size);
    return Result{true, 0, 0};
}

DosMemory::Result DosMemory::resize(uint16_t segment, uint16_t paragraphs) {
    if (!damage().empty()) return Result{false, services::kDosErrorArenaDestroyed, 0};
    const uint16_t at = static_cast<uint16_t>(segment - 1);
    // Merge first: a free block that has been merged into the one before it
    // is no longer a block.
    mergeFree();
    if (!findHeader(at)) return Result{false, services::kDosErrorBadBlock, 0};
    Header h = header(at);
    if (paragraphs > h.size) {
        uint32_t available = h.size;
        if (h.type == kMiddle) {
            const Header next = header(static_cast<uint16_t>(at + 1 + h.size));
            // The neighbour's header is gained too. One neighbour is enough to look at, since the
            // merge above left no two free blocks side by side.
            if (next.owner == 0) available += 1u + next.size;
            if (paragraphs > available) return Result{false, services::kDosErrorNoMemory, static_cast<uint16_t>(available)};
            if (next.owner == 0) {
                // Takes the whole neighbour first, and the split below gives back the excess: 10
                // grown to 12 beside a free 5 becomes 16, then 12 with 3 free.
                h.size = static_cast<uint16_t>(available);
                h.type = next.type;
                writeHeader(at, h.type, h.owner, h.size);
            }
        } else {
            return Result{false, services::kDosErrorNoMemory, h.size};
        }
    }
    if (h.size > paragraphs) {
        split(h, paragraphs, 0);
        // After a shrink the freed rest may border a free block.
        mergeFree();
    }
    return Result{true, 0, 0};
}

bool DosMemory::makeLargestFree(uint16_t n) {
    if (largestFree() < n) return false;
    for (Header h = header(first_);; h = header(static_cast<uint16_t>(h.at + 1 + h.size))) {
        if (h.owner == 0 && h.size > n) {
            // The rest gets an owner so that later merges can't rejoin it: a free 100 with n = 40
            // becomes 40 free and 59 reserved.
            split(h, n, kReservedOwner);
            h = header(h.at);
        }
        if (h.type != kMiddle) break;
    }
    return true;
}

void DosMemory::releaseReserved() {
    requireSound();
    for (Header h = header(first_);; h = header(static_cast<uint16_t>(h.at + 1 + h.size))) {
        if (h.owner == kReservedOwner) writeHeader(h.at, h.type, 0, h.size);
        if (h.type != kMiddle) break;
    }
    // Merging waits until the walk has freed them all, which rejoins each reserved rest with the
    // free block below it.
    mergeFree();
}

}  // namespace vegadrv::machine
