#pragma once
// A host with the driver loaded, and short ways to make the calls that most
// tests need.

#include <gtest/gtest.h>

#include <vector>

#include "host/session/host_session.hpp"
#include "machine/bus_op_log.hpp"

namespace vegadrv::testing {

struct OpenResult {
    uint8_t status;
    uint16_t workSegment;
};

class DriverTest : public ::testing::Test {
protected:
    explicit DriverTest(machine::MachineConfig config = {}) : host(config) {}
    void SetUp() override { host.load(0xA55A); }

    machine::Machine& m() { return host.machine(); }
    machine::VegaAdapter& adapter() { return host.machine().adapter; }
    Driver& d() { return host.driver(); }

    uint32_t call(const char* entry, const std::vector<uint16_t>& words = {}) { return host.call(entry, words); }

    // OpenDisplay or AllocateBuffers with out fields pre-filled, as a host would.
    OpenResult openOrAllocate(const char* entry, uint16_t zoomLimit) {
        const FarPtr work = host.allocate(2), status = host.allocate(2);
        m().writeWord(work, 0xFFFF);
        m().writeByte(status, 0xFF);
        EXPECT_EQ(call(entry, {work.segment, work.offset, zoomLimit, status.segment, status.offset}), 0u);
        return OpenResult{m().readByte(status), m().readWord(work)};
    }
    OpenResult open(uint16_t zoomLimit = 1) { return openOrAllocate("OpenDisplay", zoomLimit); }
    OpenResult allocate(uint16_t zoomLimit) { return openOrAllocate("AllocateBuffers", zoomLimit); }

    // A displayed window of the whole screen at zoom 1, origin 0.
    void openFullScreen() {
        ASSERT_EQ(open().status, 0);
        d().state.windowMinX = 0;
        d().state.windowMinY = 0;
        d().state.windowMaxX = 1023;
        d().state.windowMaxY = 767;
    }

    // The data bytes that `draw` writes to the window, in order.
    template <typename F>
    std::vector<uint8_t> windowWritesOf(F draw) {
        machine::BusOpLog trace;
        adapter().trace = &trace;
        draw();
        adapter().trace = nullptr;
        std::vector<uint8_t> values;
        for (const auto& op : trace)
            if (op.kind == machine::BusOpKind::WindowWrite) values.push_back(op.value);
        return values;
    }

    // The video memory past the visible screen (bank 1 from 8000h, all four
    // planes), where the cursor background and the saved region live.
    std::vector<uint8_t> offScreen() {
        std::vector<uint8_t> bytes;
        for (int plane = 0; plane < 4; ++plane)
            for (uint32_t offset = 0x8000; offset <= 0xFFFF; ++offset)
                bytes.push_back(adapter().planeByte(plane, 1, static_cast<uint16_t>(offset)));
        return bytes;
    }

    std::vector<uint8_t> screen() {
        std::vector<uint8_t> s(1024 * 768);
        adapter().readScreen(s.data());
        return s;
    }

    host::HostSession host;
};

}  // namespace vegadrv::testing
