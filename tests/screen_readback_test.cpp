// Screen rows read back as a one-bit image in the WorkBuffer: a bit for
// every pixel that is not 0, the rows past the screen's last left 0, the way
// across the bank boundary, the descriptor, the calls that are refused
// without writing host memory, and the bus cost of a row.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "case_names.hpp"
#include "display/adapter_registers.hpp"
#include "drawing_fixture.hpp"

namespace vegadrv::testing {
namespace {

constexpr uint16_t kWorkBufferBytes = 0x4000;

class ReadbackTest : public DrawingTest {
protected:
    void SetUp() override {
        DrawingTest::SetUp();
        // About a third of the pixels 0, the others any value, each plane alone among them.
        for (int row = 0; row < 768; ++row)
            for (int x = 0; x < 1024; ++x) {
                const int v = (x * 13 + row * 7 + (x >> 5)) % 24;
                adapter().setPixel(x, row, static_cast<uint8_t>(v < 16 ? v : 0));
            }
        snapshot();
        work = d().state.workBufferPtr;
        descriptor = host.allocate(6);
        host.writeBytes(descriptor, std::vector<uint8_t>(6, 0xFF));
        host.writeBytes(work, std::vector<uint8_t>(kWorkBufferBytes, 0xAA));
        adapter().resetCounters();
    }
    void read(int first, int count) { call("ReadScreenRows", {W(first), W(count), descriptor.segment, descriptor.offset}); }
    std::vector<uint8_t> workBuffer() {
        std::vector<uint8_t> bytes;
        for (uint16_t k = 0; k < kWorkBufferBytes; ++k) bytes.push_back(m().readByte(work + k));
        return bytes;
    }
    std::vector<uint8_t> descriptorBytes() {
        std::vector<uint8_t> bytes;
        for (uint16_t k = 0; k < 6; ++k) bytes.push_back(m().readByte(descriptor + k));
        return bytes;
    }
    // The image byte of eight pixels: bit 7 the leftmost, set when not 0.
    uint8_t imageByte(int column, int row) {
        uint8_t bits = 0;
        for (int k = 0; k < 8; ++k)
            if (adapter().pixel(column * 8 + k, row) != 0) bits = static_cast<uint8_t>(bits | (0x80 >> k));
        return bits;
    }
    void expectRegistersAsBetweenCalls() {
        EXPECT_EQ(adapter().graphics(reg::kGraphicsMode), reg::kWriteMode0);
        EXPECT_EQ(adapter().graphics(reg::kFunctionSelect), reg::kFunctionOr);
        EXPECT_EQ(adapter().graphics(reg::kReadMapSelect), 0);
        EXPECT_EQ(adapter().sequencer(reg::kMapMask), reg::kAllPlanes);
    }

    FarPtr work, descriptor;
};

struct ReadbackCase {
    const char* name;
    int first, count;
    int rowsRead;
    uint64_t banks;  // bank-register writes, the bank unknown before
};

void PrintTo(const ReadbackCase& c, std::ostream* os) { Fields{os}("first", c.first)("count", c.count); }

class ReadsRows : public ReadbackTest, public ::testing::WithParamInterface<ReadbackCase> {};

TEST_P(ReadsRows, IntoTheWorkBufferOneBitAPixelAndTheRestZero) {
    const ReadbackCase& c = GetParam();
    call("SetXorMode");  // the mode and colour in force do not matter
    call("SetColor", {5});
    d().state.currentBank = 2;
    adapter().resetCounters();
    read(c.first, c.count);

    const uint16_t ws = work.segment;
    EXPECT_EQ(descriptorBytes(), (std::vector<uint8_t>{0x00, 0x00, static_cast<uint8_t>(ws), static_cast<uint8_t>(ws >> 8), 128, 0}));
    const std::vector<uint8_t> image = workBuffer();
    for (int i = 0; i < c.count; ++i)
        for (int column = 0; column < 128; ++column) {
            const uint8_t want = i < c.rowsRead ? imageByte(column, c.first + i) : 0;
            ASSERT_EQ(image[static_cast<size_t>(i * 128 + column)], want) << "image row " << i << " byte " << column;
        }
    for (size_t k = static_cast<size_t>(c.count) * 128; k < image.size(); ++k)
        ASSERT_EQ(image[k], 0xAA) << "byte " << k << " past the image";

    // Four reads a byte, each after its read map select; nothing written to the screen.
    const uint64_t bytes = static_cast<uint64_t>(c.rowsRead) * 128;
    EXPECT_EQ(lit(), Pixels{});
    EXPECT_EQ(bus().windowReads, 4 * bytes);
    EXPECT_EQ(bus().windowWrites, 0u);
    EXPECT_EQ(bus().graphicsAccesses[reg::kReadMapSelect], 2 * 4 * bytes);  // index and data port
    EXPECT_EQ(bankWrites(), c.banks);
    expectRegistersAsBetweenCalls();
}

// The first row's bank is selected once, and bank 1 again when the offset
// wraps past row 511's last byte, the last byte read included.
INSTANTIATE_TEST_SUITE_P(
    Rows, ReadsRows,
    ::testing::Values(ReadbackCase{"First700Count100", 700, 100, 68, 1},
                      ReadbackCase{"First448Count128", 448, 128, 128, 2},
                      ReadbackCase{"First384Count128EndsOnRow511", 384, 128, 128, 2},
                      ReadbackCase{"First0Count1", 0, 1, 1, 1},
                      ReadbackCase{"First767Count128", 767, 128, 1, 1},
                      ReadbackCase{"First600Count128", 600, 128, 128, 1}),
    ByName{});

TEST_F(ReadbackTest, AnyPlaneSetsTheBitAndValueZeroLeavesItClear) {
    for (int x = 0; x < 8; ++x) adapter().setPixel(x, 300, 0);
    adapter().setPixel(0, 300, 8);
    adapter().setPixel(2, 300, 1);
    adapter().setPixel(4, 300, 2);
    adapter().setPixel(6, 300, 4);
    read(300, 1);
    EXPECT_EQ(m().readByte(work), 0xAA);  // 8, 0, 1, 0, 2, 0, 4, 0
}

struct RefusedReadback {
    const char* name;
    int first, count;
    bool withoutWorkBuffer;
};

void PrintTo(const RefusedReadback& c, std::ostream* os) {
    Fields{os}("first", c.first)("count", c.count)("withoutWorkBuffer", c.withoutWorkBuffer);
}

class RefusedReadbacks : public ReadbackTest, public ::testing::WithParamInterface<RefusedReadback> {};

TEST_P(RefusedReadbacks, WriteNoHostMemoryAndLeaveTheRegistersAsAfterAnyCall) {
    const RefusedReadback& c = GetParam();
    if (c.withoutWorkBuffer) call("FreeBuffers");
    // A mode that the call must not leave behind.
    call("SetXorMode");
    const std::vector<uint8_t> before = workBuffer();
    adapter().resetCounters();
    read(c.first, c.count);
    EXPECT_EQ(descriptorBytes(), std::vector<uint8_t>(6, 0xFF));
    EXPECT_EQ(workBuffer(), before);
    EXPECT_EQ(bus().windowReads + bus().windowWrites, 0u);
    expectRegistersAsBetweenCalls();
}

INSTANTIATE_TEST_SUITE_P(
    Calls, RefusedReadbacks,
    ::testing::Values(RefusedReadback{"CountZero", 100, 0, false}, RefusedReadback{"Count129", 0, 129, false},
                      RefusedReadback{"CountNegative", 0, -1, false}, RefusedReadback{"First768", 768, 1, false},
                      RefusedReadback{"FirstNegative", -1, 1, false}, RefusedReadback{"FirstLargest", 32767, 1, false},
                      RefusedReadback{"NoWorkBuffer", 0, 1, true}),
    ByName{});

}  // namespace
}  // namespace vegadrv::testing
