#pragma once
// A bus trace kept in memory, for tests that look at the operations one by one.

#include <stddef.h>

#include <vector>

#include "machine/bus_counters.hpp"

namespace vegadrv::machine {

class BusOpLog final : public BusTraceSink {
public:
    void record(const BusOp& op) override { ops_.push_back(op); }

    auto begin() const { return ops_.begin(); }
    auto end() const { return ops_.end(); }
    size_t size() const { return ops_.size(); }
    bool empty() const { return ops_.empty(); }
    const BusOp& operator[](size_t i) const { return ops_[i]; }
    void clear() { ops_.clear(); }

private:
    std::vector<BusOp> ops_;
};

}  // namespace vegadrv::machine
