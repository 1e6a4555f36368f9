#pragma once
// The pixels a drawing writes, in the order of its window writes, cut into
// strokes: a stroke begins at every programming of the map mask, which every
// screen line, rectangle fill and run of single pixels starts with. So the
// strokes show which lines a figure drew and in which order.

#include <vector>

#include "display/adapter_registers.hpp"
#include "drawing_fixture.hpp"
#include "machine/bus_op_log.hpp"

namespace vegadrv::testing {

using Strokes = std::vector<Pixels>;

inline constexpr uint16_t kSequencerIndexPort = 0x3C4;

// The pixels of one window write: each set bit of the data byte, leftmost
// pixel first.
inline void AddWrittenPixels(const machine::BusOp& op, Pixels& out) {
    const int row = op.bank * 512 + op.address / 128;
    const int firstX = (op.address % 128) * 8;
    for (int bit = 0; bit < 8; ++bit)
        if (op.value & (0x80 >> bit)) out.emplace_back(firstX + bit, row);
}

template <typename F>
Strokes StrokesOf(machine::VegaAdapter& adapter, F draw) {
    machine::BusOpLog log;
    adapter.trace = &log;
    draw();
    adapter.trace = nullptr;
    Strokes strokes;
    for (const machine::BusOp& op : log) {
        if (op.kind == machine::BusOpKind::PortWrite && op.address == kSequencerIndexPort && op.value == reg::kMapMask)
            strokes.emplace_back();
        else if (op.kind == machine::BusOpKind::WindowWrite && !strokes.empty())
            AddWrittenPixels(op, strokes.back());
    }
    return strokes;
}

// A stroke on one row from `left` to `right`, in the order a span writes it.
inline Pixels RowRun(int row, int left, int right) {
    Pixels p;
    for (int x = left; x <= right; ++x) p.emplace_back(x, row);
    return p;
}

}  // namespace vegadrv::testing
