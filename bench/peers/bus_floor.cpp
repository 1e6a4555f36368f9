/*
 * Turns a stream of bus operations into compact records and runs them again on an array of its
 * own. record() follows the register writes and holds each window read back until the next
 * operation shows whether it pairs with a write; push() then files the record under a segment with
 * the registers of that moment. replay() chooses a loop once per segment, so the loops test no
 * registers. Cells and latches carry over from one replay to the next.
 */
#include "bus_floor.hpp"

namespace peers {

namespace {

using vegadrv::machine::BusOp;
using vegadrv::machine::BusOpKind;

constexpr uint32_t kBankCells = 0x10000;
enum Kind : uint32_t { kRead = 0, kWrite = 1 };
// Two banks of 0x10000 cells use bits 0 to 16, so the kind sits just above them: a write at bank
// 1, offset 0x10 is stored as 0x30010.
constexpr uint32_t kKindShift = 17;

// The map mask's planes as byte masks of a cell.
constexpr uint32_t PlaneBits(unsigned mapMask) {
    // Map mask 5 selects planes 0 and 2 and gives 0x00FF00FF.
    uint32_t bits = 0;
    for (unsigned p = 0; p < 4; ++p)
        if (mapMask & (1u << p)) bits |= 0xFFu << (8 * p);
    return bits;
}

template <int kFunction>
inline uint32_t Combine(uint32_t latches, uint32_t data) {
    // Settled at compile time, so the loops that call this carry no branch on the function.
    if constexpr (kFunction == 0) return data;
    else if constexpr (kFunction == 1) return latches & data;
    else if constexpr (kFunction == 2) return latches | data;
    else return latches ^ data;
}

// A segment of read-modify-writes alone.
template <int kFunction>
uint32_t Modify(uint32_t* cells, const BusFloor::Record* record, const BusFloor::Record* end, uint32_t mask,
                uint32_t latches) {
    for (; record != end; ++record) {
        uint32_t& c = cells[record->cell];
        latches = c;
        // One mask is enough here because the latches were just loaded from this very cell: bits
        // kept by the bit mask and planes kept by the map mask both hold the old value. With XOR,
        // a cell of 0x0F0F0F0F, data 0xFFFFFFFF and mask 0x000000F0 give 0x0F0F0FFF.
        c = (Combine<kFunction>(latches, record->data) & mask) | (latches & ~mask);
    }
    return latches;
}

// A mixed segment; kFunction 4 stands for write mode 1 (the latches stored).
template <int kFunction>
uint32_t Mixed(uint32_t* cells, const BusFloor::Record* record, const BusFloor::Record* end,
               const BusFloor::State& s, uint32_t latches) {
    for (; record != end; ++record) {
        uint32_t& c = cells[record->cell & 0x1FFFF];
        if ((record->cell >> kKindShift) == kRead) {
            latches = c;
            continue;
        }
        uint32_t result = latches;
        if constexpr (kFunction != 4)
            result = (Combine<kFunction>(latches, record->data) & s.bitMask) | (latches & ~s.bitMask);
        // The latches may come from another cell, so the two masks stay apart: bits outside the
        // bit mask come from the latches, planes outside the map mask from the cell itself.
        c = (result & s.planes) | (c & ~s.planes);
    }
    return latches;
}

}  // namespace

// The trailing parentheses zero the cells, so the first replay starts from cleared memory.
BusFloor::BusFloor() : cells_(new uint32_t[2 * kBankCells]()) {}
BusFloor::~BusFloor() { delete[] cells_; }

// Starts a segment when the registers or the kind of loop change. Segments refer to records by
// index, as the vector may move its storage while it grows.
void BusFloor::push(Record record, bool modify) {
    if (stateChanged_ || segments_.empty() || segments_.back().modifyOnly != modify) {
        const uint32_t at = static_cast<uint32_t>(records_.size());
        segments_.push_back({state_, modify, at, at});
        stateChanged_ = false;
    }
    records_.push_back(record);
    segments_.back().end = static_cast<uint32_t>(records_.size());
}

// Files a held read as a plain latch load. It has to run before any later operation is recorded,
// or the order would change.
void BusFloor::flushRead() {
    if (readPending_) push({pendingCell_ | kRead << kKindShift, 0}, false);
    readPending_ = false;
}

void BusFloor::record(const BusOp& op) {
    // The multiplication copies the byte to all four planes: 0x3C becomes 0x3C3C3C3C.
    const uint32_t cell = (op.bank & 1u) * kBankCells + op.address, data = op.value * 0x01010101u;
    switch (op.kind) {
        case BusOpKind::WindowRead:
            flushRead();
            readPending_ = true;
            pendingCell_ = cell;
            break;
        case BusOpKind::WindowWrite:
            // Only a write to the cell just read, in write mode 0, joins the read; a mode 1 write
            // stores the latches and needs the mixed loop.
            if (readPending_ && pendingCell_ == cell && state_.writeMode == 0) {
                readPending_ = false;
                push({cell, data}, true);
            } else {
                flushRead();
                push({cell | kWrite << kKindShift, data}, false);
            }
            break;
        case BusOpKind::PortWrite: {
            // The held read belongs to the old register state, so it is filed before that state
            // changes.
            flushRead();
            const State before = state_;
            // Index ports only choose which register the next data write reaches. A value of 0x18
            // for graphics register 3 gives function 3, XOR.
            if (op.address == 0x3C4) sequencerIndex_ = op.value;
            else if (op.address == 0x3CE) graphicsIndex_ = op.value;
            else if (op.address == 0x3C5 && sequencerIndex_ == 0x02) state_.planes = PlaneBits(op.value & 15u);
            else if (op.address == 0x3CF && graphicsIndex_ == 0x03) state_.function = (op.value >> 3) & 3;
            else if (op.address == 0x3CF && graphicsIndex_ == 0x05) state_.writeMode = op.value & 3;
            else if (op.address == 0x3CF && graphicsIndex_ == 0x08) state_.bitMask = op.value * 0x01010101u;
            // Writing a register's present value again does not split the segment.
            if (before.planes != state_.planes || before.bitMask != state_.bitMask ||
                before.function != state_.function || before.writeMode != state_.writeMode)
                stateChanged_ = true;
            break;
        }
        case BusOpKind::PortRead: break;
    }
}

void BusFloor::replay() {
    // A read recorded last is still held back; filing it here clears the flag, so a second replay
    // does not add it twice.
    flushRead();
    uint32_t latches = latches_;
    for (const Segment& s : segments_) {
        const Record* const begin = records_.data() + s.begin;
        const Record* const end = records_.data() + s.end;
        const uint32_t mask = s.state.planes & s.state.bitMask;
        if (s.modifyOnly) {
            switch (s.state.function) {
                case 0: latches = Modify<0>(cells_, begin, end, mask, latches); break;
                case 1: latches = Modify<1>(cells_, begin, end, mask, latches); break;
                case 2: latches = Modify<2>(cells_, begin, end, mask, latches); break;
                default: latches = Modify<3>(cells_, begin, end, mask, latches); break;
            }
        } else if (s.state.writeMode == 1) {
            latches = Mixed<4>(cells_, begin, end, s.state, latches);
        } else {
            switch (s.state.function) {
                case 0: latches = Mixed<0>(cells_, begin, end, s.state, latches); break;
                case 1: latches = Mixed<1>(cells_, begin, end, s.state, latches); break;
                case 2: latches = Mixed<2>(cells_, begin, end, s.state, latches); break;
                default: latches = Mixed<3>(cells_, begin, end, s.state, latches); break;
            }
        }
    }
    // Kept so that the next replay's first write finds the latches this one left.
    latches_ = latches;
}

}  // namespace peers
