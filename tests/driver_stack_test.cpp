// How deep the 16-bit image's calls reach into its own stack, on the x86 CPU:
// the stack is painted before the first call, and the lowest byte that is no
// longer paint after every example script, and after seeded random calls
// over every entry, is the deepest use. Under DOS a hardware interrupt that
// arrives during a call runs on this stack too, so at least kInterruptRoom
// bytes stay free below the deepest use.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "foundation/image_layout.hpp"
#include "host/script/script_parser.hpp"
#include "host/script/script_runner.hpp"
#include "host/session/host_error.hpp"
#include "host/session/mz_image.hpp"
#include "host/session/x86_target.hpp"
#include "random_calls.hpp"

namespace vegadrv::testing {
namespace {

#if defined(VEGADRV16_IMAGE)

constexpr unsigned kInterruptRoom = 512;
constexpr uint8_t kPaint = 0x5A;

// The driver's stack: from the line printed at the DOS prompt, the last
// bytes the file brings, up to the stack pointer the MZ header names, in the
// data segment. A host's calls may overwrite that line: only a program
// started at the prompt prints it, and it makes no call.
struct DriverStack {
    uint16_t segment = 0, bottom = 0, top = 0;
    unsigned bytes() const { return top - bottom; }
};

DriverStack Paint(host::HostSession& h) {
    std::ifstream in(VEGADRV16_IMAGE, std::ios::binary);
    const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), {});
    const host::MzImage mz = host::ParseMz(file);
    h.loadImage();
    DriverStack s;
    const uint16_t dataParagraph = static_cast<uint16_t>(file.at(mz.headerBytes() + image::kDescriptionPointerOffset + 2) |
                                                         file.at(mz.headerBytes() + image::kDescriptionPointerOffset + 3) << 8);
    s.segment = static_cast<uint16_t>(h.image().codeSegment + dataParagraph);
    const std::string prompt(image::kStartedAsProgramText, sizeof image::kStartedAsProgramText - 1);
    const auto moduleEnd = file.begin() + static_cast<long>(mz.headerBytes() + mz.moduleBytes());
    EXPECT_EQ(std::string(moduleEnd - static_cast<long>(prompt.size()), moduleEnd), prompt)
        << "the file does not end with the prompt's line";
    s.bottom = static_cast<uint16_t>(mz.moduleBytes() - prompt.size() - size_t{dataParagraph} * 16);
    s.top = mz.sp;
    for (uint32_t at = s.bottom; at < s.top; ++at) h.machine().writeByte(FarPtr{static_cast<uint16_t>(at), s.segment}, kPaint);
    return s;
}

// Bytes below the top that some call has written.
unsigned DeepestUse(host::HostSession& h, const DriverStack& s) {
    uint32_t at = s.bottom;
    while (at < s.top && h.machine().readByte(FarPtr{static_cast<uint16_t>(at), s.segment}) == kPaint) ++at;
    return s.top - at;
}

TEST(DriverStack, ExampleScriptsLeaveRoomForInterrupts) {
    for (const auto& file : std::filesystem::directory_iterator(std::string(VEGADRV_SOURCE_DIR) + "/examples")) {
        if (file.path().extension() != ".vgs") continue;
        std::ifstream in(file.path());
        std::stringstream text;
        text << in.rdbuf();
        const host::ParseResult parsed = host::ParseScript(text.str(), file.path().filename().string());
        ASSERT_TRUE(parsed.ok()) << file.path();
        host::HostSession h(host::X86Target::FromFile(VEGADRV16_IMAGE));
        const DriverStack s = Paint(h);
        std::ostringstream out;
        host::ScriptRunner runner(h, out);
        try {
            runner.run(parsed.script);
        } catch (const host::RunFailure&) {
            // A script that stops on purpose has still made its calls.
        }
        const unsigned deepest = DeepestUse(h, s);
        EXPECT_GT(deepest, 0u) << file.path();
        EXPECT_GE(s.bytes() - deepest, kInterruptRoom) << file.path() << ": the deepest call uses " << deepest
                                                       << " of " << s.bytes() << " bytes";
        RecordProperty(file.path().stem().string() + "_deepest_stack_bytes", static_cast<int>(deepest));
    }
}

class DriverStackRandom : public ::testing::TestWithParam<unsigned> {};

TEST_P(DriverStackRandom, RandomCallsLeaveRoomForInterrupts) {
    const unsigned seed = GetParam();
    host::HostSession h(host::X86Target::FromFile(VEGADRV16_IMAGE));
    const DriverStack s = Paint(h);
    h.load(0xA55B);
    const FarPtr out = h.allocate(8);
    ASSERT_EQ(h.call("OpenDisplay", {out.segment, out.offset, static_cast<uint16_t>(seed % 8 + 1), out.segment,
                                    static_cast<uint16_t>(out.offset + 4)}),
              0u);
    const FarPtr text = h.allocate(300);
    RandomCalls calls(h, seed, true, true);
    for (int round = 0; round < 2000; ++round) {
        const RandomCall c = calls.next(text);
        h.call(c.name, c.words);
    }
    const unsigned deepest = DeepestUse(h, s);
    EXPECT_GE(s.bytes() - deepest, kInterruptRoom)
        << "seed " << seed << ": the deepest call uses " << deepest << " of " << s.bytes() << " bytes";
    RecordProperty("deepest_stack_bytes", static_cast<int>(deepest));
}

INSTANTIATE_TEST_SUITE_P(Seeds, DriverStackRandom, ::testing::Values(21u, 22u, 23u),
                         [](const auto& info) { return "Seed" + std::to_string(info.param); });

#else

TEST(DriverStack, NeedsTheImage) { GTEST_SKIP() << "the 16-bit image is not part of this build"; }

#endif

}  // namespace
}  // namespace vegadrv::testing
