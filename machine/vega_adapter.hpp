#pragma once
// The emulated Vega adapter in its 1024 x 768 16-colour planar mode.
//
// Video memory: four planes of 128 KB, reached through a 64 KB window in two
// banks: bank 0 holds rows 0-511, bank 1 rows 512-767 and, from offset 8000h,
// off-screen memory. The bank register (sequencer F6h) has the write bank in
// bits 0-1 and the read bank in bits 2-3; bits 4-7 are stored as written. The
// card has only two banks, so bank values 2 and 3 reach banks 0 and 1 again
// (the upper bank bit is not decoded).
//
// Extended sequencer registers (index 80h and above, the bank register among
// them) respond only after sequencer 06h has been given EAh; before that their
// writes are dropped and they read as 00h.
//
// Graphics controller: 03h function select (bits 3-4: replace, AND, OR, XOR;
// the rotate count is not emulated), 04h read map select, 05h graphics mode
// (write mode 0 and 1; writes in modes 2 and 3 store nothing and count as
// checker faults; read mode 0),
// 08h bit mask. Set/reset is not emulated.
//
// Every window read loads the four latches. A write-mode-0 write whose result
// depends on the latches must follow a read of that same byte in that same
// bank with no write in between; otherwise the checker counts a fault. A write
// whose function and data make the latches irrelevant (replace, AND 00h, OR
// FFh, or an empty map mask) never faults.

#include <stdint.h>

#include "machine/bus_counters.hpp"
#include "platform/platform_types.hpp"

namespace vegadrv::machine {

namespace detail {

// The map mask's planes as byte masks of a cell, for each of its 16 values.
struct PlaneBitsTable {
    uint32_t bits[16];
};

constexpr PlaneBitsTable MakePlaneBits() {
    PlaneBitsTable t{};
    for (unsigned m = 0; m < 16; ++m)
        for (unsigned p = 0; p < 4; ++p)
            if (m & (1u << p)) t.bits[m] |= 0xFFu << (8 * p);
    return t;
}

inline constexpr PlaneBitsTable kPlaneBits = MakePlaneBits();

}  // namespace detail

using platform::LineWalk;
using platform::RowBytes;
using platform::WindowByte;

class VegaAdapter {
public:
    static constexpr uint32_t kBankSize = 0x10000;
    static constexpr uint32_t kPlaneSize = 2 * kBankSize;
    static constexpr int kWidth = 1024;
    static constexpr int kHeight = 768;
    static constexpr uint16_t kSequencerIndex = 0x3C4, kSequencerData = 0x3C5;
    static constexpr uint16_t kGraphicsIndex = 0x3CE, kGraphicsData = 0x3CF;
    static constexpr uint8_t kBankRegister = 0xF6;

    VegaAdapter();
    ~VegaAdapter();
    VegaAdapter(const VegaAdapter&) = delete;
    VegaAdapter& operator=(const VegaAdapter&) = delete;

    // Ports 3C4h/3C5h and 3CEh/3CFh; other ports read FFh and ignore writes.
    void portWrite(uint16_t port, uint8_t value);
    uint8_t portRead(uint16_t port);
    // A register of the sequencer (3C4h) or the graphics controller (3CEh)
    // written through its index and data ports: the same two port writes,
    // counters and trace as portWrite(indexPort, index) and then
    // portWrite(indexPort + 1, value), in one call.
    void indexedWrite(uint16_t indexPort, uint8_t index, uint8_t value);
    // The same for a port known at the call: no dispatch on it. Inline for
    // the writes every fill makes (a new map mask, a function select that
    // holds the value it had), out of line for the rest.
    inline void indexedSequencerWrite(uint8_t index, uint8_t value);
    inline void indexedGraphicsWrite(uint8_t index, uint8_t value);
    // A register read through its index and data ports: the same two port
    // accesses, counters and trace as portWrite(indexPort, index) and then
    // portRead(indexPort + 1). Inline, as every bank change reads the bank
    // register before it writes it.
    inline uint8_t indexedSequencerRead(uint8_t index);
    inline uint8_t indexedGraphicsRead(uint8_t index);

    // Always inline: they sit in the inner loops of every drawing routine.
    [[gnu::always_inline]] inline uint8_t windowRead(uint16_t offset);
    [[gnu::always_inline]] inline void windowWrite(uint16_t offset, uint8_t value);
    // windowRead(offset) and then windowWrite(offset, value), in one step
    // where write mode 0 combines the latches just read with the value.
    [[gnu::always_inline]] inline void windowModify(uint16_t offset, uint8_t value);

    // Runs and batches: the same reads and writes as the byte calls made in
    // order, with the same counters, checker and trace, done with the state
    // held in locals and the counters added once. offset + count <= 10000h.
    //   modifyRun   each byte from `offset` up read, then written with `value`
    //   writeRun    each byte from `offset` up written with `value`, no reads
    //   modifyBytes each entry's byte read, then written with its value
    void modifyRun(uint16_t offset, uint16_t count, uint8_t value);
    void writeRun(uint16_t offset, uint16_t count, uint8_t value);
    void modifyBytes(const WindowByte* bytes, uint16_t count);
    // Walks that hand over their pixels whole. Pixel i is a read of its byte
    // and then a write of its mask, the masks repeating every four pixels
    // (byte i mod 4 of `masks`, the lowest first):
    //   modifyColumn    byte i at offset + 128 i, written with that byte of `masks`
    //   modifyPixelRow  pixel `firstPixel` + i of the row from the byte at
    //                   `offset` (pixel 0 is bit 7), written with its bit of
    //                   that byte of `masks`
    // The last byte reached lies within the window.
    void modifyColumn(uint16_t offset, uint16_t count, uint32_t masks);
    void modifyPixelRow(uint16_t offset, uint8_t firstPixel, uint16_t count, uint32_t masks);
    // The pixels of a line walk (platform::LineWalk), until it ends or meets
    // its stop row; the walk's fields are left at the next pixel.
    void modifyLine(LineWalk& walk);
    // `rows` rows 128 apart from `offset`, each the bytes of `bytes`
    // (platform::RowBytes), left to right, read, then written.
    void modifyRows(uint16_t offset, uint16_t rows, const RowBytes& bytes);

    // What every BIOS mode set does to the registers: write mode 0, function
    // replace, all planes, read map 0, bit mask FFh, both banks 0 (bits 4-7 of
    // the bank register kept), extended registers locked again (06h := 00h).
    // Video memory is left as it was.
    void resetForModeSet();
    bool extensionsEnabled() const { return seq_[0x06] == 0xEA; }

    // Screen access for tests and tools: bypasses the counters.
    uint8_t pixel(int x, int row) const;
    void setPixel(int x, int row, uint8_t value);
    void readScreen(uint8_t* out) const;  // 1024 * 768 values, row 0 first
    uint8_t planeByte(int plane, int bank, uint16_t offset) const {
        return static_cast<uint8_t>(vram_[static_cast<uint32_t>(bank & 1) * kBankSize + offset] >> (8 * plane));
    }
    void setPlaneByte(int plane, int bank, uint16_t offset, uint8_t v) {
        uint32_t& cell = vram_[static_cast<uint32_t>(bank & 1) * kBankSize + offset];
        const unsigned shift = 8u * static_cast<unsigned>(plane);
        cell = (cell & ~(0xFFu << shift)) | (uint32_t{v} << shift);
    }

    uint8_t sequencer(uint8_t index) const { return seq_[index]; }
    uint8_t graphics(uint8_t index) const { return gc_[index]; }
    int readBank() const { return (seq_[kBankRegister] >> 2) & 1; }
    int writeBank() const { return seq_[kBankRegister] & 1; }

    BusCounters counters;
    void resetCounters() { counters = BusCounters{}; }
    // When set, every bus operation goes to it, in order.
    BusTraceSink* trace = nullptr;

private:
    // Inline, defined in vega_adapter.cpp alone (the only place that calls
    // them), so that an indexed register write is one call.
    inline void writeSequencer(uint8_t index, uint8_t value);
    inline void writeGraphicsRegister(uint8_t index, uint8_t value);
    // Each derives the fast path's fields of one register.
    inline void deriveBanks();
    inline void deriveMapMask();
    inline void deriveFunctionAndBitMask();
    void deriveAll();
    // The register stores that the inline paths leave (any other register,
    // a changed value), their accesses already counted.
    void storeSequencerOutOfLine(uint8_t index, uint8_t value);
    void storeGraphicsOutOfLine(uint8_t index, uint8_t value);
    // The indexed writes and reads with a trace attached: the two port
    // accesses.
    void indexedWriteTraced(uint16_t indexPort, uint8_t index, uint8_t value);
    uint8_t indexedReadTraced(uint16_t indexPort, uint8_t index);
    // The counters of an indexed access (two port accesses of one register).
    void countSequencerPair(uint8_t index) {
        counters.portAccesses += 2;
        seqIndex_ = index;
        counters.sequencerAccesses[index] += 2;
    }
    void countGraphicsPair(uint8_t index) {
        counters.portAccesses += 2;
        gcIndex_ = index;
        counters.graphicsAccesses[index] += 2;
    }
    uint8_t sequencerValue(uint8_t index) const {
        return index >= 0x80 && !extensionsEnabled() ? 0x00 : seq_[index];
    }
    // True when a write-mode-0 write of `value` ignores the latches.
    bool latchFree(uint8_t value) const { return latchFreeAlways_ || value == latchFreeValue_; }
    // True when the cell loops of the runs and walks do not apply and their
    // bytes go one by one through windowRead and windowWrite: a trace
    // records every access, write mode 1 copies latches, and reads from one
    // bank with writes to the other need the checker's test of each byte.
    bool takesBytesOneByOne() const { return trace != nullptr || writeMode_ != 0 || readBase_ != writeBase_; }
    // Write mode 0's function select on all four planes, the function known
    // only at run time.
    uint32_t selectFunction(uint32_t latches, uint32_t data) const {
        switch (function_) {
            case 0: return data;
            case 1: return latches & data;
            case 2: return latches | data;
            default: return latches ^ data;
        }
    }
    // modifyRows byte by byte, for a trace or a state the cell loops do
    // not cover; out of line, so that the fast path saves few registers.
    [[gnu::noinline, gnu::cold]] void modifyRowsBytewise(uint16_t offset, uint16_t rows, const RowBytes& bytes);
    // Out of line, so that the window fast path stays small.
    [[gnu::noinline, gnu::cold]] void record(BusOpKind kind, uint16_t address, uint8_t value, uint8_t bank);
    void windowModifyOutOfLine(uint16_t offset, uint8_t value);

    // Video memory as one 32-bit cell per address: byte k of a cell is the
    // byte of plane k. A read loads all four latches at once and a write
    // combines all four planes with word operations. Allocated and freed in
    // vega_adapter.cpp, so that this header needs no library header: the
    // driver core sees it through the platform seam.
    // kSpareCells past the last: the row loops may load and store back, as
    // they were, up to three cells past a row's last.
    static constexpr uint32_t kSpareCells = 3;
    uint32_t* vram_;
    uint8_t seq_[256] = {};
    uint8_t gc_[256] = {};
    uint8_t seqIndex_ = 0, gcIndex_ = 0;
    uint32_t latches_ = 0;  // byte k: the latch of plane k

    // Derived from the registers on every change, for the window fast path.
    uint32_t readBase_ = 0, writeBase_ = 0;
    uint32_t planeBits_ = 0xFFFFFFFF;  // the map mask, FFh in each enabled plane's byte
    uint32_t bitMaskBits_ = 0xFFFFFFFF;  // the bit mask in every byte
    uint8_t function_ = 0, writeMode_ = 0, readShift_ = 0;
    // Latch-free writes: always (an empty map mask, or replace with bit mask
    // FFh), or for the one data value that decides the result alone (AND
    // 00h, OR FFh, with bit mask FFh); 100h when there is none.
    bool latchFreeAlways_ = true;
    bool latchFreeWhole_ = true;  // replace with bit mask FFh
    uint16_t latchFreeValue_ = 0x100;

    // Read-before-write checker: where the latches were last loaded from.
    // Where the latches were loaded from, as kLatchLoaded | bank << 16 |
    // offset; kNoLatchSource once a write has used them. One word, so the
    // fast path stores no byte-sized field that the compiler must assume
    // aliases everything.
    static constexpr uint32_t kNoLatchSource = 0;
    static constexpr uint32_t kLatchLoaded = 1u << 24;
    static uint32_t latchSource(uint32_t base, uint16_t offset) { return kLatchLoaded | base | offset; }
    uint32_t latchSource_ = kNoLatchSource;
};

inline uint8_t VegaAdapter::windowRead(uint16_t offset) {
    ++counters.windowReads;
    latches_ = vram_[readBase_ + offset];
    latchSource_ = latchSource(readBase_, offset);
    const uint8_t value = static_cast<uint8_t>(latches_ >> readShift_);
    if (trace) [[unlikely]] record(BusOpKind::WindowRead, offset, value, static_cast<uint8_t>(readBase_ >> 16));
    return value;
}

inline void VegaAdapter::windowWrite(uint16_t offset, uint8_t value) {
    ++counters.windowWrites;
    const uint8_t bank = static_cast<uint8_t>(writeBase_ >> 16);
    if (trace) [[unlikely]] record(BusOpKind::WindowWrite, offset, value, bank);
    const uint32_t latches = latches_;
    uint32_t result;
    if (writeMode_ == 1) {
        result = latches;
    } else if (writeMode_ == 0) {
        if (!latchFree(value) && latchSource_ != latchSource(writeBase_, offset)) ++counters.checkerFaults;
        latchSource_ = kNoLatchSource;
        result = selectFunction(latches, value * 0x01010101u);
        result = (result & bitMaskBits_) | (latches & ~bitMaskBits_);
    } else {
        // Write modes 2 and 3 are not emulated: the write stores nothing and
        // counts as a fault, so a driver that selects them cannot pass unseen.
        ++counters.checkerFaults;
        return;
    }
    uint32_t& cell = vram_[writeBase_ + offset];
    cell = (result & planeBits_) | (cell & ~planeBits_);
}

// The read's latches are the cell the write changes (one bank for both) and
// satisfy the checker; the read's value and readShift_ are not needed.
inline void VegaAdapter::windowModify(uint16_t offset, uint8_t value) {
    if (takesBytesOneByOne()) [[unlikely]] return windowModifyOutOfLine(offset, value);
    ++counters.windowReads;
    ++counters.windowWrites;
    uint32_t& cell = vram_[readBase_ + offset];
    const uint32_t latches = cell;
    latches_ = latches;
    latchSource_ = kNoLatchSource;
    const uint32_t result = selectFunction(latches, value * 0x01010101u);
    const uint32_t mask = bitMaskBits_ & planeBits_;
    cell = (result & mask) | (latches & ~mask);
}

// The map mask changes with every colour, so its derivation is one table
// read and no branch; what depends on the function and bit mask alone is
// kept from their last write.
inline void VegaAdapter::deriveMapMask() {
    const unsigned planes = seq_[0x02] & 15u;
    planeBits_ = detail::kPlaneBits.bits[planes];
    latchFreeAlways_ = (planes == 0) | latchFreeWhole_;
}

inline void VegaAdapter::deriveBanks() {
    const uint8_t bank = seq_[kBankRegister];
    writeBase_ = (bank & 1u) * kBankSize;
    readBase_ = ((bank >> 2) & 1u) * kBankSize;
}

// Each indexed access counts itself first, whatever register it reaches:
// one path for all but a trace. The map mask (every colour) and the bank
// register (every bank change) are stored inline; the derived fields are
// functions of the registers alone, so deriving them again for an unchanged
// value changes nothing.
inline void VegaAdapter::indexedSequencerWrite(uint8_t index, uint8_t value) {
    if (trace != nullptr) [[unlikely]] return indexedWriteTraced(kSequencerIndex, index, value);
    countSequencerPair(index);
    if (index == 0x02) {
        seq_[index] = value;
        deriveMapMask();
    } else if (index == kBankRegister && extensionsEnabled()) {
        ++counters.bankWrites;
        seq_[index] = value;
        deriveBanks();
    } else {
        storeSequencerOutOfLine(index, value);
    }
}

inline uint8_t VegaAdapter::indexedSequencerRead(uint8_t index) {
    if (trace != nullptr) [[unlikely]] return indexedReadTraced(kSequencerIndex, index);
    countSequencerPair(index);
    return sequencerValue(index);
}

inline uint8_t VegaAdapter::indexedGraphicsRead(uint8_t index) {
    if (trace != nullptr) [[unlikely]] return indexedReadTraced(kGraphicsIndex, index);
    countGraphicsPair(index);
    return gc_[index];
}

// A write of the value already there (the function select of every fill)
// derives nothing.
inline void VegaAdapter::indexedGraphicsWrite(uint8_t index, uint8_t value) {
    if (trace != nullptr) [[unlikely]] return indexedWriteTraced(kGraphicsIndex, index, value);
    countGraphicsPair(index);
    if (gc_[index] != value) storeGraphicsOutOfLine(index, value);
}

}  // namespace vegadrv::machine
