#pragma once
// DOS memory management over a conventional-memory arena: a chain of memory
// control blocks, each one paragraph before its block ('M' for a block with
// another after it, 'Z' for the last; owner word at 1, size in paragraphs at
// 3). Allocation is first fit from the bottom; free neighbours are merged
// before every search, as DOS does while it walks the chain.
//
// Every operation checks the chain first: a header that is neither 'M' nor
// 'Z', or a block that runs past the end of the arena, means the chain has
// been overwritten. The services then fail with error 7 (memory control
// blocks destroyed) and change nothing; the test helpers throw
// DosArenaDamaged, naming the header.

#include <stdint.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "machine/memory.hpp"

namespace vegadrv::machine {

struct DosBlock {
    uint16_t segment;     // of the block itself (its header is one below)
    uint16_t paragraphs;
    uint16_t owner;       // 0 = free
};

struct DosArenaDamaged : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class DosMemory {
public:
    static constexpr uint16_t kReservedOwner = 0x0007;  // blocks made by test set-ups

    DosMemory(Memory& memory, uint16_t firstHeader, uint16_t paragraphs);

    struct Result {
        bool ok;
        uint16_t value;    // segment on success, error code on failure
        uint16_t largest;  // largest free (allocate) or possible (resize) size on failure
    };
    Result allocate(uint16_t paragraphs);
    Result release(uint16_t segment);
    Result resize(uint16_t segment, uint16_t paragraphs);

    // These throw DosArenaDamaged on a damaged chain.
    uint16_t largestFree();
    std::vector<DosBlock> blocks();
    bool isBlock(uint16_t segment);

    // Test set-ups; they throw DosArenaDamaged on a damaged chain. Splits every free block larger than n so that the largest
    // free block is exactly n paragraphs; false (nothing changed) when no free
    // block reaches n.
    bool makeLargestFree(uint16_t n);
    // Frees every block that makeLargestFree reserved.
    void releaseReserved();
    // The next allocation that would otherwise succeed fails with this error
    // code instead; requests that fail anyway do not use it up.
    void failNextAllocation(uint16_t errorCode) { injectedError_ = errorCode; }

    uint16_t owner = 0x0800;  // the running program, owner of new blocks

private:
    struct Header {
        uint16_t at;  // segment of the header
        uint8_t type;
        uint16_t owner;
        uint16_t size;
    };
    Header header(uint16_t at) const;
    // What is wrong with the chain, or an empty text when it is sound.
    std::string damage() const;
    void requireSound() const;
    void writeHeader(uint16_t at, uint8_t type, uint16_t owner, uint16_t size);
    void mergeFree();
    // Splits block `h` to n paragraphs; the rest becomes a block of `restOwner`.
    void split(const Header& h, uint16_t n, uint16_t restOwner);
    bool findHeader(uint16_t at);

    Memory& memory_;
    uint16_t first_;
    uint32_t end_;  // the segment just past the arena
    uint16_t injectedError_ = 0;
};

}  // namespace vegadrv::machine
