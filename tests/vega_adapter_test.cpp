// The emulated Vega adapter at the level of its ports and memory window.

#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>
#include <utility>
#include <string>
#include <vector>

#include "case_names.hpp"
#include "machine/bus_op_log.hpp"
#include "machine/machine.hpp"
#include "machine/vega_adapter.hpp"

namespace vegadrv::machine {
namespace {

// Drives the emulated adapter through its index and data ports and its memory window, then checks
// planes, banks, counters and trace. Registers are set by pairs of port writes, while test memory
// is seeded and inspected directly by plane, bank and offset. A window read fills the latches that
// a later window write may combine with or store, so the order of those two calls matters. The
// later run tests give the same work to two adapters, one with a trace attached and one without,
// and compare what each leaves behind. The bank register F6h must be unlocked before it takes a
// value.
class AdapterTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so registers, planes and counters start fresh
    // and no test depends on another.
    VegaAdapter a;

    void seq(uint8_t index, uint8_t value) {
        a.portWrite(0x3C4, index);
        a.portWrite(0x3C5, value);
    }
    // Reading selects the register through the index port first, so one call makes two port
    // accesses and leaves that index selected.
    uint8_t readSeq(uint8_t index) {
        a.portWrite(0x3C4, index);
        return a.portRead(0x3C5);
    }
    void gc(uint8_t index, uint8_t value) {
        a.portWrite(0x3CE, index);
        a.portWrite(0x3CF, value);
    }
    void unlock() { seq(0x06, 0xEA); }
    // Seeds one byte address in the four planes without using the window, so neither the latches
    // nor the map mask take part. The array reference makes the compiler insist on exactly four
    // values, plane 0 first.
    void setPlanes(int bank, uint16_t offset, const uint8_t (&bytes)[4]) {
        for (int p = 0; p < 4; ++p) a.setPlaneByte(p, bank, offset, bytes[p]);
    }
};

struct WriteCase {
    const char* name;
    uint8_t function;  // graphics 03h
    uint8_t mapMask;
    uint8_t data;
    // One value per plane, plane 0 first. A plane whose mapMask bit is clear must still hold its
    // seed here.
    uint8_t expected[4];
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter. The expected
// bytes go through a vector of int because uint8_t elements could otherwise come out as
// characters.
void PrintTo(const WriteCase& c, std::ostream* os) {
    testing::Fields{os}("name", c.name)("function", c.function)("mapMask", c.mapMask)("data", c.data)(
        "expected", std::vector<int>(std::begin(c.expected), std::end(c.expected)));
}

// WithParamInterface adds GetParam to a fixture that already derives from Test, which keeps the
// port helpers available to the parameterized cases.
class WriteModeZeroTest : public AdapterTest, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(WriteModeZeroTest, CombinesTheDataWithTheLatchesInTheMappedPlanes) {
    const WriteCase c = GetParam();
    setPlanes(0, 0x1234, {0xF0, 0x0F, 0xAA, 0x55});
    gc(0x03, c.function);
    seq(0x02, c.mapMask);
    // This read loads the latches from the address written next. Without it the And, Or and Xor
    // cases would combine with stale latches and the checker would count faults.
    a.windowRead(0x1234);
    a.windowWrite(0x1234, c.data);
    // Xor with data 3Ch, for example: F0h becomes CCh, 0Fh becomes 33h, AAh becomes 96h and 55h
    // becomes 69h, each plane using its own latch.
    for (int p = 0; p < 4; ++p) EXPECT_EQ(a.planeByte(p, 0, 0x1234), c.expected[p]) << c.name << " plane " << p;
    EXPECT_EQ(a.counters.checkerFaults, 0u);
}

// The first four cases write all planes. Map mask 0Ah has bits 1 and 3 set, so those planes become
// 0Fh | 3Ch = 3Fh and 55h | 3Ch = 7Dh while planes 0 and 2 keep F0h and AAh. Mask 00h leaves the
// four seeds as they were.
INSTANTIATE_TEST_SUITE_P(
    Functions, WriteModeZeroTest,
    ::testing::Values(WriteCase{"Replace", 0x00, 0x0F, 0x3C, {0x3C, 0x3C, 0x3C, 0x3C}},
                      WriteCase{"And", 0x08, 0x0F, 0x3C, {0x30, 0x0C, 0x28, 0x14}},
                      WriteCase{"Or", 0x10, 0x0F, 0x3C, {0xFC, 0x3F, 0xBE, 0x7D}},
                      WriteCase{"Xor", 0x18, 0x0F, 0x3C, {0xCC, 0x33, 0x96, 0x69}},
                      WriteCase{"OrPlanes1And3", 0x10, 0x0A, 0x3C, {0xF0, 0x3F, 0xAA, 0x7D}},
                      WriteCase{"XorNoPlane", 0x18, 0x00, 0xFF, {0xF0, 0x0F, 0xAA, 0x55}}),
    testing::ByName());

TEST_F(AdapterTest, ReadMapSelectChoosesThePlaneAReadReturns) {
    setPlanes(1, 0x0010, {0x11, 0x22, 0x33, 0x44});
    unlock();
    // Bits 0-1 choose the write bank and bits 2-3 the read bank, so 05h puts both on bank 1, where
    // the bytes were seeded.
    seq(0xF6, 0x05);
    for (uint8_t p = 0; p < 4; ++p) {
        gc(0x04, p);
        // The seeds are multiples of 11h, so plane 2 must give 11h * 3 = 33h. A read from a wrong
        // plane cannot pass by chance.
        EXPECT_EQ(a.windowRead(0x0010), 0x11 * (p + 1));
    }
}

TEST_F(AdapterTest, WriteModeOneStoresTheLatchesAcrossSeparateReadAndWriteBanks) {
    setPlanes(1, 0x80E8, {0x12, 0x34, 0x56, 0x78});
    // The target starts as FFh in each plane, a value none of the source bytes has, so a plane
    // that was not copied shows up.
    setPlanes(0, 0x0100, {0xFF, 0xFF, 0xFF, 0xFF});
    unlock();
    seq(0xF6, 0xA4);  // read bank 1, write bank 0, high bits A
    EXPECT_EQ(a.readBank(), 1);
    EXPECT_EQ(a.writeBank(), 0);
    gc(0x05, 0x01);
    seq(0x02, 0x0F);
    // Fills the four latches from bank 1. In write mode 1 the next write stores them unchanged at
    // its own address, here in bank 0.
    a.windowRead(0x80E8);
    a.windowWrite(0x0100, 0x00);  // the data byte does not matter
    for (int p = 0; p < 4; ++p) {
        EXPECT_EQ(a.planeByte(p, 0, 0x0100), a.planeByte(p, 1, 0x80E8)) << "plane " << p;
        EXPECT_EQ(a.planeByte(p, 1, 0x0100), 0) << "bank 1 untouched, plane " << p;
    }
    EXPECT_EQ(readSeq(0xF6), 0xA4);
    // The write goes to a different address and bank than the read, yet it is no fault: a latch
    // copy is meant to move bytes, unlike a write in mode 0 that combines with them.
    EXPECT_EQ(a.counters.checkerFaults, 0u);
}

TEST_F(AdapterTest, ExtendedRegistersRespondOnlyAfterTheKey) {
    // While locked, the write is dropped: the register reads back 00h, the bank stays 0 and
    // bankWrites does not move.
    seq(0xF6, 0x05);
    EXPECT_EQ(readSeq(0xF6), 0x00);
    EXPECT_EQ(a.writeBank(), 0);
    EXPECT_EQ(a.counters.bankWrites, 0u);
    unlock();
    seq(0xF6, 0xC5);
    EXPECT_EQ(readSeq(0xF6), 0xC5);  // bits 4-7 as written
    EXPECT_EQ(a.counters.bankWrites, 1u);
    // A mode set locks the extended registers again and clears the low four bits of F6h, but the
    // stored C0h survives. It can be seen only after a second unlock, since the locked register
    // reads as 00h.
    a.resetForModeSet();
    EXPECT_EQ(readSeq(0xF6), 0x00);  // locked again
    unlock();
    EXPECT_EQ(readSeq(0xF6), 0xC0);  // bank bits cleared, high bits kept
}

TEST_F(AdapterTest, BankValuesTwoAndThreeReachBanksZeroAndOne) {
    // The two banks hold different bytes at the same offset, so the value read tells which bank
    // answered. Only plane 0 is seeded, the plane a read returns while read map select is
    // untouched.
    a.setPlaneByte(0, 0, 0x0020, 0x0A);
    a.setPlaneByte(0, 1, 0x0020, 0x1B);
    unlock();
    seq(0xF6, 0x08);  // read bank 2
    EXPECT_EQ(a.windowRead(0x0020), 0x0A);
    seq(0xF6, 0x0C);  // read bank 3
    EXPECT_EQ(a.windowRead(0x0020), 0x1B);
}

// The checker ties a latch-dependent write to the window read just before it: same bank, same
// offset, and not already used by another write. Each step below breaks one of these conditions,
// and the running total shows which steps are counted.
TEST_F(AdapterTest, CheckerCountsWritesThatDependOnLatchesOfAnotherByte) {
    gc(0x03, 0x10);  // OR: the result depends on the latches
    a.windowWrite(0x0000, 0x80);  // never read
    EXPECT_EQ(a.counters.checkerFaults, 1u);
    a.windowRead(0x0001);
    a.windowWrite(0x0002, 0x80);  // read another byte
    EXPECT_EQ(a.counters.checkerFaults, 2u);
    // The correct pairing, read then write of the same byte, leaves the total at 2.
    a.windowRead(0x0003);
    a.windowWrite(0x0003, 0x80);
    EXPECT_EQ(a.counters.checkerFaults, 2u);
    // The previous write used up the read. The latches still hold the byte from before that write,
    // so combining with them again would lose its bit 80h.
    a.windowWrite(0x0003, 0x40);  // a second write on the same read
    EXPECT_EQ(a.counters.checkerFaults, 3u);

    unlock();
    // The OR function is still set, so the write below depends on the latches. They come from bank
    // 0 while the write goes to bank 1, and the equal offset does not save it.
    a.windowRead(0x0004);  // bank 0
    seq(0xF6, 0x05);
    a.windowWrite(0x0004, 0x80);  // same offset, bank 1
    EXPECT_EQ(a.counters.checkerFaults, 4u);
}

// No window read precedes these writes, so a fault would be counted for each one whose result used
// the latches. AND with 00h gives 00h and OR with FFh gives FFh whatever the latches hold.
TEST_F(AdapterTest, CheckerIgnoresWritesWhoseResultIgnoresTheLatches) {
    gc(0x03, 0x08);
    a.windowWrite(0x0000, 0x00);  // AND 00h
    gc(0x03, 0x10);
    a.windowWrite(0x0001, 0xFF);  // OR FFh
    gc(0x03, 0x00);
    a.windowWrite(0x0002, 0x5A);  // replace
    gc(0x03, 0x18);
    seq(0x02, 0x00);
    a.windowWrite(0x0003, 0x5A);  // no plane written
    EXPECT_EQ(a.counters.checkerFaults, 0u);
    seq(0x02, 0x0F);
    gc(0x03, 0x08);
    // AND with 01h keeps bit 0 of the latch, so the stored byte varies with it and the missing
    // read counts.
    a.windowWrite(0x0004, 0x01);  // AND with a bit kept: depends
    EXPECT_EQ(a.counters.checkerFaults, 1u);
}

TEST_F(AdapterTest, WriteModesTwoAndThreeStoreNothingAndCountAFaultEachWrite) {
    for (const uint8_t mode : {uint8_t{2}, uint8_t{3}}) {
        // Both modes run on the same adapter. The counters are cleared so that the totals below
        // belong to one mode.
        a.resetCounters();
        setPlanes(0, 0x0040, {0x11, 0x22, 0x33, 0x44});
        gc(0x05, mode);
        a.windowRead(0x0040);  // a read first does not make the write good
        a.windowWrite(0x0040, 0xFF);
        a.windowWrite(0x0041, 0x00);
        // The seeds 11h, 22h, 33h and 44h must survive although FFh was written after a proper
        // read.
        for (int p = 0; p < 4; ++p) EXPECT_EQ(a.planeByte(p, 0, 0x0040), 0x11 * (p + 1)) << "mode " << int{mode};
        EXPECT_EQ(a.planeByte(0, 0, 0x0041), 0) << "mode " << int{mode};
        EXPECT_EQ(a.counters.checkerFaults, 2u) << "mode " << int{mode};
        // The refused writes still count as window traffic, next to their two faults.
        EXPECT_EQ(a.counters.windowWrites, 2u) << "mode " << int{mode};
    }
}

// An index write and the data access after it both count for the selected register. Three helper
// calls therefore make 3 * 2 = 6 port accesses: two for graphics 03h and four for sequencer 02h.
TEST_F(AdapterTest, CountsPortAccessesPerRegisterAndWindowTraffic) {
    BusOpLog trace;
    a.trace = &trace;
    gc(0x03, 0x10);
    seq(0x02, 0x0F);
    readSeq(0x02);
    a.windowRead(0x0007);
    a.windowWrite(0x0007, 0x01);
    EXPECT_EQ(a.counters.portAccesses, 6u);
    EXPECT_EQ(a.counters.graphicsAccesses[0x03], 2u);
    EXPECT_EQ(a.counters.sequencerAccesses[0x02], 4u);
    EXPECT_EQ(a.counters.windowReads, 1u);
    EXPECT_EQ(a.counters.windowWrites, 1u);
    // The six port accesses come first in the trace, so the window read is entry 6 and the write
    // entry 7. The size is asserted before those entries are indexed.
    ASSERT_EQ(trace.size(), 8u);
    EXPECT_EQ(trace[6].kind, BusOpKind::WindowRead);
    EXPECT_EQ(trace[7].kind, BusOpKind::WindowWrite);
    EXPECT_EQ(trace[7].address, 0x0007);
    EXPECT_EQ(trace[7].value, 0x01);
}

// The indexed calls (one call for index and data) against the same accesses
// made port by port: the registers, what reads return, the banks and every
// counter agree, the extended registers locked and unlocked.
TEST(AdapterIndexed, MatchThePortPairsTheyStandFor) {
    VegaAdapter ports, indexed;
    struct Access {
        uint16_t indexPort;
        uint8_t index;
        // Wider than a byte so that -1 can mark a read while 00h to FFh stay usable as data.
        int value;  // -1: a read
    };
    // The order matters: F6h is written and read before the key EAh goes to register 06h, then
    // written twice with the same value. Near the end register 06h receives 00h and F6h is tried
    // once more.
    const Access accesses[] = {
        {0x3C4, 0xF6, 0x05}, {0x3C4, 0xF6, -1}, {0x3C4, 0x06, 0xEA}, {0x3C4, 0xF6, 0x05}, {0x3C4, 0xF6, 0x05},
        {0x3C4, 0xF6, -1},   {0x3C4, 0x02, 0x03}, {0x3C4, 0x02, -1},  {0x3CE, 0x03, 0x10}, {0x3CE, 0x03, 0x10},
        {0x3CE, 0x03, -1},   {0x3C4, 0xF6, 0xC0}, {0x3C4, 0x06, 0x00}, {0x3C4, 0xF6, 0x05}, {0x3C4, 0xF6, -1},
    };
    for (const Access& x : accesses) {
        const bool sequencer = x.indexPort == 0x3C4;
        // Only the port-by-port adapter needs this step. The other one receives index and data in
        // a single call below, which must count as the same two accesses.
        ports.portWrite(x.indexPort, x.index);
        if (x.value < 0) {
            const uint8_t expected = ports.portRead(static_cast<uint16_t>(x.indexPort + 1));
            EXPECT_EQ(sequencer ? indexed.indexedSequencerRead(x.index) : indexed.indexedGraphicsRead(x.index),
                      expected)
                << "read of " << std::hex << int{x.index};
            continue;
        }
        const auto value = static_cast<uint8_t>(x.value);
        ports.portWrite(static_cast<uint16_t>(x.indexPort + 1), value);
        if (sequencer) indexed.indexedSequencerWrite(x.index, value);
        else indexed.indexedGraphicsWrite(x.index, value);
        // Banks are compared after each write, not only at the end, because a later bank write
        // could hide an earlier difference.
        EXPECT_EQ(indexed.readBank(), ports.readBank());
        EXPECT_EQ(indexed.writeBank(), ports.writeBank());
    }
    // Covers all 256 indexes, including registers the sequence never names, so an access stored or
    // counted under a wrong index is found too.
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(indexed.sequencer(static_cast<uint8_t>(i)), ports.sequencer(static_cast<uint8_t>(i)));
        EXPECT_EQ(indexed.graphics(static_cast<uint8_t>(i)), ports.graphics(static_cast<uint8_t>(i)));
        EXPECT_EQ(indexed.counters.sequencerAccesses[i], ports.counters.sequencerAccesses[i]);
        EXPECT_EQ(indexed.counters.graphicsAccesses[i], ports.counters.graphicsAccesses[i]);
    }
    EXPECT_EQ(indexed.counters.portAccesses, ports.counters.portAccesses);
    EXPECT_EQ(indexed.counters.bankWrites, ports.counters.bankWrites);
}

// A word read through the window is two byte reads, low byte first: the
// order decides the latches the next write uses and what the trace shows.
TEST(MachineWindow, WordAccessesTakeTheLowByteFirst) {
    Machine m;
    m.adapter.setPlaneByte(0, 0, 0x1000, 0x34);
    m.adapter.setPlaneByte(0, 0, 0x1001, 0x12);
    BusOpLog trace;
    m.adapter.trace = &trace;
    // FarPtr takes the offset first, then the segment. Byte 34h at 1000h is the low half and 12h
    // at 1001h the high half, giving 1234h.
    EXPECT_EQ(m.readWord(FarPtr{0x1000, 0xA000}), 0x1234);
    m.writeWord(FarPtr{0x2000, 0xA000}, 0xBEEF);
    // The log is destroyed before the machine, being declared after it, so the pointer is dropped
    // while both exist.
    m.adapter.trace = nullptr;
    ASSERT_EQ(trace.size(), 4u);
    const BusOpKind kinds[] = {BusOpKind::WindowRead, BusOpKind::WindowRead, BusOpKind::WindowWrite,
                               BusOpKind::WindowWrite};
    const uint16_t addresses[] = {0x1000, 0x1001, 0x2000, 0x2001};
    const uint8_t values[] = {0x34, 0x12, 0xEF, 0xBE};
    for (size_t i = 0; i < trace.size(); ++i) {
        EXPECT_EQ(trace[i].kind, kinds[i]) << i;
        EXPECT_EQ(trace[i].address, addresses[i]) << i;
        EXPECT_EQ(trace[i].value, values[i]) << i;
    }
}

// Runs, batches and whole walks against the same accesses made byte by byte: an adapter
// with a trace attached takes the byte path, one without takes the run's own
// loops. Across the register settings that change what a write does or
// whether the checker counts it, both must leave the same memory, counters,
// latches and checker state (the last two shown by a probe: a latch copy and
// a latch-dependent write with no read).
TEST(AdapterRuns, MatchTheSameAccessesMadeByteByByte) {
    // Each case gives both adapters the same memory, registers and prior read, performs one
    // operation, then probes the state it left. Only the bytewise adapter has a trace during the
    // operation, which is what sends it down the byte path.
    VegaAdapter fast, bytewise;
    BusOpLog log;
    bytewise.trace = &log;
    VegaAdapter* const both[] = {&fast, &bytewise};
    const auto ports = [&](uint16_t port, uint8_t index, uint8_t value) {
        for (VegaAdapter* a : both) {
            a->portWrite(port, index);
            a->portWrite(static_cast<uint16_t>(port + 1), value);
        }
    };
    ports(0x3C4, 0x06, 0xEA);
    // Offset 120h appears twice in a row, so the second entry must work on the result of the
    // first. The offsets also go backwards at the end, and 00h and FFh are data whose effect under
    // AND or OR ignores the latches.
    const WindowByte batch[] = {{0x120, 0x81}, {0x120, 0x18}, {0x121, 0xFF}, {0x1FF, 0x00}, {0x100, 0x3C}};
    int cases = 0;
    for (const uint8_t mode : {0, 1, 2})
        for (const uint8_t function : {0x00, 0x08, 0x10, 0x18})
            for (const uint8_t bitMask : {0xFF, 0x3C})
                for (const uint8_t mapMask : {0x0F, 0x05, 0x00})
                    for (const uint8_t banks : {0x00, 0x05, 0x04})
                        for (const bool readFirst : {false, true})
                            for (const uint8_t data : {0x00, 0xFF, 0xA5})
                                for (int op = 0; op < 10; ++op) {
                                    SCOPED_TRACE(::testing::Message()
                                                 << "mode " << int{mode} << " function " << int{function}
                                                 << " bit mask " << int{bitMask} << " map mask " << int{mapMask}
                                                 << " banks " << int{banks} << " read first " << readFirst
                                                 << " data " << int{data} << " op " << op);
                                    ++cases;
                                    // Emptying the log for each case keeps it from growing over
                                    // the thousands of cases.
                                    log.clear();
                                    for (VegaAdapter* a : both) {
                                        // Restores the starting point, since the previous case
                                        // left both its settings and its results behind. The seed
                                        // formula gives neighbouring offsets, planes and banks
                                        // different bytes, so a mix-up between them changes the
                                        // result.
                                        a->resetForModeSet();
                                        for (uint16_t o = 0xF0; o < 0x210; ++o)
                                            for (int p = 0; p < 4; ++p)
                                                for (int bank = 0; bank < 2; ++bank)
                                                    a->setPlaneByte(p, bank, o,
                                                                    static_cast<uint8_t>(o * 7 + p * 31 + bank * 90));
                                    }
                                    ports(0x3C4, 0x06, 0xEA);
                                    // 00h reads and writes bank 0 and 05h does both in bank 1. 04h
                                    // reads bank 1 but writes bank 0, so a read and a write at one
                                    // offset touch different bytes.
                                    ports(0x3C4, 0xF6, banks);
                                    ports(0x3C4, 0x02, mapMask);
                                    ports(0x3CE, 0x03, function);
                                    ports(0x3CE, 0x08, bitMask);
                                    ports(0x3CE, 0x05, mode);
                                    for (VegaAdapter* a : both) {
                                        // Cleared after the registers are set, so the counters
                                        // cover the first window read, the operation and the
                                        // probes.
                                        a->resetCounters();
                                        (void)a->windowRead(readFirst ? 0x100 : 0x1F0);
                                        // The read just before leaves the latches and the checker
                                        // either on the first byte of the run, 100h, or on the
                                        // unrelated byte 1F0h. A run that only writes, such as op
                                        // 1, starts from that state.
                                        if (op == 0) a->modifyRun(0x100, 0x100, data);
                                        else if (op == 1) a->writeRun(0x100, 0x100, data);
                                        else if (op == 2) a->modifyBytes(batch, 5);
                                        else if (op == 3) a->modifyColumn(0x105, 3, 0xFF003C00u | data);
                                        else if (op == 4) a->modifyPixelRow(0x120, 5, 20, 0x00FFFF00u | data);
                                        else if (op == 5) {
                                            // 20 pixels along X over three rows, dashed
                                            LineWalk w{0x100, 3, 2, -15, 4, -34, 1, 128, 20, 0, true,
                                                       0xFFFF0000u | data};
                                            a->modifyLine(w);
                                        } else if (op == 6) {
                                            // This walk runs along the rows and its rowBytes is 0.
                                            // With e at 1 the first step turns and moves x from 9
                                            // to 8; e is then 1 - 4 = -3, so the next step goes
                                            // straight.
                                            LineWalk w{0x100, 9, 2, 1, 2, -4, -1, 0, 3, 0, false, 0xFFFFFFFFu};
                                            a->modifyLine(w);
                                        } else if (op == 7) {
                                            // one to six bytes a row, over each other's bytes
                                            for (uint8_t bytes = 1; bytes <= 6; ++bytes) {
                                                const bool first = bytes % 2 == 0;
                                                // The row length is an optional first byte, the full
                                                // bytes and one last byte. A length of 6 has a first
                                                // byte, so full is 6 - 1 - 1 = 4; a length of 5 has
                                                // none, and full is 5 - 1 = 4 as well.
                                                const auto full = static_cast<uint8_t>(bytes - 1 - (first ? 1 : 0));
                                                a->modifyRows(static_cast<uint16_t>(0x100 + 3 * bytes), 3,
                                                              RowBytes{0x0F, data, 0xF0, full, first});
                                            }
                                        } else if (op == 8) {
                                            a->windowModify(0x120, data);
                                        } else {
                                            // Nine full bytes and a last one make ten bytes in
                                            // each of two rows, longer than the rows of op 7. The
                                            // first byte is unused because its flag is false.
                                            a->modifyRows(0x105, 2, RowBytes{0x00, data, 0x80, 9, false});
                                        }
                                        // From here both adapters run without a trace, so the
                                        // probes take the same path in each and differ only if the
                                        // operation left different state.
                                        a->trace = nullptr;
                                        // A write with no read of its own. Whether it counts as a
                                        // fault depends on the last read the checker remembers, so
                                        // the fault counters compared below expose a difference.
                                        a->windowWrite(0x100, 0x42);  // the checker's state
                                        a->portWrite(0x3CE, 0x05);
                                        a->portWrite(0x3CF, 0x01);
                                        // Write mode 1 copies the latches to 208h, an offset none
                                        // of the operations writes. It lies in the compared range,
                                        // so unequal latches show as unequal plane bytes, provided
                                        // the map mask selects the plane.
                                        a->windowWrite(0x208, 0x00);  // the latches
                                    }
                                    bytewise.trace = &log;
                                    EXPECT_EQ(fast.counters.windowReads, bytewise.counters.windowReads);
                                    EXPECT_EQ(fast.counters.windowWrites, bytewise.counters.windowWrites);
                                    // ASSERT leaves the test at the first mismatch, so later cases
                                    // do not repeat the same failure.
                                    ASSERT_EQ(fast.counters.checkerFaults, bytewise.counters.checkerFaults);
                                    for (uint16_t o = 0xF0; o < 0x210; ++o)
                                        for (int p = 0; p < 4; ++p)
                                            for (int bank = 0; bank < 2; ++bank)
                                                ASSERT_EQ(fast.planeByte(p, bank, o), bytewise.planeByte(p, bank, o))
                                                    << "offset " << o << " plane " << p << " bank " << bank;
                                }
    // The factors are the loop sizes in order, 12960 cases together. Changing a list above means
    // changing its factor here.
    EXPECT_EQ(cases, 3 * 4 * 2 * 3 * 3 * 2 * 3 * 10);
    EXPECT_FALSE(log.empty());  // the byte path did run (the last case)
}

// A row whose last byte is the window's last, in bank 1: the same bytes as
// made one by one, and nothing past them.
TEST(AdapterRuns, RowsEndingAtTheWindowsLastByte) {
    VegaAdapter fast, bytewise;
    BusOpLog log;
    bytewise.trace = &log;
    for (VegaAdapter* a : {&fast, &bytewise}) {
        a->portWrite(0x3C4, 0x06);
        a->portWrite(0x3C5, 0xEA);
        a->portWrite(0x3C4, 0xF6);
        a->portWrite(0x3C5, 0x05);
        for (const uint16_t o : {0xFF7E, 0xFF7F, 0xFFFE, 0xFFFF}) a->setPlaneByte(0, 1, o, 0x42);
        // Rows are 128 bytes apart, so two rows starting at FF7Fh end at FFFFh. With no first and
        // no full bytes each row is only its last byte, 81h, and the 42h bytes just before must
        // stay.
        a->modifyRows(0xFF7F, 2, RowBytes{0x00, 0xFF, 0x81, 0, false});
    }
    for (const uint16_t o : {0xFF7E, 0xFF7F, 0xFFFE, 0xFFFF})
        EXPECT_EQ(fast.planeByte(0, 1, o), bytewise.planeByte(0, 1, o)) << o;
    // A fixed value as well, because the comparison above would also pass if both adapters were
    // wrong in the same way.
    EXPECT_EQ(fast.planeByte(0, 1, 0xFFFF), 0x81);
    EXPECT_EQ(fast.counters.windowWrites, bytewise.counters.windowWrites);
}

TEST(AdapterRuns, HandTheTraceEveryAccessInOrder) {
    VegaAdapter a;
    BusOpLog log;
    a.trace = &log;
    // Each byte of a modifying run is read and then written before the next one. FFFEh with length
    // 2 ends exactly at the window's last byte.
    a.modifyRun(0xFFFE, 2, 0x0F);
    // A writing run makes no reads, so it adds a single entry.
    a.writeRun(0x0010, 1, 0x00);
    const WindowByte batch[] = {{0x0200, 0x80}, {0x0200, 0x40}};
    a.modifyBytes(batch, 2);
    // The lowest byte of the mask goes to the first row and the next byte one row, 80h, further
    // down: 81h at FF00h, then FFh at FF80h.
    a.modifyColumn(0xFF00, 2, 0x0000FF81);
    // Two pixels starting at bit position 7 straddle a byte boundary: the last pixel of 0400h is
    // mask 01h and the first of 0401h is mask 80h.
    a.modifyPixelRow(0x0400, 7, 2, 0xFFFFFFFF);
    // Reads return 0 from untouched memory, except the second read of 0200h, which must already
    // see the 80h written by the batch entry before it.
    const struct {
        BusOpKind kind;
        uint16_t address;
        uint8_t value;
    } expected[] = {{BusOpKind::WindowRead, 0xFFFE, 0},    {BusOpKind::WindowWrite, 0xFFFE, 0x0F},
                    {BusOpKind::WindowRead, 0xFFFF, 0},    {BusOpKind::WindowWrite, 0xFFFF, 0x0F},
                    {BusOpKind::WindowWrite, 0x0010, 0x00}, {BusOpKind::WindowRead, 0x0200, 0},
                    {BusOpKind::WindowWrite, 0x0200, 0x80}, {BusOpKind::WindowRead, 0x0200, 0x80},
                    {BusOpKind::WindowWrite, 0x0200, 0x40}, {BusOpKind::WindowRead, 0xFF00, 0},
                    {BusOpKind::WindowWrite, 0xFF00, 0x81}, {BusOpKind::WindowRead, 0xFF80, 0},
                    {BusOpKind::WindowWrite, 0xFF80, 0xFF}, {BusOpKind::WindowRead, 0x0400, 0},
                    {BusOpKind::WindowWrite, 0x0400, 0x01}, {BusOpKind::WindowRead, 0x0401, 0},
                    {BusOpKind::WindowWrite, 0x0401, 0x80}};
    // An unequal length must stop the test here, since the loop below indexes both sequences up to
    // the log's size.
    ASSERT_EQ(log.size(), std::size(expected));
    for (size_t i = 0; i < log.size(); ++i) {
        EXPECT_EQ(log[i].kind, expected[i].kind) << i;
        EXPECT_EQ(log[i].address, expected[i].address) << i;
        EXPECT_EQ(log[i].value, expected[i].value) << i;
    }
}


// A line walk stops where a row step leaves the window's bank, its fields at
// the next pixel: the row and the offset of that row in the other bank.
TEST(AdapterRuns, LineWalkStopsWhereItsRowLeavesTheBank) {
    VegaAdapter a;
    // Row 511 starts at 511 * 128 = FF80h. After one pixel, e at 1 makes the step turn, and adding
    // 128 wraps the 16-bit offset to 0000h, the start of row 512 in the other bank. Four of five
    // pixels remain.
    LineWalk down{0xFF80, 8, 511, 1, 2, -2, 1, 128, 5, 0, true, 0xFFFFFFFFu};  // a diagonal down along X
    a.modifyLine(down);
    EXPECT_EQ(down.count, 4);
    EXPECT_EQ(down.row, 512);
    EXPECT_EQ(down.rowOffset, 0x0000);
    EXPECT_EQ(down.x, 9);
    EXPECT_EQ(down.phase, 1);
    // The opposite direction: the row step is -128 held as an unsigned 16-bit value, so 0000h
    // wraps to FF80h while the row goes from 512 to 511.
    LineWalk up{0x0000, 8, 512, 1, 2, -2, -1, static_cast<uint16_t>(-128), 5, 0, true, 0xFFFFFFFFu};
    a.modifyLine(up);
    EXPECT_EQ(up.count, 4);
    EXPECT_EQ(up.row, 511);
    EXPECT_EQ(up.rowOffset, 0xFF80);
    // Along the rows each pixel moves down one row even when e never turns, so this walk leaves
    // the bank after its first pixel.
    LineWalk rows{0xFF80, 8, 511, 0, 0, 0, 1, 0, 3, 0, false, 0xFFFFFFFFu};
    a.modifyLine(rows);
    EXPECT_EQ(rows.count, 2);
    EXPECT_EQ(rows.row, 512);
    EXPECT_EQ(rows.rowOffset, 0x0000);
    // A shallow line on the bank's last row: four straight steps, then the
    // fifth pixel's step turns and leaves.
    LineWalk shallow{0xFF80, 0, 511, -7, 2, -14, 1, 128, 20, 0, true, 0xFFFFFFFFu};
    a.modifyLine(shallow);
    EXPECT_EQ(shallow.count, 15);
    EXPECT_EQ(shallow.x, 5);
    // e goes -7, -5, -3, -1, 1 over the four straight steps. The fifth step turns and adds -14,
    // giving -13. Five pixels are drawn, leaving 20 - 5 = 15 with x and phase at 5.
    EXPECT_EQ(shallow.e, -13);
    EXPECT_EQ(shallow.row, 512);
    EXPECT_EQ(shallow.rowOffset, 0x0000);
    EXPECT_EQ(shallow.phase, 5);
    // One read and one write per pixel: three single-pixel walks and the five of the shallow line.
    // Those five share one byte and are still not merged.
    EXPECT_EQ(a.counters.windowReads, 8u);
    EXPECT_EQ(a.counters.windowWrites, 8u);
}

// Line walks, as the driver hands them over (both ends on the screen, the
// bank switched where the walk stops), against the same pixels made byte by
// byte: lines along X and along the rows, shallow to steep, up and down,
// many across the banks' edge at row 512, solid and dashed from any phase,
// in every function and with a partial map mask and bit mask. Both must
// leave the same screen, the same walk fields after each call, counters and
// latches.
TEST(AdapterRuns, LineWalksMatchTheirPixelsMadeByteByByte) {
    VegaAdapter fast, bytewise;
    BusOpLog log;
    VegaAdapter* const both[] = {&fast, &bytewise};
    const auto ports = [&](uint16_t port, uint8_t index, uint8_t value) {
        for (VegaAdapter* a : both) {
            a->portWrite(port, index);
            a->portWrite(static_cast<uint16_t>(port + 1), value);
        }
    };
    // The fixed seed makes each run draw the same lines, so a failure can be repeated.
    uint32_t seed = 11;
    const auto next = [&](uint32_t range) {
        // Unsigned arithmetic wraps without undefined behaviour. The lowest bits of such a
        // generator repeat quickly, so the value is taken from bit 8 upwards.
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 8) % range);
    };
    // Filled once before the loops. Lines are drawn over the results of earlier ones, so both
    // adapters must stay equal throughout.
    for (VegaAdapter* a : both)
        for (int bank = 0; bank < 2; ++bank)
            for (uint32_t offset = 0; offset < 0x10000u; ++offset)
                for (int plane = 0; plane < 4; ++plane)
                    a->setPlaneByte(plane, bank, static_cast<uint16_t>(offset),
                                    static_cast<uint8_t>(offset * 13 + plane * 71 + bank * 5));
    ports(0x3C4, 0x06, 0xEA);
    // Rows 0 to 511 are in bank 0 and the rest in bank 1. Read and write bank are switched
    // together so each pixel's read and write meet the same byte.
    const auto selectBank = [&](int row) { ports(0x3C4, 0xF6, row < 512 ? 0x00 : 0x05); };
    std::vector<uint8_t> fastScreen(VegaAdapter::kWidth * VegaAdapter::kHeight), byteScreen(fastScreen.size());
    for (const uint8_t function : {0x00, 0x08, 0x10, 0x18})
        for (const auto& [mapMask, bitMask] : {std::pair<uint8_t, uint8_t>{0x0F, 0xFF}, {0x05, 0x3C}}) {
            ports(0x3C4, 0x02, mapMask);
            ports(0x3CE, 0x03, function);
            ports(0x3CE, 0x08, bitMask);
            for (int line = 0; line < 60; ++line) {
                // Every fourth line near the banks' edge, the rest anywhere.
                const bool edge = line % 4 != 0;
                int x1 = next(1024), row1 = edge ? 500 + next(24) : next(768);
                int x2 = next(1024), row2 = edge ? 480 + next(64) : next(768);
                if (line % 8 == 1) x2 = x1 + next(9) - 4;  // steep
                if (line % 8 == 3) row2 = row1 + next(5) - 2;  // shallow
                // An exact diagonal, walked downward as one that turns at
                // every step (as the driver hands it over).
                const bool diagonal = line % 8 == 5;
                if (diagonal) {
                    // Leaves room for the longest diagonal, 40 rows: row2 is at most 740, and x2
                    // stays between 24 and 999 whichever way the line leans.
                    x1 = 64 + next(896), row1 = row1 < 700 ? row1 : 700;
                    row2 = row1 + 1 + next(40);
                    x2 = x1 + (line % 16 < 8 ? 1 : -1) * (row2 - row1);
                }
                // The steep variant may step up to four pixels past either side, so x2 is brought
                // back onto the screen.
                x2 = x2 < 0 ? 0 : x2 > 1023 ? 1023 : x2;
                const bool alongX = !diagonal && std::abs(x2 - x1) > std::abs(row2 - row1);
                int a1 = alongX ? x1 : row1, b1 = alongX ? row1 : x1, a2 = alongX ? x2 : row2, b2 = alongX ? row2 : x2;
                // The longer axis has no extent here, so both ends are the same pixel and there is
                // no line to walk.
                if (a1 == a2) continue;
                // Walks go upwards along their longer axis. Both ends are swapped together, and
                // the direction of the shorter axis is left to minorStep.
                if (a1 > a2) {
                    std::swap(a1, a2);
                    std::swap(b1, b2);
                }
                const int da = a2 - a1, db = std::abs(b2 - b1), minorStep = b1 <= b2 ? 1 : -1;
                const int row = alongX ? b1 : a1, x = alongX ? a1 : b1;
                // Solid, the dash pattern, and masks of any bits.
                const uint32_t masks = line % 3 == 0 ? 0xFFFFFFFFu : line % 3 == 1 ? 0x0000FFFFu : 0x5A3C81FFu;
                const auto phase = static_cast<uint8_t>(masks == 0xFFFFFFFFu ? 0 : line % 4);
                SCOPED_TRACE(::testing::Message() << "function " << int{function} << " map mask " << int{mapMask}
                                                  << " line " << x1 << "," << row1 << " to " << x2 << "," << row2
                                                  << " masks " << std::hex << masks << " phase " << int{phase});
                selectBank(row);
                LineWalk first[2], last[2];  // the fields after each call
                for (int i = 0; i < 2; ++i) {
                    VegaAdapter* const a = both[i];
                    a->trace = a == &bytewise ? &log : nullptr;
                    // The offset is cut to 16 bits, so row 600 gives 76800 - 65536 = 2C00h within
                    // bank 1. For da = 19 and db = 2 the error starts at -15, a straight step adds
                    // 4, a turning step adds -34, and 20 pixels are walked, both ends included.
                    LineWalk w{static_cast<uint16_t>(row * 128), static_cast<int16_t>(x), static_cast<int16_t>(row),
                               static_cast<int16_t>(2 * db - da), static_cast<int16_t>(2 * db),
                               static_cast<int16_t>(2 * db - 2 * da), static_cast<int16_t>(minorStep),
                               static_cast<uint16_t>(minorStep * 128), static_cast<uint16_t>(da + 1), phase, alongX,
                               masks};
                    // With both increments 0, e stays at 1 and every step turns. The walk goes
                    // along the rows, so rowBytes is 0 and only minorStep moves it sideways.
                    if (diagonal) w.e = 1, w.straight = 0, w.diagonal = 0, w.rowBytes = 0;
                    a->modifyLine(w);
                    first[i] = w;
                    // Pixels remain only if the walk stopped at the banks' edge. The bank is
                    // chosen from the row it stopped at, and one more call is enough because a
                    // line crosses row 512 at most once.
                    if (w.count != 0) {
                        a->portWrite(0x3C4, 0xF6);
                        a->portWrite(0x3C5, w.row < 512 ? 0x00 : 0x05);
                        a->modifyLine(w);
                    }
                    last[i] = w;
                    a->trace = nullptr;
                    // The latches, stored by a latch copy off the screen.
                    a->portWrite(0x3CE, 0x05);
                    a->portWrite(0x3CF, 0x01);
                    a->windowWrite(0xF000, 0x00);
                    // Back to write mode 0 for the next line. Graphics index 05h is still selected
                    // from the probe, so the data port alone is enough.
                    a->portWrite(0x3CF, 0x00);
                }
                // The first pair shows where each adapter stopped, the second how it ended.
                // Comparing just the end would miss a walk that stopped at the wrong pixel and
                // then recovered.
                for (const auto& [mine, theirs] : {std::pair{first[0], first[1]}, {last[0], last[1]}}) {
                    EXPECT_EQ(mine.count, theirs.count);
                    EXPECT_EQ(mine.x, theirs.x);
                    EXPECT_EQ(mine.row, theirs.row);
                    EXPECT_EQ(mine.rowOffset, theirs.rowOffset);
                    EXPECT_EQ(mine.e, theirs.e);
                    EXPECT_EQ(mine.phase, theirs.phase);
                }
                log.clear();
                for (int plane = 0; plane < 4; ++plane)
                    ASSERT_EQ(fast.planeByte(plane, fast.writeBank(), 0xF000),
                              bytewise.planeByte(plane, bytewise.writeBank(), 0xF000));
                ASSERT_EQ(fast.counters.windowReads, bytewise.counters.windowReads);
                ASSERT_EQ(fast.counters.windowWrites, bytewise.counters.windowWrites);
                ASSERT_EQ(fast.counters.checkerFaults, bytewise.counters.checkerFaults);
                fast.readScreen(fastScreen.data());
                bytewise.readScreen(byteScreen.data());
                ASSERT_EQ(fastScreen, byteScreen);
            }
        }
}

// The screen as pixel values, against the planes read pixel by pixel: every
// plane's bit at every position of a byte, in both banks.
TEST(AdapterScreen, ReadScreenGivesEachPixelItsFourPlaneBits) {
    VegaAdapter a;
    uint32_t seed = 7;
    // Bank 0 holds 10000h bytes, 512 rows of 128, and bank 1 needs only 8000h for the remaining
    // 256, together the 768 rows of the screen.
    for (int bank = 0; bank < 2; ++bank)
        for (uint32_t offset = 0; offset < (bank == 0 ? 0x10000u : 0x8000u); ++offset)
            for (int plane = 0; plane < 4; ++plane) {
                seed = seed * 1103515245u + 12345u;
                // Bits 16 to 23 vary better than the low bits of the generator, so the planes do
                // not repeat one another in a short pattern.
                a.setPlaneByte(plane, bank, static_cast<uint16_t>(offset), static_cast<uint8_t>(seed >> 16));
            }
    std::vector<uint8_t> screen(VegaAdapter::kWidth * VegaAdapter::kHeight);
    a.readScreen(screen.data());
    for (int row = 0; row < VegaAdapter::kHeight; ++row)
        for (int x = 0; x < VegaAdapter::kWidth; ++x)
            ASSERT_EQ(screen[static_cast<size_t>(row) * VegaAdapter::kWidth + static_cast<size_t>(x)], a.pixel(x, row))
                << "x " << x << " row " << row;
}
}  // namespace
}  // namespace vegadrv::machine
