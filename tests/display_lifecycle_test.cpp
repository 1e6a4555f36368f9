// Opening and closing the display and the two DOS blocks, through the host
// path, checked in the BIOS state, DOS memory and the adapter's counters.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "case_names.hpp"
#include "driver/dos_blocks.hpp"
#include "driver_fixture.hpp"
#include "platform/service_registers.hpp"
#include "view/drawing_modes.hpp"

namespace vegadrv {
namespace {

constexpr uint16_t kArenaEnd = 0xA000;  // the default arena ends below the window

// The helpers read the outcome from the emulated machine, its DOS block list, plane bytes and
// interrupt log, so that a test need not take the driver's own state as proof.
class LifecycleTest : public testing::DriverTest {
protected:
    // Gives 0 unless an owned block starts exactly at this segment. Blocks with owner 0 are
    // skipped, so a block handed back to DOS also reads as 0.
    uint16_t blockSize(uint16_t segment) {
        for (const auto& b : m().dos.blocks())
            if (b.segment == segment && b.owner != 0) return b.paragraphs;
        return 0;
    }
    // Every plane byte of both banks gets a value of its own.
    static uint8_t garbage(int plane, int bank, uint32_t offset) {
        // A formula lets a test recompute any byte instead of keeping a copy of 512 KB. The
        // division by 251 shifts the pattern, which would otherwise repeat every 256 offsets.
        // Plane 0, bank 1, offset 80E8h (33000) gives 231000 + 131 + 0 + 17 + 1 = 231149, which is
        // EDh in the low byte.
        return static_cast<uint8_t>(offset * 7 + offset / 251 + plane * 61 + bank * 17 + 1);
    }
    // The offset counter is 32 bits wide because a 16-bit one would wrap to 0 before reaching
    // 10000h and the loop would not end.
    void fillWithGarbage() {
        for (int plane = 0; plane < 4; ++plane)
            for (int bank = 0; bank < 2; ++bank)
                for (uint32_t o = 0; o < 0x10000; ++o)
                    adapter().setPlaneByte(plane, bank, static_cast<uint16_t>(o), garbage(plane, bank, o));
    }
    // The log also holds calls other than video ones, such as DOS allocations, and it grows from
    // the start of the test. Clear m().interrupts first when only the calls of one step matter.
    std::vector<machine::InterruptCall> videoCalls() {
        std::vector<machine::InterruptCall> v;
        for (const auto& c : m().interrupts)
            if (c.number == services::kVideoInterrupt) v.push_back(c);
        return v;
    }
    bool anyNonZero() {
        const std::vector<uint8_t> s = screen();
        return std::any_of(s.begin(), s.end(), [](uint8_t v) { return v != 0; });
    }
};

// At 1024 by 768 a plane takes 128 * 768 = 18000h bytes, all of bank 0 and bank 1 up to 7FFFh. The
// 232 bytes from 8000h to 80E7h in bank 1 lie below the picture and must be cleared too, while
// everything from 80E8h on must keep its garbage.
TEST_F(LifecycleTest, OpeningClearsTheScreenAndSpriteAreaButNotTheRegionStore) {
    fillWithGarbage();
    adapter().resetCounters();
    const testing::OpenResult r = open();

    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.workSegment, d().state.workBufferPtr.segment);
    EXPECT_NE(r.workSegment, 0);
    EXPECT_EQ(m().bios.mode, 0x65);
    EXPECT_EQ(d().state.displayOpen, 0xFF);
    EXPECT_FALSE(anyNonZero());
    int offScreenLeft = 0, regionChanged = 0;
    for (int plane = 0; plane < 4; ++plane) {
        for (uint32_t o = 0x8000; o < 0x80E8; ++o)
            offScreenLeft += adapter().planeByte(plane, 1, static_cast<uint16_t>(o)) != 0;
        for (uint32_t o = 0x80E8; o < 0x10000; ++o)
            regionChanged += adapter().planeByte(plane, 1, static_cast<uint16_t>(o)) != garbage(plane, 1, o);
    }
    EXPECT_EQ(offScreenLeft, 0);
    EXPECT_EQ(regionChanged, 0);

    const machine::BusCounters& c = adapter().counters;
    // 65536 addresses in bank 0 plus 33000 in bank 1. That is one write per address, not one per
    // plane, so each write has to reach all four planes at once.
    EXPECT_EQ(c.windowWrites, 98536u);
    EXPECT_EQ(c.windowReads, 0u);
    EXPECT_EQ(c.bankWrites, 2u);
    EXPECT_EQ(c.checkerFaults, 0u);
    // Left in write mode 0 with OR, all planes, bank 0 known.
    EXPECT_EQ(adapter().graphics(0x05), 0x00);
    EXPECT_EQ(adapter().graphics(0x03), 0x10);
    EXPECT_EQ(adapter().sequencer(0x02), 0x0F);
    EXPECT_EQ(d().state.currentBank, 0);
    EXPECT_EQ(d().state.zoomFactor, 1);
    EXPECT_EQ(d().state.rasterOp, 0x10);
}

// The second call asks for zoom limit 40, which would need a larger table than limit 2 gave, so an
// unchanged segment shows that the limit is ignored once a table exists. The two pixels lie in
// different banks, the second being the last one on the screen.
TEST_F(LifecycleTest, ASecondOpenKeepsThePictureAndResetsOnlyZoomAndMode) {
    const testing::OpenResult first = open(2);
    ASSERT_EQ(first.status, 0);
    adapter().setPixel(100, 100, 9);
    adapter().setPixel(1023, 767, 3);
    const uint16_t table = d().state.scaleTableSegment;
    // Values that differ from what opening sets, so that each check below can tell a field that
    // was reset from one that was left alone.
    d().state.zoomFactor = 4;
    SetXorMode(d());
    SetColor(d(), 4);
    d().state.windowMaxX = 500;
    d().state.currentX = 7;
    m().interrupts.clear();
    adapter().resetCounters();

    const testing::OpenResult second = open(40);
    EXPECT_EQ(second.status, 0);
    EXPECT_EQ(second.workSegment, first.workSegment);
    EXPECT_EQ(d().state.scaleTableSegment, table);
    EXPECT_EQ(adapter().pixel(100, 100), 9);
    EXPECT_EQ(adapter().pixel(1023, 767), 3);
    EXPECT_EQ(adapter().counters.windowWrites, 0u);
    // With no port access at all, the return to zoom 1 and OR happens only in the driver's state;
    // the adapter's registers are not written.
    EXPECT_EQ(adapter().counters.portAccesses, 0u);
    EXPECT_TRUE(m().interrupts.empty());  // no BIOS call, no allocation
    EXPECT_EQ(d().state.zoomFactor, 1);
    EXPECT_EQ(d().state.rasterOp, 0x10);
    EXPECT_EQ(d().state.colorIndex, 4);
    EXPECT_EQ(d().state.planeMask, 0x04);
    EXPECT_EQ(d().state.windowMaxX, 500);
    EXPECT_EQ(d().state.currentX, 7);
}

// Page 1 has a cursor position of its own so that the test can tell homing the saved page from
// homing another one.
TEST_F(LifecycleTest, CloseRestoresModeAndPageWithThatPagesCursorHome) {
    m().bios.mode = 0x03;
    m().bios.page = 2;
    m().bios.cursor[2] = {5, 9};
    m().bios.cursor[1] = {3, 4};
    const uint16_t freeBefore = m().dos.largestFree();
    ASSERT_EQ(open(2).status, 0);
    EXPECT_EQ(d().state.savedVideoMode, 0x03);
    EXPECT_EQ(d().state.savedVideoPage, 2);
    EXPECT_EQ(m().bios.page, 0);
    m().interrupts.clear();

    call("CloseDisplay");
    EXPECT_EQ(m().bios.mode, 0x03);
    EXPECT_EQ(m().bios.page, 2);
    EXPECT_EQ(m().bios.cursor[2].row, 0);
    EXPECT_EQ(m().bios.cursor[2].column, 0);
    EXPECT_EQ(m().bios.cursor[1].row, 3);
    EXPECT_EQ(d().state.displayOpen, 0);

    // The order matters: setting a mode makes page 0 active, so the page has to be selected after
    // it. AX 0003h sets mode 3, 0502h selects page 2, and AH 02h with BH 2 and DX 0 puts that
    // page's cursor at row 0, column 0.
    const auto v = videoCalls();
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v[0].in.ax, 0x0003);
    EXPECT_EQ(v[1].in.ax, 0x0502);
    EXPECT_EQ(v[2].in.ah(), 0x02);
    EXPECT_EQ(v[2].in.bh(), 2);
    EXPECT_EQ(v[2].in.dx, 0x0000);
    // Both blocks are back with DOS.
    EXPECT_EQ(m().dos.largestFree(), freeBefore);
    EXPECT_EQ(d().state.scaleTableSegment, 0);
    EXPECT_EQ(d().state.scaleTableZoom, 0xFFFF);
    EXPECT_EQ(d().state.workBufferPtr, (FarPtr{0, 0}));
    // FarPtr lists the offset first. Closing clears only the segment of scratchPtr and keeps its
    // offset 2000h, whereas workBufferPtr becomes zero in both halves.
    EXPECT_EQ(d().state.scratchPtr, (FarPtr{0x2000, 0}));
}

// Restoring the video mode depends on the display having been opened, but releasing memory does
// not. A repeated close issues no interrupt of any kind, so it does not free a block twice either.
TEST_F(LifecycleTest, CloseWithoutOpenOnlyReleasesTheBuffers) {
    const uint16_t freeBefore = m().dos.largestFree();
    ASSERT_EQ(allocate(2).status, 0);
    m().interrupts.clear();
    call("CloseDisplay");
    EXPECT_TRUE(videoCalls().empty());
    EXPECT_EQ(m().dos.largestFree(), freeBefore);

    ASSERT_EQ(open().status, 0);
    call("CloseDisplay");
    m().interrupts.clear();
    call("CloseDisplay");  // nothing left to do
    EXPECT_TRUE(m().interrupts.empty());
}

// The display counts as open even though opening failed, so a caller can always follow with
// CloseDisplay, which restores the saved mode and releases the buffer. The pixel set beforehand
// shows that nothing was cleared.
TEST_F(LifecycleTest, WithoutTheAdapterStatusTenAndTheModeIsUnchanged) {
    m().bios.adapterPresent = false;
    m().bios.mode = 0x03;
    adapter().setPixel(10, 10, 6);
    const testing::OpenResult r = open();
    EXPECT_EQ(r.status, 10);
    EXPECT_EQ(m().bios.mode, 0x03);
    EXPECT_EQ(adapter().pixel(10, 10), 6);
    EXPECT_EQ(d().state.displayOpen, 0xFF);
    for (const auto& c : videoCalls()) EXPECT_NE(c.in.ax, services::kBiosAdapterSetMode);

    m().interrupts.clear();
    call("CloseDisplay");
    const auto v = videoCalls();
    ASSERT_FALSE(v.empty());
    EXPECT_EQ(v[0].in.ax, 0x0003);  // the saved mode, the one still in force
    EXPECT_EQ(d().state.workBufferPtr.segment, 0);
}

// The largest free block is one paragraph short of what the WorkBuffer needs. The mode has already
// changed by the time the status is known, so the caller must still close the display to get the
// old mode back.
TEST_F(LifecycleTest, WithoutMemoryForTheWorkBufferTheModeIsSetButNothingCleared) {
    m().bios.mode = 0x03;
    adapter().setPixel(10, 10, 6);
    ASSERT_TRUE(m().dos.makeLargestFree(kWorkBufferParagraphs + 1));
    const testing::OpenResult r = open();
    EXPECT_EQ(r.status, 8);
    EXPECT_EQ(r.workSegment, 0xFFFF);  // not written
    EXPECT_EQ(m().bios.mode, 0x65);
    EXPECT_EQ(adapter().pixel(10, 10), 6);
    call("CloseDisplay");
    EXPECT_EQ(m().bios.mode, 0x03);
}

// The table is asked for first and fails, but the WorkBuffer's success then replaces that status.
// A status of 0 therefore does not promise a table; scaleTableSegment has to be checked for 0.
TEST_F(LifecycleTest, AScaleTableFailureWhileOpeningIsOvertakenByTheWorkBuffer) {
    ASSERT_TRUE(m().dos.makeLargestFree(0x800));  // room for the WorkBuffer, not for 1001h paragraphs
    const testing::OpenResult r = open(0);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(d().state.scaleTableSegment, 0);
    EXPECT_NE(d().state.workBufferPtr.segment, 0);
    EXPECT_EQ(m().bios.mode, 0x65);
}

struct ScaleCase {
    uint16_t zoomLimit;
    uint16_t paragraphs;  // 0: no table
};

void PrintTo(const ScaleCase& c, std::ostream* os) {
    testing::Fields{os}("zoomLimit", c.zoomLimit)("paragraphs", c.paragraphs);
}

class ScaleTableSizeTest : public LifecycleTest, public ::testing::WithParamInterface<ScaleCase> {};

// A table has 128 * limit + 1 paragraphs of eight words each: limit 2 gives 257 and limit 31 gives
// 3969. Limit 1 gets no table, while 0 and everything from 32 up get 4097.
TEST_P(ScaleTableSizeTest, IsSizedByTheZoomLimitAndFilledWithItsIndexes) {
    const ScaleCase c = GetParam();
    // A value other than FFFFh, so that the check after the call proves the allocation wrote the
    // field.
    d().state.scaleTableZoom = 3;
    ASSERT_EQ(allocate(c.zoomLimit).status, 0);
    EXPECT_EQ(d().state.scaleTableZoom, 0xFFFF);
    const uint16_t seg = d().state.scaleTableSegment;
    if (c.paragraphs == 0) {
        EXPECT_EQ(seg, 0);
        return;
    }
    ASSERT_NE(seg, 0);
    EXPECT_EQ(blockSize(seg), c.paragraphs);
    // At the top of the largest area, below the empty block that the split leaves.
    EXPECT_EQ(seg + c.paragraphs + 1, kArenaEnd);
    int wrong = 0;
    // Linear addresses are needed because the largest table is 4097 * 16 = 65552 bytes, more than
    // one segment offset can reach.
    const uint32_t base = uint32_t{seg} << 4;
    for (uint32_t i = 0; i < uint32_t{c.paragraphs} * 8; ++i) {
        const uint16_t e = static_cast<uint16_t>(m().memory.read(base + 2 * i) | m().memory.read(base + 2 * i + 1) << 8);
        // Every wrong entry is counted, but only the first five are reported, so a wholly wrong
        // table does not flood the output.
        if (e != i && wrong++ < 5) ADD_FAILURE() << "entry " << i << " is " << e;
    }
    EXPECT_EQ(wrong, 0);
    // The arena is intact: the WorkBuffer sits right below the table, with the
    // header of an empty block and the table's header between them.
    EXPECT_EQ(d().state.workBufferPtr.segment + kWorkBufferParagraphs + 2, seg);
    EXPECT_EQ(blockSize(d().state.workBufferPtr.segment), kWorkBufferParagraphs);
}

INSTANTIATE_TEST_SUITE_P(ZoomLimits, ScaleTableSizeTest,
                         ::testing::Values(ScaleCase{1, 0}, ScaleCase{2, 257}, ScaleCase{31, 3969},
                                           ScaleCase{0, 4097}, ScaleCase{32, 4097}, ScaleCase{40, 4097},
                                           ScaleCase{100, 4097}),
                         [](const auto& info) { return "limit" + std::to_string(info.param.zoomLimit); });

// Setting scaleTableZoom to 2 by hand shows that a kept table is not refilled either, since a new
// allocation would put FFFFh there. Only after FreeBuffers does the new limit take effect.
TEST_F(LifecycleTest, AnExistingScaleTableIsKeptWhateverTheZoomLimit) {
    ASSERT_EQ(allocate(2).status, 0);
    const uint16_t seg = d().state.scaleTableSegment;
    d().state.scaleTableZoom = 2;
    ASSERT_EQ(allocate(40).status, 0);
    EXPECT_EQ(d().state.scaleTableSegment, seg);
    EXPECT_EQ(blockSize(seg), 257);
    EXPECT_EQ(d().state.scaleTableZoom, 2);
    call("FreeBuffers");
    ASSERT_EQ(allocate(40).status, 0);
    EXPECT_EQ(blockSize(d().state.scaleTableSegment), 4097);
}

struct ShortageCase {
    const char* name;
    bool table;      // the ScaleTable of zoom limit 2 (257 paragraphs), else the WorkBuffer
    uint16_t extra;  // paragraphs above the block's size in the largest free block
    uint8_t status;
};

void PrintTo(const ShortageCase& c, std::ostream* os) {
    testing::Fields{os}("name", c.name)("table", c.table)("extra", c.extra)("status", c.status);
}

class ShortMemoryTest : public LifecycleTest, public ::testing::WithParamInterface<ShortageCase> {};

// The two extra paragraphs are headers, one for the block itself and one for the empty block left
// above it. With one extra the request fails with DOS code 8; with two it just fits and nothing
// usable remains.
TEST_P(ShortMemoryTest, NeedsTwoParagraphsMoreThanTheBlock) {
    const ShortageCase c = GetParam();
    if (c.table) {
        ASSERT_EQ(allocate(1).status, 0);  // the WorkBuffer first, so only the table is asked for
    }
    const uint16_t n = c.table ? 257 : kWorkBufferParagraphs;
    ASSERT_TRUE(m().dos.makeLargestFree(static_cast<uint16_t>(n + c.extra)));
    const uint16_t workBefore = d().state.workBufferPtr.segment;
    // With the WorkBuffer already present no later allocation can replace the table's status, so
    // here the shortage does reach the caller.
    const testing::OpenResult r = allocate(c.table ? 2 : 1);
    EXPECT_EQ(r.status, c.status);
    const bool ok = c.status == 0;
    if (c.table) {
        EXPECT_EQ(d().state.scaleTableSegment != 0, ok);
        if (ok) {
            EXPECT_EQ(blockSize(d().state.scaleTableSegment), 257);
        }
        // On failure the caller's segment variable is left unwritten, even though the WorkBuffer
        // from the first call still exists.
        EXPECT_EQ(r.workSegment, ok ? workBefore : 0xFFFF);
    } else {
        EXPECT_EQ(d().state.workBufferPtr.segment != 0, ok);
        EXPECT_EQ(r.workSegment, ok ? d().state.workBufferPtr.segment : 0xFFFF);
    }
    EXPECT_EQ(m().dos.largestFree(), ok ? 0 : n + c.extra);  // the filler is given back
}

INSTANTIATE_TEST_SUITE_P(Blocks, ShortMemoryTest,
                         ::testing::Values(ShortageCase{"TableOnePlus", true, 1, 8},
                                           ShortageCase{"TableTwoPlus", true, 2, 0},
                                           ShortageCase{"WorkOnePlus", false, 1, 8},
                                           ShortageCase{"WorkTwoPlus", false, 2, 0}),
                         testing::ByName());

// Zoom limit 1 asks for no table, so the forced failure hits the WorkBuffer. Code 7 differs from
// the usual 8 and shows that DOS's code is passed on unchanged.
TEST_F(LifecycleTest, AWorkBufferFailureReportsDosOwnCode) {
    m().dos.failNextAllocation(7);
    const testing::OpenResult r = allocate(1);
    EXPECT_EQ(r.status, 7);
    EXPECT_EQ(r.workSegment, 0xFFFF);
    EXPECT_EQ(d().state.workBufferPtr.segment, 0);
}

TEST_F(LifecycleTest, GetWorkBufferFollowsTheBlock) {
    EXPECT_EQ(call("GetWorkBuffer"), 0u);
    const testing::OpenResult r = allocate(1);
    ASSERT_EQ(r.status, 0);
    // The far pointer comes back with the segment in the high word and offset 0 in the low word,
    // so a result of 0 means that there is no buffer.
    EXPECT_EQ(call("GetWorkBuffer"), uint32_t{r.workSegment} << 16);
    EXPECT_EQ(d().state.scratchPtr, (FarPtr{0x2000, r.workSegment}));
    EXPECT_EQ(r.workSegment + kWorkBufferParagraphs + 1, kArenaEnd);
    call("FreeBuffers");
    EXPECT_EQ(call("GetWorkBuffer"), 0u);
    EXPECT_EQ(blockSize(r.workSegment), 0);
}

}  // namespace
}  // namespace vegadrv
