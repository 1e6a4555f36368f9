// Bank selection, pixel addressing and the register set-ups, driven on the
// driver directly after the display has been opened.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "case_names.hpp"
#include "display/adapter_registers.hpp"
#include "display/banks.hpp"
#include "display/frame_tables.hpp"
#include "display/register_setups.hpp"
#include "display/row_steps.hpp"
#include "driver_fixture.hpp"
#include "machine/bus_op_log.hpp"

namespace vegadrv {
namespace {

// Checks the display primitives against two records that have to agree: the bank the driver
// remembers in state.currentBank, and what the adapter holds in its registers and counters. The
// fixture opens the display first and then clears the counters, so a count in a test starts from
// that test's own work. Selecting a bank the driver already remembers costs nothing, so tests that
// need a real register write first set currentBank to kUnknownBank. Cases with tables of values
// derive their own fixture from BanksTest.
class BanksTest : public testing::DriverTest {
protected:
    void SetUp() override {
        DriverTest::SetUp();
        ASSERT_EQ(open().status, 0);
        adapter().resetCounters();
    }
    // Goes through the driver's ports, so each call adds to portAccesses; a test that compares
    // that counter must take its baseline after the last call.
    uint8_t bankRegister() { return d().io.readSequencer(reg::kBankSelect); }
};

struct CornerCase {
    int16_t x, row;
    uint16_t offset;
    uint8_t bank;
};

// GoogleTest finds this overload by argument type and prints a failing case as named fields
// instead of raw bytes.
void PrintTo(const CornerCase& c, std::ostream* os) {
    testing::Fields{os}("x", c.x)("row", c.row)("offset", c.offset)("bank", c.bank);
}

class AddressPixelTest : public BanksTest, public ::testing::WithParamInterface<CornerCase> {};

TEST_P(AddressPixelTest, GivesTheOffsetAndSelectsTheBankOfTheRow) {
    const CornerCase c = GetParam();
    // Forces the register to be written, so the two adapter checks below test this call and not a
    // bank left over from opening.
    d().state.currentBank = kUnknownBank;
    EXPECT_EQ(AddressPixel(d(), c.x, c.row), c.offset);
    EXPECT_EQ(d().state.currentBank, c.bank);
    EXPECT_EQ(adapter().readBank(), c.bank);
    EXPECT_EQ(adapter().writeBank(), c.bank);
}

// A row is 128 bytes and a bank holds 512 rows, so the offset is (row % 512) * 128 + x / 8. For
// (1023, 767) that is 255 * 128 + 127 = 0x7FFF in bank 1.
INSTANTIATE_TEST_SUITE_P(Corners, AddressPixelTest,
                         ::testing::Values(CornerCase{0, 0, 0x0000, 0}, CornerCase{1023, 511, 0xFFFF, 0},
                                           CornerCase{0, 512, 0x0000, 1}, CornerCase{1023, 767, 0x7FFF, 1},
                                           CornerCase{13, 1, 0x0081, 0}),
                         [](const auto& info) {
                             return std::string("X").append(testing::NameOf(info.param.x)).append("Row").append(
                                 testing::NameOf(info.param.row));
                         });

TEST_F(BanksTest, SelectionKeepsTheHighBitsAndSkipsTheBankAlreadySelected) {
    // The low four bits start as 0011, a value neither selection leaves, while the high bits 0xA0
    // must survive both.
    d().io.writeSequencer(reg::kBankSelect, 0xA3);
    d().state.currentBank = kUnknownBank;
    adapter().resetCounters();

    SelectBank0(d());
    EXPECT_EQ(bankRegister(), 0xA0);
    SelectBank1(d());
    EXPECT_EQ(bankRegister(), 0xA5);
    EXPECT_EQ(adapter().counters.bankWrites, 2u);

    const uint64_t accesses = adapter().counters.portAccesses;
    SelectBank1(d());
    // Row 600 lies in bank 1, so addressing a pixel there must skip the register as well.
    AddressPixel(d(), 5, 600);
    EXPECT_EQ(adapter().counters.portAccesses, accesses);  // nothing at all
    EXPECT_EQ(adapter().counters.bankWrites, 2u);

    // The skip depends on the driver's memory and not on the register: 0xA5 is already there, yet
    // a third write is expected.
    d().state.currentBank = kUnknownBank;
    SelectBank1(d());  // already in the register, but unknown to the driver
    EXPECT_EQ(adapter().counters.bankWrites, 3u);
    EXPECT_EQ(bankRegister(), 0xA5);
}

struct OneSideCase {
    const char* name;
    void (*select)(Driver&, uint8_t);
    uint8_t bank;
    // Bits 0-1 hold the write bank and bits 2-3 the read bank. Selecting read bank 0 from 0xA5
    // clears only bit 2, giving 0xA1: reads from bank 0, writes still to bank 1.
    uint8_t before, after;  // the bank register
    int readBank, writeBank;
};

class OneSideTest : public BanksTest, public ::testing::WithParamInterface<OneSideCase> {};

// Each changes its own two bits with one read and one write of the register,
// keeps the rest, and leaves the driver not knowing one bank, so that the
// next selection programs the register again.
TEST_P(OneSideTest, ChangesOnlyItsBitsAndForgetsTheBank) {
    const OneSideCase& c = GetParam();
    d().io.writeSequencer(reg::kBankSelect, c.before);
    // Both sides agree in every starting value, so bit 0 alone gives the bank the driver would
    // remember.
    d().state.currentBank = static_cast<uint8_t>(c.before & 1);
    adapter().resetCounters();

    c.select(d(), c.bank);
    EXPECT_EQ(adapter().sequencer(reg::kBankSelect), c.after);
    EXPECT_EQ(adapter().readBank(), c.readBank);
    EXPECT_EQ(adapter().writeBank(), c.writeBank);
    EXPECT_EQ(d().state.currentBank, kUnknownBank);
    EXPECT_EQ(adapter().counters.bankWrites, 1u);
    EXPECT_EQ(adapter().counters.sequencerAccesses[reg::kBankSelect], 4u);  // index + data, twice
    EXPECT_EQ(adapter().counters.portAccesses, 4u);

    // The row lies in the bank selected before the split. Had the driver still remembered that
    // bank, this call would be skipped and the two sides would stay apart.
    SelectRowBank(d(), c.before & 1 ? 600 : 0);
    EXPECT_EQ(adapter().counters.bankWrites, 2u);
    EXPECT_EQ(adapter().readBank(), adapter().writeBank());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OneSideTest,
    ::testing::Values(OneSideCase{"ReadBank1", SelectReadBank, 1, 0xA0, 0xA4, 1, 0},
                      OneSideCase{"ReadBank0", SelectReadBank, 0, 0xA5, 0xA1, 0, 1},
                      OneSideCase{"WriteBank1", SelectWriteBank, 1, 0xA0, 0xA1, 0, 1},
                      OneSideCase{"WriteBank0", SelectWriteBank, 0, 0xA5, 0xA4, 1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Reads from one bank and writes to the other copy all four planes of a
// byte through the latches, both ways.
TEST_F(BanksTest, LatchCopyBetweenBanksSetApart) {
    // Four different values, so a plane copied into another one would show.
    const uint8_t planes[4] = {0x12, 0x34, 0x56, 0x78};
    for (int p = 0; p < 4; ++p) adapter().setPlaneByte(p, 1, 0x80C8, planes[p]);
    SetupLatchCopy(d());
    // The common bank comes first because it sets both sides; the one-sided call then moves only
    // the reads.
    SelectBank0(d());
    SelectReadBank(d(), 1);
    // The read fills the latches with all four planes; the write then stores the latches and
    // ignores its data byte, here 0.
    d().io.readWindow(0x80C8);
    d().io.writeWindow(0x0100, 0);
    for (int p = 0; p < 4; ++p) EXPECT_EQ(adapter().planeByte(p, 0, 0x0100), planes[p]) << "plane " << p;

    SelectBank0(d());
    SelectWriteBank(d(), 1);
    d().io.readWindow(0x0100);
    d().io.writeWindow(0x80E8, 0);
    for (int p = 0; p < 4; ++p) EXPECT_EQ(adapter().planeByte(p, 1, 0x80E8), planes[p]) << "plane " << p;
    RestoreDefaultModes(d());
}

// Rows 510 to 513 of one column, down and back up: the bank changes only at
// the carry and at the borrow between rows 511 and 512.
TEST_F(BanksTest, RowStepsCrossTheBankBoundaryBothWays) {
    const uint16_t b = 1023 / 8;
    struct Visit {
        uint16_t offset;
        int bank;
    };
    // Row 510 starts at 510 * 128 = 0xFF00. Adding 0x80 to row 511's offset overflows 16 bits,
    // which leaves just the column, 0x7F, in bank 1.
    const Visit down[4] = {{0xFF00 + b, 0}, {0xFF80 + b, 0}, {b, 1}, {0x0080 + b, 1}};
    uint16_t offset = AddressPixel(d(), 1023, 510);
    for (int i = 0; i < 4; ++i) {
        if (i > 0) offset = NextRow(d(), offset);
        EXPECT_EQ(offset, down[i].offset) << "down " << i;
        EXPECT_EQ(adapter().writeBank(), down[i].bank) << "down " << i;
    }
    for (int i = 3; i >= 0; --i) {
        if (i < 3) offset = RowUp(d(), offset);
        EXPECT_EQ(offset, down[i].offset) << "up " << i;
        EXPECT_EQ(adapter().readBank(), down[i].bank) << "up " << i;
    }
    // One write for the carry and one for the borrow; addressing row 510 at the start adds none.
    EXPECT_EQ(adapter().counters.bankWrites, 2u);
}

// The core takes offsets only of pixels on the screen; the native build stops
// on one that is not.
TEST_F(BanksTest, AddressingOffTheScreenStops) {
    // Each call is one step outside: below row 767, above row 0, right of column 1023. A death
    // test runs its statement in a child process, so this driver is not affected.
    EXPECT_DEATH(AddressPixel(d(), 0, 768), "");
    EXPECT_DEATH(AddressPixel(d(), 0, -1), "");
    EXPECT_DEATH(AddressPixel(d(), 1024, 0), "");
}

struct PlotCase {
    uint8_t planeMask;
    uint8_t rasterOp;
    uint8_t expected;  // the value 5 after the plot
};

void PrintTo(const PlotCase& c, std::ostream* os) {
    testing::Fields{os}("planeMask", c.planeMask)("rasterOp", c.rasterOp)("expected", c.expected);
}

class PlotTest : public BanksTest, public ::testing::WithParamInterface<PlotCase> {};

TEST_P(PlotTest, ReadThenMaskWriteCombinesThePlaneMaskWithThePixel) {
    const PlotCase c = GetParam();
    const int16_t x = 13;
    // One row in each bank.
    for (int16_t row : {int16_t{100}, int16_t{700}}) {
        // Fills the whole byte that holds x = 13, so the seven neighbours can be checked for
        // damage.
        for (int i = 0; i < 8; ++i) adapter().setPixel(8 + i, row, 5);
        d().state.planeMask = c.planeMask;
        d().state.rasterOp = c.rasterOp;
        SetupDrawColor(d());
        const uint16_t offset = AddressPixel(d(), x, row);
        // Loads the latches, which the raster function combines with the written byte. Without
        // this read the write would combine with stale latches and spoil the neighbours too.
        d().io.readWindow(offset);
        // Zero bits in the mask leave the latched pixel as it was under both OR and XOR, and the
        // plane mask limits which planes are written.
        d().io.writeWindow(offset, PixelMaskTable[x % 8]);
        EXPECT_EQ(adapter().pixel(x, row), c.expected) << "row " << row;
        for (int i = 8; i < 16; ++i)
            if (i != x) {
                EXPECT_EQ(adapter().pixel(i, row), 5) << "x " << i << " row " << row;
            }
    }
    EXPECT_EQ(adapter().counters.checkerFaults, 0u);
}

// Starting from 5: 5 | 0x0A = 15, 5 ^ 0x0A = 15, 5 ^ 4 = 1, 5 | 4 = 5, and with no plane enabled
// the pixel stays 5.
INSTANTIATE_TEST_SUITE_P(Modes, PlotTest,
                         ::testing::Values(PlotCase{0x0A, reg::kFunctionOr, 15}, PlotCase{0x0A, reg::kFunctionXor, 15},
                                           PlotCase{0x04, reg::kFunctionXor, 1}, PlotCase{0x04, reg::kFunctionOr, 5},
                                           PlotCase{0x00, reg::kFunctionXor, 5}),
                         [](const auto& info) {
                             char name[16];
                             std::snprintf(name, sizeof name, "Planes%02X%s", info.param.planeMask,
                                           info.param.rasterOp == reg::kFunctionOr ? "Or" : "Xor");
                             return std::string(name);
                         });

TEST_F(BanksTest, SetUpsProgramTheRegistersInTheirOrder) {
    machine::BusOpLog trace;
    adapter().trace = &trace;
    // Pairs the log entries as index then data, which holds only while a set-up does nothing but
    // such writes. It empties the log, so each expectation sees one set-up alone.
    auto writes = [&] {
        std::vector<std::pair<uint16_t, uint8_t>> w;  // (index port, index) then data value
        for (size_t i = 0; i + 1 < trace.size(); i += 2) {
            w.emplace_back(trace[i].address, trace[i].value);
            w.emplace_back(trace[i + 1].address, trace[i + 1].value);
        }
        trace.clear();
        return w;
    };
    using W = std::vector<std::pair<uint16_t, uint8_t>>;
    d().state.planeMask = 0x06;
    d().state.rasterOp = 0x18;
    SetupDrawColor(d());
    EXPECT_EQ(writes(), (W{{0x3C4, 0x02}, {0x3C5, 0x06}, {0x3CE, 0x03}, {0x3CF, 0x18}}));
    SetupXorFunction(d());
    EXPECT_EQ(writes(), (W{{0x3CE, 0x03}, {0x3CF, 0x18}}));
    RestoreDefaultModes(d());
    EXPECT_EQ(writes(), (W{{0x3CE, 0x05}, {0x3CF, 0x00}, {0x3CE, 0x03}, {0x3CF, 0x10}}));
    SetupLatchCopy(d());
    EXPECT_EQ(writes(), (W{{0x3CE, 0x05}, {0x3CF, 0x01}, {0x3C4, 0x02}, {0x3C5, 0x0F}}));
    EnableAllPlanes(d());
    EXPECT_EQ(writes(), (W{{0x3C4, 0x02}, {0x3C5, 0x0F}}));
    SetupErase(d());
    // Function 0x08 is AND, so zero bits in the written data clear pixels in all planes.
    EXPECT_EQ(writes(), (W{{0x3CE, 0x05}, {0x3CF, 0x00}, {0x3CE, 0x03}, {0x3CF, 0x08}, {0x3C4, 0x02}, {0x3C5, 0x0F}}));
    // The adapter keeps a bare pointer to the local log, so it must be detached before the log
    // goes out of scope.
    adapter().trace = nullptr;
}

}  // namespace
}  // namespace vegadrv
