// Long random sequences of host calls, with the values hosts get wrong most
// often (coordinates far off the screen, the ends of the 16-bit range, odd
// zooms and sizes, strings with markers and control codes), checked for two
// rules that no single case shows well: nothing is ever written to the
// memory past the visible screen, where the cursor background and the saved
// region live, and every video byte is read before it is written.

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "entries/entry_table.hpp"
#include "driver_fixture.hpp"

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
    uint16_t coordinate() {
        switch (rng() % 6) {
            case 0: return static_cast<uint16_t>(rng());
            case 1: return static_cast<uint16_t>(static_cast<int>(rng() % 2400) - 600);
            case 2: return static_cast<uint16_t>(rng() % 1100);
            case 3: return static_cast<uint16_t>(static_cast<int>(rng() % 64) - 32);
            case 4: return static_cast<uint16_t>(32767 - rng() % 8);
            default: return static_cast<uint16_t>(-32768 + static_cast<int>(rng() % 8));
        }
    }

    // Mostly printable text, sometimes a short length byte, the symbol marker
    // or an early NUL.
    void writeText(FarPtr at) {
        std::vector<uint8_t> bytes(300);
        for (uint8_t& b : bytes) b = static_cast<uint8_t>(rng() % 4 == 0 ? rng() : 32 + rng() % 96);
        if (rng() % 3 == 0) bytes[0] = static_cast<uint8_t>(rng() % 20);
        if (rng() % 4 == 0) bytes[rng() % 20] = 0xFF;
        if (rng() % 4 == 0) bytes[rng() % 20] = 0x00;
        host.writeBytes(at, bytes);
    }

    std::mt19937 rng{GetParam()};
};

TEST_P(RandomCallsTest, NeverWriteOffScreenMemoryOrAByteNotReadFirst) {
    ASSERT_EQ(open(static_cast<uint16_t>(rng() % 8 + 1)).status, 0);
    const std::vector<uint8_t> before = offScreen();
    const FarPtr text = host.allocate(300);

    for (int round = 0; round < 2000; ++round) {
        const std::string name = kDrawingEntries[rng() % std::size(kDrawingEntries)];
        const int slot = host::SlotOf(name);
        ASSERT_GE(slot, 0) << name << " is not in the entry table";
        const EntrySpec& spec = EntryTable[slot];
        std::vector<uint16_t> words;
        for (int p = 0; p < spec.paramCount; ++p) {
            if (spec.params[p] == ParamKind::Far) {
                writeText(text);
                words.insert(words.end(), {text.segment, text.offset});
            } else if (name == "SetZoom") {
                words.push_back(static_cast<uint16_t>(rng() % 12));
            } else if (name.starts_with("DrawStroke") && p == spec.paramCount - 1) {
                words.push_back(static_cast<uint16_t>(static_cast<int>(rng() % 13) - 6));  // the size
            } else {
                words.push_back(coordinate());
            }
        }
        call(name.c_str(), words);
        ASSERT_EQ(adapter().counters.checkerFaults, 0u) << name << " in round " << round;
    }
    const std::vector<uint8_t> after = offScreen();
    const auto changed = std::mismatch(before.begin(), before.end(), after.begin()).first - before.begin();
    EXPECT_EQ(changed, std::ssize(before)) << "plane " << changed / 0x8000 << ", bank 1 offset 0x" << std::hex
                                           << 0x8000 + changed % 0x8000 << " was written";
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomCallsTest, ::testing::Values(1u, 2u, 3u, 4u),
                         [](const auto& info) { return "Seed" + std::to_string(info.param); });

}  // namespace
}  // namespace vegadrv::testing
