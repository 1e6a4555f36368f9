// The emulated DOS memory arena: the chain of headers, first fit from the
// bottom, split and merge, and the 48h/49h/4Ah register interface.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "machine/machine.hpp"
#include "platform/service_registers.hpp"

namespace vegadrv::machine {
namespace {

// An arena of 1000h paragraphs from segment 1000h: one free block of FFFh
// paragraphs at 1001h.
constexpr uint16_t kArena = 0x1000;
constexpr uint16_t kFirst = 0x1001;
constexpr uint16_t kAll = 0x0FFF;

class DosArenaTest : public ::testing::Test {
protected:
    Machine m{MachineConfig{kArena, 0x1000}};
    DosMemory& dos = m.dos;

    uint16_t alloc(uint16_t n) {
        const DosMemory::Result r = dos.allocate(n);
        EXPECT_TRUE(r.ok) << "allocate " << n;
        return r.value;
    }
    // The header one paragraph below a block, as it lies in memory.
    uint8_t type(uint16_t segment) { return m.memory.read(uint32_t{segment - 1u} << 4); }
    uint16_t word(uint16_t segment, uint16_t at) {
        const uint32_t a = (uint32_t{segment - 1u} << 4) + at;
        return static_cast<uint16_t>(m.memory.read(a) | m.memory.read(a + 1) << 8);
    }
};

TEST_F(DosArenaTest, BlocksAreTakenFirstFitFromTheBottomWithARealHeaderChain) {
    const uint16_t a = alloc(0x10), b = alloc(0x20), c = alloc(0x10);
    EXPECT_EQ(a, kFirst);
    EXPECT_EQ(b, a + 0x11);
    EXPECT_EQ(c, b + 0x21);
    EXPECT_EQ(type(a), 'M');
    EXPECT_EQ(word(a, 1), dos.owner);
    EXPECT_EQ(word(b, 3), 0x20);
    const uint16_t rest = c + 0x11;
    EXPECT_EQ(type(rest), 'Z');
    EXPECT_EQ(word(rest, 1), 0);
    EXPECT_EQ(word(rest, 3), kAll - (3 + 0x40));

    // A hole of 20h: a request that fits goes into it, a larger one above c.
    ASSERT_TRUE(dos.release(b).ok);
    EXPECT_EQ(alloc(0x30), rest);
    EXPECT_EQ(alloc(0x08), b);
    EXPECT_EQ(alloc(0x17), b + 0x09);  // exactly the rest of the hole, less its header
    EXPECT_EQ(alloc(0x01), rest + 0x31);
}

TEST_F(DosArenaTest, ReleasedNeighboursMergeIntoOneFreeBlock) {
    const uint16_t a = alloc(0x10), b = alloc(0x10);
    alloc(0x10);
    ASSERT_TRUE(dos.release(a).ok);
    ASSERT_TRUE(dos.release(b).ok);
    EXPECT_EQ(dos.largestFree(), kAll - 3 * 0x11);  // the top block is still the largest
    EXPECT_EQ(alloc(0x21), a);                     // a, b and b's header in one piece
}

TEST_F(DosArenaTest, AllocateReportsErrorEightAndTheLargestFreeBlock) {
    alloc(0x100);
    Registers r;
    r.ax = 0x4800;
    r.bx = 0xFF00;
    m.interrupt(services::kDosInterrupt, r);
    EXPECT_TRUE(r.carry);
    EXPECT_EQ(r.ax, 8);
    EXPECT_EQ(r.bx, kAll - 0x101);

    r = Registers{};
    r.ax = 0x4800;
    r.bx = kAll - 0x101;
    m.interrupt(services::kDosInterrupt, r);
    EXPECT_FALSE(r.carry);
    EXPECT_EQ(r.ax, kFirst + 0x101);
    EXPECT_EQ(dos.largestFree(), 0);
}

TEST_F(DosArenaTest, AllocatingZeroParagraphsSucceeds) {
    const uint16_t z = alloc(0);
    EXPECT_EQ(z, kFirst);
    EXPECT_EQ(word(z, 3), 0);
    EXPECT_EQ(alloc(0x10), kFirst + 1);  // the next block's header lies at z
    EXPECT_TRUE(dos.release(z).ok);
}

TEST_F(DosArenaTest, ReleaseOfSomethingThatIsNotABlockIsErrorNine) {
    const uint16_t a = alloc(0x10);
    Registers r;
    r.ax = 0x4900;
    r.es = a + 1;
    m.interrupt(services::kDosInterrupt, r);
    EXPECT_TRUE(r.carry);
    EXPECT_EQ(r.ax, 9);
    EXPECT_EQ(dos.release(0).value, 9);
    EXPECT_TRUE(dos.release(a).ok);
}

TEST_F(DosArenaTest, ResizeShrinksInPlaceAndGrowsIntoAFollowingFreeBlock) {
    const uint16_t a = alloc(0x40), b = alloc(0x10);
    // Shrink: the rest becomes free right after the block.
    ASSERT_TRUE(dos.resize(a, 0x10).ok);
    EXPECT_EQ(word(a, 3), 0x10);
    EXPECT_EQ(alloc(0x2F), a + 0x11);
    ASSERT_TRUE(dos.release(a + 0x11).ok);
    // Grow back into the hole, exactly.
    ASSERT_TRUE(dos.resize(a, 0x40).ok);
    EXPECT_EQ(word(a, 3), 0x40);
    EXPECT_EQ(type(b), 'M');
    EXPECT_EQ(word(b, 3), 0x10);
}

TEST_F(DosArenaTest, ResizeBeyondWhatFollowsFailsWithTheLargestPossibleSize) {
    const uint16_t a = alloc(0x10), b = alloc(0x10);
    alloc(0x10);
    ASSERT_TRUE(dos.release(b).ok);
    Registers r;
    r.ax = 0x4A00;
    r.es = a;
    r.bx = 0x100;
    m.interrupt(services::kDosInterrupt, r);
    EXPECT_TRUE(r.carry);
    EXPECT_EQ(r.ax, 8);
    EXPECT_EQ(r.bx, 0x21);     // itself, the free block after it and that block's header
    EXPECT_EQ(word(a, 3), 0x10);  // unchanged

    // The last block can grow only into nothing.
    const uint16_t top = alloc(static_cast<uint16_t>(dos.largestFree()));
    const DosMemory::Result last = dos.resize(top, static_cast<uint16_t>(word(top, 3) + 1));
    EXPECT_FALSE(last.ok);
    EXPECT_EQ(last.largest, word(top, 3));
    EXPECT_EQ(dos.resize(a + 1, 4).value, 9);
}

TEST_F(DosArenaTest, MakeLargestFreeLeavesExactlyThatMuchInOnePiece) {
    const uint16_t a = alloc(0x100);
    alloc(0x10);
    ASSERT_TRUE(dos.release(a).ok);  // a hole of 100h below the big top block
    ASSERT_TRUE(dos.makeLargestFree(0x80));
    EXPECT_EQ(dos.largestFree(), 0x80);
    EXPECT_EQ(dos.allocate(0x81).value, 8);
    EXPECT_EQ(alloc(0x80), a);
    EXPECT_FALSE(dos.makeLargestFree(0x81));
}

TEST_F(DosArenaTest, InjectedFailureTakesTheNextRequestThatWouldSucceed) {
    dos.failNextAllocation(7);
    const DosMemory::Result probe = dos.allocate(0xFF00);  // fails anyway: leaves it armed
    EXPECT_EQ(probe.value, 8);
    EXPECT_EQ(probe.largest, kAll);
    const DosMemory::Result injected = dos.allocate(0x10);
    EXPECT_FALSE(injected.ok);
    EXPECT_EQ(injected.value, 7);
    EXPECT_EQ(injected.largest, kAll);
    EXPECT_EQ(alloc(0x10), kFirst);  // used up
}

// A chain that has been written over: the services answer error 7 and
// change nothing, the test helpers throw and name the header.
struct Damage {
    const char* name;
    uint8_t type;       // written into the second block's header
    uint16_t size;      // and its size
    const char* names;  // what the error says
};

class DamagedArenaTest : public DosArenaTest, public ::testing::WithParamInterface<Damage> {
protected:
    Registers call(uint16_t ax, uint16_t es, uint16_t bx) {
        Registers r;
        r.ax = ax;
        r.es = es;
        r.bx = bx;
        m.interrupt(services::kDosInterrupt, r);
        return r;
    }
    std::vector<uint8_t> arena() {
        std::vector<uint8_t> bytes;
        for (uint32_t a = uint32_t{kArena} << 4; a < uint32_t{kArena + 0x1000u} << 4; ++a) bytes.push_back(m.memory.read(a));
        return bytes;
    }
};

TEST_P(DamagedArenaTest, ServicesFailWithErrorSevenAndHelpersThrow) {
    const Damage d = GetParam();
    const uint16_t a = alloc(0x10), b = alloc(0x10);
    alloc(0x10);
    ASSERT_TRUE(dos.release(a).ok);  // a free block below the damage
    const uint32_t h = uint32_t{b - 1u} << 4;
    m.memory.write(h, d.type);
    m.memory.write(h + 3, static_cast<uint8_t>(d.size));
    m.memory.write(h + 4, static_cast<uint8_t>(d.size >> 8));
    const std::vector<uint8_t> before = arena();

    const uint16_t calls[][3] = {{0x4800, 0, 0x08}, {0x4900, b, 0}, {0x4A00, b, 0x08}, {0x4A00, a, 0x20}};
    for (const auto& c : calls) {
        const Registers r = call(c[0], c[1], c[2]);
        EXPECT_TRUE(r.carry) << std::hex << c[0];
        EXPECT_EQ(r.ax, 7) << std::hex << c[0];
    }
    EXPECT_EQ(arena(), before);

    const std::function<void()> helpers[] = {
        [&] { dos.blocks(); },        [&] { dos.largestFree(); },     [&] { dos.isBlock(a); },
        [&] { dos.makeLargestFree(1); }, [&] { dos.releaseReserved(); },
    };
    for (const auto& helper : helpers) {
        try {
            helper();
            ADD_FAILURE() << "no DosArenaDamaged";
        } catch (const DosArenaDamaged& e) {
            EXPECT_NE(std::string(e.what()).find(d.names), std::string::npos) << e.what();
        }
    }
    EXPECT_EQ(arena(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Chains, DamagedArenaTest,
    ::testing::Values(
        Damage{"WrongType", 'Q', 0x10, "header at 1011 has type 51h"},
        Damage{"ZeroType", 0x00, 0x10, "header at 1011 has type 00h"},
        Damage{"PastTheEnd", 'M', 0x1000, "block at 1012 (1000h paragraphs) runs past"},
        Damage{"LastPastTheEnd", 'Z', 0x0FF0, "block at 1012 (0FF0h paragraphs) runs past"},
        // 1011h + 1 + FFEEh wraps to 1000h in 16 bits, the first header: a loop.
        Damage{"LoopsBack", 'M', 0xFFEE, "block at 1012 (FFEEh paragraphs) runs past"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DosArenaTest, InterruptLogKeepsTheRecentCallsAndCountsThemAll) {
    const size_t calls = InterruptLog::kKept + 10;
    for (size_t i = 0; i < calls; ++i) {
        Registers r;
        r.ax = 0x0F00;
        r.cx = static_cast<uint16_t>(i);
        m.interrupt(services::kVideoInterrupt, r);
    }
    EXPECT_EQ(m.interrupts.total(), calls);
    ASSERT_EQ(m.interrupts.size(), InterruptLog::kKept);
    EXPECT_EQ(m.interrupts.begin()->in.cx, 10);  // the oldest kept
    EXPECT_EQ(m.interrupts.back().in.cx, static_cast<uint16_t>(calls - 1));
    m.interrupts.clear();
    EXPECT_TRUE(m.interrupts.empty());
    EXPECT_EQ(m.interrupts.total(), 0u);
}

}  // namespace
}  // namespace vegadrv::machine
