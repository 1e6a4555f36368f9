// Long random sequences of host calls, with the values hosts get wrong most
// often (coordinates far off the screen, the ends of the 16-bit range, odd
// zooms and sizes, strings with markers and control codes), checked for two
// rules that no single case shows well: nothing is ever written to the
// memory past the visible screen, where the cursor background and the saved
// region live, and every video byte is read before it is written.

#include <string>
#include <vector>

#include "display/off_screen_areas.hpp"
#include "driver_fixture.hpp"
#include "random_calls.hpp"

namespace vegadrv::testing {
namespace {

class RandomCallsTest : public DriverTest, public ::testing::WithParamInterface<unsigned> {
protected:
    // Opens the display, runs 2000 calls with no read-before-write fault and
    // returns the first off-screen offset, below `end`, that changed in any
    // plane (`end` when none did).
    uint32_t firstChangedOffScreen(RandomCalls& calls, uint32_t end) {
        EXPECT_EQ(open(static_cast<uint16_t>(calls.rng() % 8 + 1)).status, 0);
        const std::vector<uint8_t> before = offScreen();
        const FarPtr text = host.allocate(300);
        for (int round = 0; round < 2000; ++round) {
            const RandomCall c = calls.next(text);
            call(c.name.c_str(), c.words);
            if (adapter().counters.checkerFaults != 0) {
                ADD_FAILURE() << c.name << " in round " << round << " wrote a byte it had not read";
                return 0;
            }
        }
        const std::vector<uint8_t> after = offScreen();
        for (int plane = 0; plane < 4; ++plane)
            for (uint32_t offset = 0x8000; offset < end; ++offset) {
                const size_t at = static_cast<size_t>(plane) * 0x8000 + (offset - 0x8000);
                if (before[at] != after[at]) {
                    ADD_FAILURE() << "plane " << plane << ", bank 1 offset 0x" << std::hex << offset << " was written";
                    return offset;
                }
            }
        return end;
    }
};

TEST_P(RandomCallsTest, NeverWriteOffScreenMemoryOrAByteNotReadFirst) {
    RandomCalls calls{host, GetParam()};
    EXPECT_EQ(firstChangedOffScreen(calls, 0x10000), 0x10000u);
}

// With the cursor, the region and the readback among the calls, off-screen
// memory changes only in the save areas that those entries own.
TEST_P(RandomCallsTest, ScreenMemoryCallsWriteOnlyTheirSaveAreas) {
    RandomCalls mixed{host, GetParam(), false, true};
    EXPECT_EQ(firstChangedOffScreen(mixed, kSpriteSaveArea), uint32_t{kSpriteSaveArea});
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomCallsTest, ::testing::Values(1u, 2u, 3u, 4u),
                         [](const auto& info) { return "Seed" + std::to_string(info.param); });

}  // namespace
}  // namespace vegadrv::testing
