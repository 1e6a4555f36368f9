// Long random sequences of host calls, with the values hosts get wrong most
// often (coordinates far off the screen, the ends of the 16-bit range, odd
// zooms and sizes, strings with markers and control codes), checked for two
// rules that no single case shows well: nothing is ever written to the
// memory past the visible screen, where the cursor background and the saved
// region live, and every video byte is read before it is written.

#include <algorithm>
#include <string>
#include <vector>

#include "entries/entry_table.hpp"
#include "driver_fixture.hpp"
#include "random_calls.hpp"

namespace vegadrv::testing {
namespace {

// The entries that draw or change how drawing maps; opening and the buffers
// are left out because they own the memory being watched.
constexpr const char* kDrawingEntries[] = {
    "SetWindow",        "SetViewOrigin",    "SetZoom",          "MoveTo",          "MoveRel",
    "DrawLine",         "DrawLineRel",      "DrawDashedLine",   "DrawDashedLineRel", "EraseRect",
    "FillRect",         "InvertRect",       "SetColor",         "SetHighlightMode", "SetNormalMode",
    "SetXorMode",       "SaveDrawState",    "RestoreDrawState", "DrawText",        "DrawTextRel",
    "DrawPText",        "DrawPTextRel",     "DrawStrokeText",   "DrawStrokeTextRel", "DrawStrokePText",
    "DrawStrokePTextRel", "ShowBanner",
};

class RandomCallsTest : public DriverTest, public ::testing::WithParamInterface<unsigned> {
protected:
    RandomCalls calls{GetParam()};
    std::mt19937& rng = calls.rng;
};

TEST_P(RandomCallsTest, NeverWriteOffScreenMemoryOrAByteNotReadFirst) {
    ASSERT_EQ(open(static_cast<uint16_t>(rng() % 8 + 1)).status, 0);
    const std::vector<uint8_t> before = offScreen();
    const FarPtr text = host.allocate(300);

    for (int round = 0; round < 2000; ++round) {
        const std::string name = kDrawingEntries[rng() % std::size(kDrawingEntries)];
        const int slot = host::SlotOf(name);
        ASSERT_GE(slot, 0) << name << " is not in the entry table";
        const std::vector<uint16_t> words = calls.words(name, host, text);
        call(name.c_str(), words);
        ASSERT_EQ(adapter().counters.checkerFaults, 0u) << name << " in round " << round;
    }
    const std::vector<uint8_t> after = offScreen();
    const auto changed = std::mismatch(before.begin(), before.end(), after.begin()).first - before.begin();
    EXPECT_EQ(changed, std::ssize(before)) << "plane " << changed / 0x8000 << ", bank 1 offset 0x" << std::hex
                                           << 0x8000 + changed % 0x8000 << " was written";
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomCallsTest, ::testing::Values(1u, 2u, 3u, 4u));

}  // namespace
}  // namespace vegadrv::testing
