#pragma once
// Where the bus work goes: the window reads and writes that each video byte
// received, counted from the adapter's own report of every access, and the
// picture of them.

#include <stdint.h>

#include <vector>

#include "host/outputs/indexed_png.hpp"
#include "machine/bus_counters.hpp"

namespace vegadrv::host {

// Counts every window read and write by bank and offset and hands every
// operation on to `next` (the bus trace) when one is set.
class WindowHeat final : public machine::BusTraceSink {
public:
    WindowHeat() : counts_(2 * 0x10000) {}
    void record(const machine::BusOp& op) override {
        if (op.kind == machine::BusOpKind::WindowRead || op.kind == machine::BusOpKind::WindowWrite) {
            uint32_t& c = counts_[static_cast<uint32_t>(op.bank & 1) << 16 | op.address];
            c += c != UINT32_MAX;
        }
        if (next) next->record(op);
    }
    uint32_t count(int bank, uint16_t offset) const { return counts_[static_cast<uint32_t>(bank & 1) << 16 | offset]; }

    machine::BusTraceSink* next = nullptr;

private:
    std::vector<uint32_t> counts_;
};

// 1024 pixels wide: the screen (each byte's count over its eight pixels), a
// line, the off-screen memory of bank 1 from 8000h as 256 rows of 128 bytes,
// then a legend of the colour scale (logarithmic, black for none).
IndexedPicture HeatMapPicture(const WindowHeat& heat);

inline constexpr int kHeatMapHeight = 768 + 4 + 256 + 36;

}  // namespace vegadrv::host
