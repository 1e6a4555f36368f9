#pragma once
// A display opened on the whole screen, with ways to read back which pixels a
// drawing set and what it cost on the bus.

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "display/adapter_registers.hpp"
#include "driver_fixture.hpp"

namespace vegadrv::testing {

using Pixel = std::pair<int, int>;  // (x, row)
using Pixels = std::vector<Pixel>;

// The pixels that differ between two screens, ordered by x, then row.
inline Pixels Changed(const std::vector<uint8_t>& before, const std::vector<uint8_t>& after) {
    Pixels p;
    for (int row = 0; row < 768; ++row)
        for (int x = 0; x < 1024; ++x)
            if (before[static_cast<size_t>(row * 1024 + x)] != after[static_cast<size_t>(row * 1024 + x)])
                p.emplace_back(x, row);
    std::sort(p.begin(), p.end());
    return p;
}

inline Pixels Sorted(Pixels p) {
    std::sort(p.begin(), p.end());
    return p;
}

class DrawingTest : public DriverTest {
protected:
    explicit DrawingTest(uint16_t zoomLimit = 1) : zoomLimit_(zoomLimit) {}

    void SetUp() override {
        DriverTest::SetUp();
        ASSERT_EQ(open(zoomLimit_).status, 0);
        window(0, 0, 1023, 767);
        origin(0, 0);
        blank = screen();
        adapter().resetCounters();
    }

    void window(int minX, int minY, int maxX, int maxY) {
        call("SetWindow", {W(minX), W(minY), W(maxX), W(maxY)});
    }
    void origin(int x, int row) { call("SetViewOrigin", {W(x), W(row)}); }
    void zoom(int z) { call("SetZoom", {W(z)}); }
    void line(int x1, int y1, int x2, int y2) { call("DrawLine", {W(x1), W(y1), W(x2), W(y2)}); }
    void dashed(int x1, int y1, int x2, int y2) { call("DrawDashedLine", {W(x1), W(y1), W(x2), W(y2)}); }

    // Pixels that changed since SetUp (or since the last snapshot()).
    Pixels lit() { return Changed(blank, screen()); }
    void snapshot() { blank = screen(); }

    // Runs `draw`, returns the pixels it changed and puts them back as they
    // were, so that one test can compare several drawings.
    template <typename F>
    Pixels drawn(F draw) {
        const std::vector<uint8_t> before = screen();
        draw();
        Pixels p = Changed(before, screen());
        for (const Pixel& q : p)
            adapter().setPixel(q.first, q.second, before[static_cast<size_t>(q.second * 1024 + q.first)]);
        return p;
    }

    const machine::BusCounters& bus() { return adapter().counters; }
    uint64_t bankWrites() { return bus().bankWrites; }

    // What a latch copy of `bytes` bytes (`what`, in a failure) leaves: each
    // byte read once and written once with no checker fault, `banks` bank
    // register writes, the bank unknown, and the default write mode and
    // function back.
    void expectLatchCopy(const char* what, uint64_t bytes, uint64_t banks) {
        SCOPED_TRACE(what);
        EXPECT_EQ(bus().windowReads, bytes);
        EXPECT_EQ(bus().windowWrites, bytes);
        EXPECT_EQ(bankWrites(), banks);
        EXPECT_EQ(bus().checkerFaults, 0u);
        EXPECT_EQ(d().state.currentBank, 2);
        EXPECT_EQ(adapter().graphics(reg::kGraphicsMode), reg::kWriteMode0);
        EXPECT_EQ(adapter().graphics(reg::kFunctionSelect), reg::kFunctionOr);
    }

    static uint16_t W(int v) { return static_cast<uint16_t>(v); }

    std::vector<uint8_t> blank;

private:
    uint16_t zoomLimit_;
};

}  // namespace vegadrv::testing

