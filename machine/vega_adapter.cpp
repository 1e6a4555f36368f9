#include "machine/vega_adapter.hpp"

#include "machine/line_runs.hpp"

#include <array>
#include <bit>
#include <cstring>

namespace vegadrv::machine {

VegaAdapter::VegaAdapter() : vram_(new uint32_t[kPlaneSize + kSpareCells]()) {
    seq_[0x02] = 0x0F;
    gc_[0x08] = 0xFF;
    deriveAll();
}

VegaAdapter::~VegaAdapter() { delete[] vram_; }

void VegaAdapter::record(BusOpKind kind, uint16_t address, uint8_t value, uint8_t bank) {
    trace->record(BusOp{kind, value, bank, address});
}

void VegaAdapter::windowModifyOutOfLine(uint16_t offset, uint8_t value) {
    (void)windowRead(offset);
    windowWrite(offset, value);
}

void VegaAdapter::deriveFunctionAndBitMask() {
    function_ = (gc_[0x03] >> 3) & 3;
    bitMaskBits_ = gc_[0x08] * 0x01010101u;
    const bool wholeBytes = gc_[0x08] == 0xFF;
    latchFreeWhole_ = wholeBytes && function_ == 0;
    latchFreeValue_ = !wholeBytes ? 0x100 : function_ == 1 ? 0x00 : function_ == 2 ? 0xFF : 0x100;
    latchFreeAlways_ = (seq_[0x02] & 0x0F) == 0 || latchFreeWhole_;
}

void VegaAdapter::deriveAll() {
    deriveBanks();
    deriveFunctionAndBitMask();
    deriveMapMask();
    readShift_ = static_cast<uint8_t>(8 * (gc_[0x04] & 3));
    writeMode_ = gc_[0x05] & 3;
}

// A data write changes only the fields derived from its register.
void VegaAdapter::writeSequencer(uint8_t index, uint8_t value) {
    if (index >= 0x80 && !extensionsEnabled()) return;
    if (index == kBankRegister) ++counters.bankWrites;
    if (seq_[index] == value) return;  // as for the graphics registers
    seq_[index] = value;
    if (index == kBankRegister) {
        deriveBanks();
    } else if (index == 0x02) {
        deriveMapMask();
    }
}

void VegaAdapter::writeGraphicsRegister(uint8_t index, uint8_t value) {
    // The derived fields are functions of the registers alone: a write of the
    // value already there (the function select, written before every fill)
    // changes none of them.
    if (gc_[index] == value) return;
    gc_[index] = value;
    switch (index) {
        case 0x03:
        case 0x08: deriveFunctionAndBitMask(); break;
        case 0x04: readShift_ = static_cast<uint8_t>(8 * (value & 3)); break;
        case 0x05: writeMode_ = value & 3; break;
        default: break;
    }
}

void VegaAdapter::portWrite(uint16_t port, uint8_t value) {
    ++counters.portAccesses;
    if (trace) record(BusOpKind::PortWrite, port, value, 0);
    switch (port) {
        case kSequencerIndex:
            seqIndex_ = value;
            ++counters.sequencerAccesses[seqIndex_];
            break;
        case kSequencerData:
            ++counters.sequencerAccesses[seqIndex_];
            writeSequencer(seqIndex_, value);
            break;
        case kGraphicsIndex:
            gcIndex_ = value;
            ++counters.graphicsAccesses[gcIndex_];
            break;
        case kGraphicsData:
            ++counters.graphicsAccesses[gcIndex_];
            writeGraphicsRegister(gcIndex_, value);
            break;
        default:
            break;
    }
}

void VegaAdapter::indexedWrite(uint16_t indexPort, uint8_t index, uint8_t value) {
    if (indexPort == kSequencerIndex) indexedSequencerWrite(index, value);
    else if (indexPort == kGraphicsIndex) indexedGraphicsWrite(index, value);
    else {
        portWrite(indexPort, index);
        portWrite(static_cast<uint16_t>(indexPort + 1), value);
    }
}

void VegaAdapter::storeSequencerOutOfLine(uint8_t index, uint8_t value) { writeSequencer(index, value); }

void VegaAdapter::storeGraphicsOutOfLine(uint8_t index, uint8_t value) { writeGraphicsRegister(index, value); }

void VegaAdapter::indexedWriteTraced(uint16_t indexPort, uint8_t index, uint8_t value) {
    portWrite(indexPort, index);
    portWrite(static_cast<uint16_t>(indexPort + 1), value);
}

uint8_t VegaAdapter::indexedReadTraced(uint16_t indexPort, uint8_t index) {
    portWrite(indexPort, index);
    return portRead(static_cast<uint16_t>(indexPort + 1));
}

uint8_t VegaAdapter::portRead(uint16_t port) {
    ++counters.portAccesses;
    uint8_t value = 0xFF;
    switch (port) {
        case kSequencerIndex: value = seqIndex_; ++counters.sequencerAccesses[seqIndex_]; break;
        case kSequencerData:
            ++counters.sequencerAccesses[seqIndex_];
            value = sequencerValue(seqIndex_);
            break;
        case kGraphicsIndex: value = gcIndex_; ++counters.graphicsAccesses[gcIndex_]; break;
        case kGraphicsData: value = gc_[gcIndex_]; ++counters.graphicsAccesses[gcIndex_]; break;
        default: break;
    }
    if (trace) record(BusOpKind::PortRead, port, value, 0);
    return value;
}

void VegaAdapter::resetForModeSet() {
    seq_[0x02] = 0x0F;
    seq_[0x06] = 0x00;
    seq_[kBankRegister] &= 0xF0;
    gc_[0x03] = 0x00;
    gc_[0x04] = 0x00;
    gc_[0x05] = 0x00;
    gc_[0x08] = 0xFF;
    latchSource_ = kNoLatchSource;
    deriveAll();
}

namespace {

// Four cells at once: the run loops below are written with vectors of the
// compiler's own (GCC and clang), so that they vectorise whatever the cost
// model of the build says, two vectors a step to keep the loads and stores
// of both in flight.
typedef uint32_t Cells4 __attribute__((vector_size(16)));
constexpr uint32_t kLanes = 2 * sizeof(Cells4) / sizeof(uint32_t);

[[gnu::always_inline]] inline Cells4 Load4(const uint32_t* p) {
    Cells4 v;
    __builtin_memcpy(&v, p, sizeof v);
    return v;
}
[[gnu::always_inline]] inline void Store4(uint32_t* p, Cells4 v) { __builtin_memcpy(p, &v, sizeof v); }
[[gnu::always_inline]] inline Cells4 Splat4(uint32_t v) { return Cells4{} + v; }

// The long runs' loops (a full-screen fill is two of them) start on a 64-byte
// line: one that crossed a line was measured a third slower, and where it
// falls moves with every change to the code before it. GCC alone has the
// attribute; clang builds take the loops where they fall.
#if defined(__GNUC__) && !defined(__clang__)
#define VEGADRV_LOOPS_ON_A_LINE [[gnu::optimize("align-loops=64")]]
#else
#define VEGADRV_LOOPS_ON_A_LINE
#endif

// Write mode 0's function select on all four planes at once.
template <int kFunction, typename T>
[[gnu::always_inline]] inline T Combine(T latches, T data) {
    if constexpr (kFunction == 0) return data;
    else if constexpr (kFunction == 1) return latches & data;
    else if constexpr (kFunction == 2) return latches | data;
    else return latches ^ data;
}

// A read-then-write run in write mode 0 within one bank: each cell is the
// latches its read loaded, so the result needs no second load. `mask` is the
// bit mask within the map mask's planes.
template <int kFunction>
VEGADRV_LOOPS_ON_A_LINE void ModifyCellsInPlace(uint32_t* cells, uint32_t count, uint32_t data, uint32_t mask) {
    const Cells4 data4 = Splat4(data), mask4 = Splat4(mask);
    uint32_t* const wholeEnd = cells + (count - count % kLanes);
    for (; cells != wholeEnd; cells += kLanes) {
        const Cells4 low = Load4(cells), high = Load4(cells + 4);
        Store4(cells, (Combine<kFunction>(low, data4) & mask4) | (low & ~mask4));
        Store4(cells + 4, (Combine<kFunction>(high, data4) & mask4) | (high & ~mask4));
    }
    for (uint32_t* const end = wholeEnd + count % kLanes; cells != end; ++cells) {
        const uint32_t latches = *cells;
        *cells = (Combine<kFunction>(latches, data) & mask) | (latches & ~mask);
    }
}

// The same with reads from one bank and writes to the other (never the same
// cells).
template <int kFunction>
VEGADRV_LOOPS_ON_A_LINE void ModifyCellsAcross(const uint32_t* from, uint32_t* to, uint32_t count, uint32_t data, uint32_t bitMask,
                       uint32_t planes) {
    uint32_t i = 0;
    const Cells4 data4 = Splat4(data), bitMask4 = Splat4(bitMask), planes4 = Splat4(planes);
    for (; i + 4 <= count; i += 4) {
        const Cells4 latches = Load4(from + i);
        const Cells4 result = (Combine<kFunction>(latches, data4) & bitMask4) | (latches & ~bitMask4);
        Store4(to + i, (result & planes4) | (Load4(to + i) & ~planes4));
    }
    for (; i < count; ++i) {
        const uint32_t latches = from[i];
        const uint32_t result = (Combine<kFunction>(latches, data) & bitMask) | (latches & ~bitMask);
        to[i] = (result & planes) | (to[i] & ~planes);
    }
}

template <int kFunction>
void ModifyCells(const uint32_t* from, uint32_t* to, uint32_t count, uint32_t data, uint32_t bitMask,
                 uint32_t planes) {
    if (from == to) ModifyCellsInPlace<kFunction>(to, count, data, bitMask & planes);
    else ModifyCellsAcross<kFunction>(from, to, count, data, bitMask, planes);
}

// Stores one result into the map mask's planes of every cell.
VEGADRV_LOOPS_ON_A_LINE void StoreCells(uint32_t* cells, uint32_t count, uint32_t result, uint32_t planes) {
    const Cells4 result4 = Splat4(result), planes4 = Splat4(planes);
    uint32_t* const wholeEnd = cells + (count - count % kLanes);
    for (; cells != wholeEnd; cells += kLanes) {
        Store4(cells, (result4 & planes4) | (Load4(cells) & ~planes4));
        Store4(cells + 4, (result4 & planes4) | (Load4(cells + 4) & ~planes4));
    }
    for (uint32_t* const end = wholeEnd + count % kLanes; cells != end; ++cells)
        *cells = (result & planes) | (*cells & ~planes);
}

// One batch entry after another in write mode 0, each cell read again so
// that entries on the same byte see each other's writes.
template <int kFunction>
uint32_t ModifyEachByte(uint32_t* vram, uint32_t readBase, uint32_t writeBase, const WindowByte* bytes,
                        uint16_t count, uint32_t bitMask, uint32_t planes) {
    uint32_t latches = 0;
    if (readBase == writeBase) {
        // Read, then write, each entry's cell in turn. An entry on the byte
        // just written (a line's pixels in one byte) loads what the store
        // before it wrote: the core forwards it, and on the AMD cores measured
        // that is faster than keeping the byte in a register and choosing
        // between it and a load without a branch.
        uint32_t* const cells = vram + readBase;
        const uint32_t mask = bitMask & planes;
        const auto modify = [&](const WindowByte& entry) {
            uint32_t& cell = cells[entry.offset];
            latches = cell;
            cell = (Combine<kFunction>(latches, entry.data * 0x01010101u) & mask) | (latches & ~mask);
        };
        // Two entries a step, in order: half the loop's own instructions.
        const WindowByte* entry = bytes;
        const WindowByte* const end = bytes + count;
        if (count & 1) modify(*entry++);
        for (; entry != end; entry += 2) {
            modify(entry[0]);
            modify(entry[1]);
        }
        return latches;
    }
    for (uint16_t i = 0; i < count; ++i) {
        latches = vram[readBase + bytes[i].offset];
        const uint32_t result = (Combine<kFunction>(latches, bytes[i].data * 0x01010101u) & bitMask) |
                                (latches & ~bitMask);
        uint32_t& cell = vram[writeBase + bytes[i].offset];
        cell = (result & planes) | (cell & ~planes);
    }
    return latches;
}

}  // namespace

void VegaAdapter::modifyRun(uint16_t offset, uint16_t count, uint8_t value) {
    if (count == 0) return;
    if (trace) [[unlikely]] {
        for (uint32_t i = 0; i < count; ++i) {
            const uint16_t at = static_cast<uint16_t>(offset + i);
            (void)windowRead(at);
            windowWrite(at, value);
        }
        return;
    }
    counters.windowReads += count;
    counters.windowWrites += count;
    const uint32_t* const from = vram_ + readBase_ + offset;
    uint32_t* const to = vram_ + writeBase_ + offset;
    const uint16_t last = static_cast<uint16_t>(offset + count - 1);
    // No write of the run reaches the last cell before the last read does.
    const uint32_t lastLatches = from[count - 1];
    if (writeMode_ == 0) {
        // Each write follows the read of its byte; the reads and writes of
        // different banks are different bytes.
        if (!latchFree(value) && readBase_ != writeBase_) counters.checkerFaults += count;
        const uint32_t data = value * 0x01010101u;
        switch (function_) {
            case 0: ModifyCells<0>(from, to, count, data, bitMaskBits_, planeBits_); break;
            case 1: ModifyCells<1>(from, to, count, data, bitMaskBits_, planeBits_); break;
            case 2: ModifyCells<2>(from, to, count, data, bitMaskBits_, planeBits_); break;
            default: ModifyCells<3>(from, to, count, data, bitMaskBits_, planeBits_); break;
        }
        latchSource_ = kNoLatchSource;
    } else {
        if (writeMode_ == 1) {
            if (from != to) ModifyCellsAcross<0>(from, to, count, 0, 0, planeBits_);  // the latches, as read
        } else {
            counters.checkerFaults += count;
        }
        latchSource_ = latchSource(readBase_, last);
    }
    latches_ = lastLatches;
}

void VegaAdapter::writeRun(uint16_t offset, uint16_t count, uint8_t value) {
    if (count == 0) return;
    if (trace) [[unlikely]] {
        for (uint32_t i = 0; i < count; ++i) windowWrite(static_cast<uint16_t>(offset + i), value);
        return;
    }
    counters.windowWrites += count;
    uint32_t* const to = vram_ + writeBase_ + offset;
    if (writeMode_ == 0) {
        // Only the first write can follow a read of its byte.
        if (!latchFree(value))
            counters.checkerFaults += count - (latchSource_ == latchSource(writeBase_, offset) ? 1u : 0u);
        latchSource_ = kNoLatchSource;
        const uint32_t data = value * 0x01010101u;
        uint32_t result;
        switch (function_) {
            case 0: result = Combine<0>(latches_, data); break;
            case 1: result = Combine<1>(latches_, data); break;
            case 2: result = Combine<2>(latches_, data); break;
            default: result = Combine<3>(latches_, data); break;
        }
        StoreCells(to, count, (result & bitMaskBits_) | (latches_ & ~bitMaskBits_), planeBits_);
    } else if (writeMode_ == 1) {
        StoreCells(to, count, latches_, planeBits_);
    } else {
        counters.checkerFaults += count;
    }
}

void VegaAdapter::modifyBytes(const WindowByte* bytes, uint16_t count) {
    if (count == 0) return;
    if (trace) [[unlikely]] {
        for (uint16_t i = 0; i < count; ++i) {
            (void)windowRead(bytes[i].offset);
            windowWrite(bytes[i].offset, bytes[i].data);
        }
        return;
    }
    counters.windowReads += count;
    counters.windowWrites += count;
    const uint16_t last = bytes[count - 1].offset;
    if (writeMode_ == 0) {
        if (readBase_ != writeBase_)
            for (uint16_t i = 0; i < count; ++i)
                if (!latchFree(bytes[i].data)) ++counters.checkerFaults;
        switch (function_) {
            case 0: latches_ = ModifyEachByte<0>(vram_, readBase_, writeBase_, bytes, count, bitMaskBits_, planeBits_); break;
            case 1: latches_ = ModifyEachByte<1>(vram_, readBase_, writeBase_, bytes, count, bitMaskBits_, planeBits_); break;
            case 2: latches_ = ModifyEachByte<2>(vram_, readBase_, writeBase_, bytes, count, bitMaskBits_, planeBits_); break;
            default: latches_ = ModifyEachByte<3>(vram_, readBase_, writeBase_, bytes, count, bitMaskBits_, planeBits_); break;
        }
        latchSource_ = kNoLatchSource;
        return;
    }
    if (writeMode_ == 1) {
        for (uint16_t i = 0; i < count; ++i) {
            uint32_t& cell = vram_[writeBase_ + bytes[i].offset];
            cell = (vram_[readBase_ + bytes[i].offset] & planeBits_) | (cell & ~planeBits_);
        }
    } else {
        counters.checkerFaults += count;
    }
    latches_ = vram_[readBase_ + last];
    latchSource_ = latchSource(readBase_, last);
}

namespace {

uint8_t MaskOf(uint32_t masks, uint32_t i) { return static_cast<uint8_t>(masks >> (8 * (i & 3))); }

// A column in write mode 0 within one bank: every cell read, then written.
template <int kFunction>
uint32_t ModifyColumnCells(uint32_t* cell, uint32_t count, uint32_t masks, uint32_t mask) {
    constexpr uint32_t kRow = 128;
    uint32_t data[4];
    for (uint32_t k = 0; k < 4; ++k) data[k] = MaskOf(masks, k) * 0x01010101u;
    uint32_t latches = 0;
    const auto modify = [&](uint32_t* at, uint32_t d) {
        latches = *at;
        *at = (Combine<kFunction>(latches, d) & mask) | (latches & ~mask);
    };
    uint32_t i = 0;
    for (; i + 4 <= count; i += 4, cell += 4 * kRow) {
        modify(cell, data[0]);
        modify(cell + kRow, data[1]);
        modify(cell + 2 * kRow, data[2]);
        modify(cell + 3 * kRow, data[3]);
    }
    for (; i < count; ++i, cell += kRow) modify(cell, data[i & 3]);
    return latches;
}

// Pixels along a row in write mode 0 within one bank. The pixels of one
// byte read and write it in turn, so the byte stays in a register while the
// walk is on it; `i` is the first pixel's number in the walk.
template <int kFunction>
uint32_t ModifyPixelsOfCell(uint32_t& cell, uint32_t bit, uint32_t pixels, uint32_t i, uint32_t masks,
                            uint32_t mask) {
    uint32_t value = cell, latches = value;
    for (const uint32_t end = bit + pixels; bit != end; ++bit, ++i) {
        latches = value;
        const uint32_t d = (MaskOf(masks, i) & (0x80u >> bit)) * 0x01010101u;
        value = (Combine<kFunction>(value, d) & mask) | (value & ~mask);
    }
    cell = value;
    return latches;
}

// What the eight pixels of a whole byte do to it together, from pixel `i` of
// the walk on: OR, XOR and AND of their data combine into one datum of the
// same function, and with replace the last pixel's datum is all that stays.
template <int kFunction>
uint32_t WholeByteData(uint32_t masks, uint32_t i) {
    uint32_t data = kFunction == 1 ? 0xFF : 0x00;
    for (uint32_t bit = 0; bit < 8; ++bit, ++i) {
        const uint32_t d = MaskOf(masks, i) & (0x80u >> bit);
        if constexpr (kFunction == 0) data = d;
        else data = Combine<kFunction>(data, d);
    }
    return data * 0x01010101u;
}

// The walk's first byte from `firstPixel` and its last byte pixel by pixel,
// the whole bytes between them (the same eight data each, as eight pixels
// are two dash periods) as one run.
template <int kFunction>
uint32_t ModifyRowCells(uint32_t* cell, uint32_t firstPixel, uint32_t count, uint32_t masks, uint32_t mask) {
    uint32_t i = 0, latches = 0;
    if (firstPixel != 0) {
        const uint32_t pixels = count < 8 - firstPixel ? count : 8 - firstPixel;
        latches = ModifyPixelsOfCell<kFunction>(*cell++, firstPixel, pixels, 0, masks, mask);
        i = pixels;
        if (i == count) return latches;
    }
    const uint32_t whole = (count - i - 1) / 8;  // before the last byte, which has 1 to 8 pixels
    if (whole != 0) {
        ModifyCellsInPlace<kFunction>(cell, whole, WholeByteData<kFunction>(masks, i), mask);
        cell += whole;
        i += 8 * whole;
    }
    return ModifyPixelsOfCell<kFunction>(*cell, 0, count - i, i, masks, mask);
}

}  // namespace

namespace {

// Steps a line walk pixel by pixel, handing each pixel's cell index within
// the bank and its mask to `pixel`, until the walk ends or its row leaves
// the bank; the walk's fields are held in locals meanwhile, the row offset
// in 32 bits so that leaving the bank shows as a value beyond 16 bits, and
// the row only worked out at the end. kDashed: the masks are not all ones.
template <bool kAlongX, bool kDashed, typename Pixel>
[[gnu::always_inline]] inline void StepLine(LineWalk& w, Pixel&& pixel) {
    static constexpr uint8_t kBits[8] = {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01};
    const uint32_t startOffset = w.rowOffset;
    uint32_t rowOffset = startOffset, count = w.count, phase = w.phase;
    int32_t x = w.x, e = w.e;
    const int32_t straight = w.straight, diagonal = w.diagonal, minorStep = w.minorStep;
    const uint32_t rowBytes = static_cast<uint32_t>(static_cast<int32_t>(static_cast<int16_t>(w.rowBytes)));
    const uint32_t masks = w.masks;
    while (true) {
        uint8_t mask = kBits[x & 7];
        if constexpr (kDashed) mask = static_cast<uint8_t>(mask & (masks >> (8 * (phase++ & 3))));
        pixel(rowOffset + (static_cast<uint32_t>(x) >> 3), mask);
        if (--count == 0) break;
        if constexpr (kAlongX) ++x;
        else rowOffset += 128;
        const bool turns = e > 0;
        const int32_t minor = -static_cast<int32_t>(turns);
        e = turns ? e + diagonal : e + straight;
        if constexpr (kAlongX) rowOffset += rowBytes & static_cast<uint32_t>(minor);
        else x += minorStep & minor;
        if (rowOffset > 0xFFFF) [[unlikely]]
            break;
    }
    w.row = static_cast<int16_t>(w.row + static_cast<int32_t>(rowOffset - startOffset) / 128);
    w.rowOffset = static_cast<uint16_t>(rowOffset);
    w.x = static_cast<int16_t>(x), w.e = static_cast<int16_t>(e);
    if constexpr (!kDashed) phase += w.count - count;  // the pixels done
    w.phase = static_cast<uint8_t>(phase);
    w.count = static_cast<uint16_t>(count);
}

template <bool kAlongX, typename Pixel>
[[gnu::always_inline]] inline void StepLine(LineWalk& w, Pixel&& pixel) {
    if (w.masks == 0xFFFFFFFFu) StepLine<kAlongX, false>(w, pixel);
    else StepLine<kAlongX, true>(w, pixel);
}

template <int kFunction, bool kAlongX>
uint32_t ModifyLineCells(uint32_t* cells, LineWalk& w, uint32_t mask) {
    uint32_t latches = 0;
    StepLine<kAlongX>(w, [&](uint32_t offset, uint8_t data) {
        uint32_t& cell = cells[offset];
        latches = cell;
        cell = (Combine<kFunction>(latches, data * 0x01010101u) & mask) | (latches & ~mask);
    });
    return latches;
}

// A solid pixel's cell from its latches and its entry of the walk's table,
// which holds the pixel's data already combined with the mask.
template <int kFunction>
[[gnu::always_inline]] inline uint32_t ApplyPixel(uint32_t latches, uint32_t entry, uint32_t keep) {
    if constexpr (kFunction == 0) return (latches & keep) | entry;
    else if constexpr (kFunction == 1) return latches & entry;
    else if constexpr (kFunction == 2) return latches | entry;
    else return latches ^ entry;
}

// The steps a walk can take from row offset `rowOffset` before its row could
// leave the bank. Down Y each step moves one row. Along X only a turn of the
// error term moves a row, so the bank is left at the earliest at the turn
// after the rows left: the first turn comes once e > 0, the others at most a
// step apart.
inline uint32_t StepsWithinBank(bool alongX, uint32_t rowOffset, int32_t rowBytes, int32_t e, int32_t straight,
                                uint32_t count) {
    if (!alongX) return (0xFFFFu - rowOffset) / 128u;
    uint32_t rows;
    if (rowBytes > 0) rows = (0xFFFFu - rowOffset) / static_cast<uint32_t>(rowBytes);
    else if (rowBytes < 0) rows = rowOffset / static_cast<uint32_t>(-rowBytes);
    else return count;
    if (e > 0) return rows;
    if (straight <= 0) return count;  // never turns
    return rows + static_cast<uint32_t>(-e / straight) + 1u;
}

// The part of a solid walk whose steps cannot leave the bank: no bank test
// per pixel, the row as a pointer, each pixel's data and mask from a table
// of the eight bit positions made once per walk. Leaves the walk's fields at
// the next pixel, as StepLine does, for it to finish the rest.
template <int kFunction, bool kAlongX>
void ModifySolidLineWithinBank(uint32_t* cells, LineWalk& w, uint32_t mask, uint32_t& latches) {
    uint32_t table[8];
    for (uint32_t bit = 0; bit < 8; ++bit) {
        const uint32_t data = (0x80u >> bit) * 0x01010101u;
        table[bit] = kFunction == 1 ? data | ~mask : data & mask;
    }
    const uint32_t keep = ~mask;
    uint32_t count = w.count;
    uint32_t* const start = cells + w.rowOffset;
    uint32_t* row = start;
    uint32_t x = static_cast<uint32_t>(static_cast<int32_t>(w.x));
    int32_t e = w.e;
    const int32_t straight = w.straight, diagonal = w.diagonal;
    const int32_t minorStep = w.minorStep, rowBytes = static_cast<int16_t>(w.rowBytes);
    const auto pixel = [&] {
        uint32_t* const cell = row + (x >> 3);
        latches = *cell;
        *cell = ApplyPixel<kFunction>(latches, table[x & 7], keep);
    };
    while (count != 0) {
        const uint32_t safe =
            StepsWithinBank(kAlongX, static_cast<uint32_t>(row - cells), rowBytes, e, straight, count);
        if (safe == 0) break;
        const bool ends = count <= safe;
        const uint32_t steps = ends ? count - 1 : safe;
        for (uint32_t n = steps; n != 0; --n) {
            pixel();
            // The error term's chain is the loop's latency: a select, not
            // arithmetic on the turn's mask.
            const bool turns = e > 0;
            const int32_t minor = -static_cast<int32_t>(turns);
            e = turns ? e + diagonal : e + straight;
            if constexpr (kAlongX) {
                ++x;
                row += rowBytes & minor;
            } else {
                row += 128;
                x += static_cast<uint32_t>(minorStep & minor);
            }
        }
        if (ends) {
            pixel();
            count = 0;
        } else {
            count -= steps;
        }
    }
    line_runs::Leave(w, start, row, x, e, count);
}

template <int kFunction>
uint32_t ModifyLineCells(uint32_t* cells, LineWalk& w, uint32_t mask) {
    uint32_t latches = 0;
    // OR and XOR, the functions lines draw with, take a run of pixels at a time.
    if constexpr (kFunction >= 2) {
        const bool solid = w.masks == 0xFFFFFFFFu;
        if (line_runs::Applies(w)) {
            if (w.alongX) return line_runs::AlongX<kFunction>(cells, w, mask);
            return solid ? line_runs::AlongRows<kFunction, false>(cells, w, mask)
                         : line_runs::AlongRows<kFunction, true>(cells, w, mask);
        }
        if (solid && line_runs::IsDiagonal(w)) return line_runs::Diagonal<kFunction>(cells, w, mask);
    }
    if (w.masks == 0xFFFFFFFFu) {
        if (w.alongX) ModifySolidLineWithinBank<kFunction, true>(cells, w, mask, latches);
        else ModifySolidLineWithinBank<kFunction, false>(cells, w, mask, latches);
        if (w.count == 0) return latches;
    }
    return w.alongX ? ModifyLineCells<kFunction, true>(cells, w, mask) : ModifyLineCells<kFunction, false>(cells, w, mask);
}

}  // namespace

void VegaAdapter::modifyLine(LineWalk& w) {
    if (w.count == 0) return;
    if (takesBytesOneByOne()) [[unlikely]] {
        const auto pixel = [&](uint32_t offset, uint8_t data) {
            (void)windowRead(static_cast<uint16_t>(offset));
            windowWrite(static_cast<uint16_t>(offset), data);
        };
        if (w.alongX) StepLine<true>(w, pixel);
        else StepLine<false>(w, pixel);
        return;
    }
    const uint16_t before = w.count;
    uint32_t* const cells = vram_ + readBase_;
    const uint32_t mask = bitMaskBits_ & planeBits_;
    switch (function_) {
        case 0: latches_ = ModifyLineCells<0>(cells, w, mask); break;
        case 1: latches_ = ModifyLineCells<1>(cells, w, mask); break;
        case 2: latches_ = ModifyLineCells<2>(cells, w, mask); break;
        default: latches_ = ModifyLineCells<3>(cells, w, mask); break;
    }
    const uint16_t done = static_cast<uint16_t>(before - w.count);
    counters.windowReads += done;
    counters.windowWrites += done;
    latchSource_ = kNoLatchSource;
}

namespace {

// Rows of kBytes bytes each: `head`, then `full`, the last byte `last`.
// Replace takes its masked data once, outside the loop; the row's data sit
// in registers, the byte loop unrolled, since a small rectangle's rows are a
// few bytes.
template <int kFunction, uint32_t kBytes>
uint32_t ModifyNarrowRows(uint32_t* row, uint32_t rows, uint32_t head, uint32_t full, uint32_t last, uint32_t mask) {
    uint32_t d[kBytes];
#pragma GCC unroll 8
    for (uint32_t k = 0; k < kBytes; ++k) {
        d[k] = k == kBytes - 1 ? last : k == 0 ? head : full;
        if constexpr (kFunction == 0) d[k] &= mask;
    }
    const uint32_t keep = ~mask;
    // Every row but the last, then the last, whose latches are kept: the
    // loop carries nothing from one byte to the next.
    for (; rows != 1; --rows, row += 128) {
#pragma GCC unroll 8
        for (uint32_t k = 0; k < kBytes; ++k) {
            const uint32_t latches = row[k];
            if constexpr (kFunction == 0) row[k] = d[k] | (latches & keep);
            else row[k] = (Combine<kFunction>(latches, d[k]) & mask) | (latches & keep);
        }
    }
    uint32_t latches = 0;
#pragma GCC unroll 8
    for (uint32_t k = 0; k < kBytes; ++k) {
        latches = row[k];
        if constexpr (kFunction == 0) row[k] = d[k] | (latches & keep);
        else row[k] = (Combine<kFunction>(latches, d[k]) & mask) | (latches & keep);
    }
    return latches;
}

// Rows of one to four bytes as one vector of four cells a row, whatever
// their width: a small rectangle's width changes with every call, and a
// branch on it is mostly foreseen wrong. The cells past the row's last take
// a mask of 0, so they are stored as they were loaded (within vram_: its
// kSpareCells past the window's last cell).
// For each width of one to four cells, the lanes of a row's vector.
struct FourCellLanes {
    alignas(16) uint32_t inRow[4];   // all ones in the row's cells
    alignas(16) uint32_t isLast[4];  // all ones in its last cell
};

constexpr std::array<FourCellLanes, 5> MakeFourCellLanes() {
    std::array<FourCellLanes, 5> t{};
    for (uint32_t bytes = 1; bytes <= 4; ++bytes)
        for (uint32_t k = 0; k < bytes; ++k) {
            t[bytes].inRow[k] = ~0u;
            if (k == bytes - 1) t[bytes].isLast[k] = ~0u;
        }
    return t;
}

constexpr std::array<FourCellLanes, 5> kFourCellLanes = MakeFourCellLanes();

template <int kFunction>
uint32_t ModifyRowsOfFourCells(uint32_t* row, uint32_t rows, uint32_t bytes, uint32_t head, uint32_t full,
                               uint32_t last, uint32_t mask) {
    const Cells4 inRow = Load4(kFourCellLanes[bytes].inRow), isLast = Load4(kFourCellLanes[bytes].isLast);
    const Cells4 mask4 = inRow & mask;
    Cells4 data = (isLast & last) | (~isLast & Cells4{head, full, full, full});
    if constexpr (kFunction == 0) data &= mask4;
    const auto modify = [&](uint32_t* cells) {
        const Cells4 latches = Load4(cells);
        if constexpr (kFunction == 0) Store4(cells, data | (latches & ~mask4));
        else Store4(cells, (Combine<kFunction>(latches, data) & mask4) | (latches & ~mask4));
    };
    for (; rows != 1; --rows, row += 128) modify(row);
    const uint32_t latches = row[bytes - 1];
    modify(row);
    return latches;
}

// Rows of a rectangle in write mode 0 within one bank, five bytes or more.
template <int kFunction>
uint32_t ModifyWideRowCells(uint32_t* row, uint32_t rows, const RowBytes& b, uint32_t mask) {
    const uint32_t first = b.first * 0x01010101u, full = b.full * 0x01010101u, last = b.last * 0x01010101u;
    const uint32_t fullCount = b.fullCount;
    constexpr uint32_t kNarrowest = 6;
    if (const uint32_t bytes = (b.hasFirst ? 1u : 0u) + fullCount + 1u; bytes <= kNarrowest) {
        const uint32_t head = b.hasFirst ? first : full;
        if (bytes == 5) return ModifyNarrowRows<kFunction, 5>(row, rows, head, full, last, mask);
        return ModifyNarrowRows<kFunction, 6>(row, rows, head, full, last, mask);
    }
    uint32_t latches = 0;
    const auto modify = [&](uint32_t* cell, uint32_t data) {
        latches = *cell;
        *cell = (Combine<kFunction>(latches, data) & mask) | (latches & ~mask);
    };
    for (; rows != 0; --rows, row += 128) {
        uint32_t* cell = row;
        if (b.hasFirst) modify(cell++, first);
        if (fullCount >= kLanes) {
            ModifyCellsInPlace<kFunction>(cell, fullCount, full, mask);
            cell += fullCount;
        } else {
            for (uint32_t k = 0; k < fullCount; ++k) modify(cell++, full);
        }
        modify(cell, last);
    }
    return latches;
}

// Out of line, so that the rows of up to four bytes, a small rectangle's,
// take a call that saves no registers.
[[gnu::noinline]] uint32_t ModifyWideRows(uint32_t function, uint32_t* row, uint32_t rows, const RowBytes& b,
                                          uint32_t mask) {
    switch (function) {
        case 0: return ModifyWideRowCells<0>(row, rows, b, mask);
        case 1: return ModifyWideRowCells<1>(row, rows, b, mask);
        case 2: return ModifyWideRowCells<2>(row, rows, b, mask);
        default: return ModifyWideRowCells<3>(row, rows, b, mask);
    }
}

}  // namespace

void VegaAdapter::modifyRowsBytewise(uint16_t offset, uint16_t rows, const RowBytes& b) {
    for (uint32_t r = 0; r < rows; ++r) {
        uint16_t at = static_cast<uint16_t>(offset + 128 * r);
        const auto modify = [&](uint8_t data) {
            (void)windowRead(at);
            windowWrite(at++, data);
        };
        if (b.hasFirst) modify(b.first);
        for (uint32_t k = 0; k < b.fullCount; ++k) modify(b.full);
        modify(b.last);
    }
}

void VegaAdapter::modifyRows(uint16_t offset, uint16_t rows, const RowBytes& b) {
    if (rows == 0) return;
    if (takesBytesOneByOne()) [[unlikely]]
        return modifyRowsBytewise(offset, rows, b);
    const uint32_t perRow = (b.hasFirst ? 1u : 0u) + b.fullCount + 1u;
    counters.windowReads += perRow * rows;
    counters.windowWrites += perRow * rows;
    uint32_t* const row = vram_ + readBase_ + offset;
    const uint32_t mask = bitMaskBits_ & planeBits_;
    latchSource_ = kNoLatchSource;
    if (perRow > 4) {
        latches_ = ModifyWideRows(function_, row, rows, b, mask);
        return;
    }
    const uint32_t full = b.full * 0x01010101u, last = b.last * 0x01010101u;
    const uint32_t head = b.hasFirst ? b.first * 0x01010101u : full;
    switch (function_) {
        case 0: latches_ = ModifyRowsOfFourCells<0>(row, rows, perRow, head, full, last, mask); break;
        case 1: latches_ = ModifyRowsOfFourCells<1>(row, rows, perRow, head, full, last, mask); break;
        case 2: latches_ = ModifyRowsOfFourCells<2>(row, rows, perRow, head, full, last, mask); break;
        default: latches_ = ModifyRowsOfFourCells<3>(row, rows, perRow, head, full, last, mask); break;
    }
}

void VegaAdapter::modifyColumn(uint16_t offset, uint16_t count, uint32_t masks) {
    if (count == 0) return;
    if (takesBytesOneByOne()) [[unlikely]] {
        for (uint32_t i = 0; i < count; ++i) {
            const uint16_t at = static_cast<uint16_t>(offset + 128 * i);
            (void)windowRead(at);
            windowWrite(at, MaskOf(masks, i));
        }
        return;
    }
    // Each write follows the read of its byte in its bank: no faults.
    counters.windowReads += count;
    counters.windowWrites += count;
    uint32_t* const cell = vram_ + readBase_ + offset;
    const uint32_t mask = bitMaskBits_ & planeBits_;
    switch (function_) {
        case 0: latches_ = ModifyColumnCells<0>(cell, count, masks, mask); break;
        case 1: latches_ = ModifyColumnCells<1>(cell, count, masks, mask); break;
        case 2: latches_ = ModifyColumnCells<2>(cell, count, masks, mask); break;
        default: latches_ = ModifyColumnCells<3>(cell, count, masks, mask); break;
    }
    latchSource_ = kNoLatchSource;
}

void VegaAdapter::modifyPixelRow(uint16_t offset, uint8_t firstPixel, uint16_t count, uint32_t masks) {
    if (count == 0) return;
    if (takesBytesOneByOne()) [[unlikely]] {
        for (uint32_t i = 0; i < count; ++i) {
            const uint32_t pixel = firstPixel + i;
            const uint16_t at = static_cast<uint16_t>(offset + pixel / 8);
            (void)windowRead(at);
            windowWrite(at, static_cast<uint8_t>(MaskOf(masks, i) & (0x80u >> (pixel & 7))));
        }
        return;
    }
    counters.windowReads += count;
    counters.windowWrites += count;
    uint32_t* const cell = vram_ + readBase_ + offset;
    const uint32_t mask = bitMaskBits_ & planeBits_;
    switch (function_) {
        case 0: latches_ = ModifyRowCells<0>(cell, firstPixel, count, masks, mask); break;
        case 1: latches_ = ModifyRowCells<1>(cell, firstPixel, count, masks, mask); break;
        case 2: latches_ = ModifyRowCells<2>(cell, firstPixel, count, masks, mask); break;
        default: latches_ = ModifyRowCells<3>(cell, firstPixel, count, masks, mask); break;
    }
    latchSource_ = kNoLatchSource;
}

namespace {
struct PixelAddress {
    uint32_t index;  // of the cell
    uint8_t bit;
};
PixelAddress addressOf(int x, int row) {
    const uint32_t linear = static_cast<uint32_t>(row) * 128u + static_cast<uint32_t>(x) / 8u;
    return {linear, static_cast<uint8_t>(0x80u >> (x & 7))};
}
}  // namespace

uint8_t VegaAdapter::pixel(int x, int row) const {
    const PixelAddress p = addressOf(x, row);
    const uint32_t cell = vram_[p.index];
    uint8_t v = 0;
    for (unsigned plane = 0; plane < 4; ++plane)
        if ((cell >> (8 * plane)) & p.bit) v = static_cast<uint8_t>(v | (1u << plane));
    return v;
}

void VegaAdapter::setPixel(int x, int row, uint8_t value) {
    const PixelAddress p = addressOf(x, row);
    uint32_t& cell = vram_[p.index];
    for (unsigned plane = 0; plane < 4; ++plane) {
        const uint32_t bit = uint32_t{p.bit} << (8 * plane);
        cell = (value & (1u << plane)) ? (cell | bit) : (cell & ~bit);
    }
}

namespace {

// Eight pixels' values from one plane's byte: pixel k (bit 7 - k, the
// leftmost first) becomes the lowest bit of byte k of the word in memory,
// whatever the host's byte order.
struct PlaneSpread {
    uint64_t word[256];
};

constexpr PlaneSpread MakePlaneSpread() {
    PlaneSpread t{};
    for (unsigned b = 0; b < 256; ++b) {
        std::array<uint8_t, 8> pixels{};
        for (unsigned k = 0; k < 8; ++k) pixels[k] = static_cast<uint8_t>((b >> (7 - k)) & 1u);
        t.word[b] = std::bit_cast<uint64_t>(pixels);
    }
    return t;
}

constexpr PlaneSpread kPlaneSpread = MakePlaneSpread();

}  // namespace

// Eight pixels a cell: each plane's byte spread by the table and shifted to
// its bit of the pixel values.
void VegaAdapter::readScreen(uint8_t* out) const {
    const uint64_t* const spread = kPlaneSpread.word;
    for (uint32_t i = 0; i < static_cast<uint32_t>(kWidth * kHeight) / 8u; ++i, out += 8) {
        const uint32_t cell = vram_[i];
        const uint64_t pixels = spread[cell & 0xFF] | spread[(cell >> 8) & 0xFF] << 1 |
                                spread[(cell >> 16) & 0xFF] << 2 | spread[cell >> 24] << 3;
        std::memcpy(out, &pixels, sizeof pixels);
    }
}

}  // namespace vegadrv::machine
