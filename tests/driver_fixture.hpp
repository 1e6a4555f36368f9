#pragma once
// A host with the driver loaded, and short ways to make the calls that most
// tests need.

#include <gtest/gtest.h>

#include <vector>

#include "host/host_session.hpp"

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
        d().windowMinX = 0;
        d().windowMinY = 0;
        d().windowMaxX = 1023;
        d().windowMaxY = 767;
    }

    std::vector<uint8_t> screen() {
        std::vector<uint8_t> s(1024 * 768);
        adapter().readScreen(s.data());
        return s;
    }

    host::HostSession host;
};

}  // namespace vegadrv::testing
