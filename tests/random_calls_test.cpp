// Long random sequences of host calls, with the values hosts get wrong most
// often (coordinates far off the screen, the ends of the 16-bit range, odd
// zooms and sizes, strings with markers and control codes), checked for two
// rules that no single case shows well: nothing is ever written to the
// memory past the visible screen, where the cursor background and the saved
// region live, and every video byte is read before it is written.

#include <algorithm>
#include <string>
#include <vector>

#include "display/off_screen_areas.hpp"
#include "driver_fixture.hpp"
#include "random_calls.hpp"

namespace vegadrv::testing {
namespace {

class RandomCallsTest : public DriverTest, public ::testing::WithParamInterface<unsigned> {
protected:
    RandomCalls calls{host, GetParam()};
};

TEST_P(RandomCallsTest, NeverWriteOffScreenMemoryOrAByteNotReadFirst) {
    ASSERT_EQ(open(static_cast<uint16_t>(calls.rng() % 8 + 1)).status, 0);
    const std::vector<uint8_t> before = offScreen();
    const FarPtr text = host.allocate(300);

    for (int round = 0; round < 2000; ++round) {
        const RandomCall c = calls.next(text);
        call(c.name.c_str(), c.words);
        ASSERT_EQ(adapter().counters.checkerFaults, 0u) << c.name << " in round " << round;
    }
    const std::vector<uint8_t> after = offScreen();
    const auto changed = std::mismatch(before.begin(), before.end(), after.begin()).first - before.begin();
    EXPECT_EQ(changed, std::ssize(before)) << "plane " << changed / 0x8000 << ", bank 1 offset 0x" << std::hex
                                           << 0x8000 + changed % 0x8000 << " was written";
}

// With the cursor, the region and the readback among the calls, off-screen
// memory changes only in the save areas that those entries own.
TEST_P(RandomCallsTest, ScreenMemoryCallsWriteOnlyTheirSaveAreas) {
    RandomCalls mixed{host, GetParam(), false, true};
    ASSERT_EQ(open(static_cast<uint16_t>(mixed.rng() % 8 + 1)).status, 0);
    const std::vector<uint8_t> before = offScreen();
    const FarPtr text = host.allocate(300);
    for (int round = 0; round < 2000; ++round) {
        const RandomCall c = mixed.next(text);
        call(c.name.c_str(), c.words);
        ASSERT_EQ(adapter().counters.checkerFaults, 0u) << c.name << " in round " << round;
    }
    const std::vector<uint8_t> after = offScreen();
    for (int plane = 0; plane < 4; ++plane)
        for (uint32_t offset = 0x8000; offset < kSpriteSaveArea; ++offset) {
            const size_t at = static_cast<size_t>(plane) * 0x8000 + (offset - 0x8000);
            ASSERT_EQ(before[at], after[at]) << "plane " << plane << ", bank 1 offset 0x" << std::hex << offset;
        }
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomCallsTest, ::testing::Values(1u, 2u, 3u, 4u),
                         [](const auto& info) { return "Seed" + std::to_string(info.param); });

}  // namespace
}  // namespace vegadrv::testing
