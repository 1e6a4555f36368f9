#pragma once
// The floor of a workload's bus work: its window operations, recorded once
// from vegadrv, done again by the plainest loop that still does what they do
// to the four planes. A read and the write of the same cell that follows it
// become one read-modify-write: the latches loaded, the byte combined with
// them by the function select and the bit mask, stored into the map mask's
// planes. Port writes only split the operations into segments of one
// register state, and so does a change between read-modify-writes and other
// operations: each segment is run by a loop compiled for its function and
// write mode, and a segment of read-modify-writes alone by a loop that does
// nothing else (its bytes already spread to the four planes). No counters, no checker, no trace, nothing of the driver. vegadrv's
// time per bus operation beside this loop's says how much the driver and
// the emulator's bookkeeping add to the work itself.

#include <stdint.h>

#include <vector>

#include "machine/bus_counters.hpp"

namespace peers {

class BusFloor final : public vegadrv::machine::BusTraceSink {
public:
    BusFloor();
    ~BusFloor();
    BusFloor(const BusFloor&) = delete;
    BusFloor& operator=(const BusFloor&) = delete;

    void record(const vegadrv::machine::BusOp& op) override;
    // Does the recorded operations once, in order.
    void replay();

    // Register state of a segment.
    struct State {
        uint32_t planes, bitMask;
        uint8_t function, writeMode;
    };
    // cell: bank << 16 | offset, and in a mixed segment kind << 17; data:
    // the byte in each of the four bytes
    struct Record {
        uint32_t cell, data;
    };

private:
    void push(Record record, bool modify);
    void flushRead();

    struct Segment {
        State state;
        bool modifyOnly;
        uint32_t begin, end;  // records
    };
    std::vector<Record> records_;
    std::vector<Segment> segments_;
    State state_{0xFFFFFFFF, 0xFFFFFFFF, 0, 0};
    bool stateChanged_ = true;
    uint8_t sequencerIndex_ = 0, graphicsIndex_ = 0;
    bool readPending_ = false;
    uint32_t pendingCell_ = 0;
    uint32_t* cells_;  // two banks of four planes' bytes, a cell an address
    uint32_t latches_ = 0;
};

}  // namespace peers
