#pragma once
// The service calls a machine has answered: the most recent ones with their
// input registers, oldest first, and how many there were in all. A long run
// keeps only the last kKept calls, so the record stays bounded.

#include <stddef.h>
#include <stdint.h>

#include <deque>

#include "machine/registers.hpp"

namespace vegadrv::machine {

struct InterruptCall {
    uint8_t number;
    Registers in;
};

class InterruptLog {
public:
    static constexpr size_t kKept = 4096;

    void record(const InterruptCall& call) {
        if (recent_.size() == kKept) recent_.pop_front();
        recent_.push_back(call);
        ++total_;
    }
    // Starts a new record: no recent calls, a total of 0.
    void clear() {
        recent_.clear();
        total_ = 0;
    }

    auto begin() const { return recent_.begin(); }
    auto end() const { return recent_.end(); }
    size_t size() const { return recent_.size(); }
    bool empty() const { return recent_.empty(); }
    const InterruptCall& back() const { return recent_.back(); }
    uint64_t total() const { return total_; }

private:
    std::deque<InterruptCall> recent_;
    uint64_t total_ = 0;
};

}  // namespace vegadrv::machine
