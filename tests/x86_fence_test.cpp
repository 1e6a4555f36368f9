// Images that the x86 CPU library cannot run, made by patching the built
// vegadrv.exe: whatever the image holds, the command ends with a message and
// exit 1, leaves no temporary file and keeps the file that was there. It
// runs as a program, since the library's faults end a process.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "case_names.hpp"
#include "command_process.hpp"
#include "command_test_support.hpp"

namespace vegadrv::host {
namespace {

#if defined(VEGADRV_COMMAND) && defined(VEGADRV16_IMAGE)

struct ImagePatch {
    const char* name;
    uint16_t at;  // offset in the code segment
    std::vector<uint8_t> bytes;
    const char* message;
};

void PrintTo(const ImagePatch& p, std::ostream* os) { *os << p.name; }

class X86Fence : public ::testing::TestWithParam<ImagePatch>, public CommandRun {};

TEST_P(X86Fence, EndsWithAMessageAndExitOne) {
    const ImagePatch& p = GetParam();
    std::string image = FileText(VEGADRV16_IMAGE);
    ASSERT_GT(image.size(), 0x200u);
    const size_t code = (static_cast<uint8_t>(image[8]) | static_cast<uint8_t>(image[9]) << 8) * size_t{16};
    for (size_t i = 0; i < p.bytes.size(); ++i) image[code + p.at + i] = static_cast<char>(p.bytes[i]);
    file("patched.exe", image);
    const std::string script = file("s.vgs", "@load\nOpenDisplay 1\nFillRect 0 0 100 100\n");
    file("s.png", "old picture");

    const ScratchDir errDir("vegadrv_err_");
    const std::string errPath = (errDir.path() / "err").string();
    CommandProcess c(VEGADRV_COMMAND, {"run", "--cpu", "x86", "--image", path("patched.exe"), "--png", path("s.png"), script},
                     -1, errPath);
    const int status = c.wait();
    const std::string err = FileText(errPath);
    ASSERT_TRUE(WIFEXITED(status)) << "signal " << WTERMSIG(status) << ": " << err;
    EXPECT_EQ(WEXITSTATUS(status), 1) << err;
    EXPECT_NE(err.find(p.message), std::string::npos) << err;
    EXPECT_EQ(listing(), (std::vector<std::string>{"patched.exe", "s.png", "s.vgs"}));
    EXPECT_EQ(contents("s.png"), "old picture");
}

// A far jump or call through a register has no meaning (only memory holds a
// far address), and the library aborts when it meets one. The code that
// rewrites itself stores into the instruction after it, over and over.
INSTANTIATE_TEST_SUITE_P(
    Images, X86Fence,
    ::testing::Values(
        ImagePatch{"FarJumpThroughBX", 0, {0xFF, 0xEB}, "x86 CPU, in LoadEntry (far call 1, to "},
        ImagePatch{"FarCallThroughBX", 0, {0xFF, 0xDB}, "the CPU library ended the run with signal"},
        ImagePatch{"FarCallThroughAX", 0, {0xFF, 0xD8}, "the CPU library ended the run with signal"},
        ImagePatch{"FarJumpThroughAX", 0, {0xFF, 0xE8}, "the CPU library ended the run with signal"},
        ImagePatch{"CodeThatRewritesItself",
                   0,
                   {0xEB, 0x05, 0, 0, 0, 0, 0,               // jmp 0007 (over the description pointer)
                    0x2E, 0xC6, 0x06, 0x0D, 0x00, 0x90,      // 0007: mov byte [cs:000D], 90h
                    0x90,                                    // 000D: nop
                    0xEB, 0xF7},                             // 000E: jmp 0007
                   "x86 CPU, in LoadEntry: the run's memory grew past "}),
    testing::ByName{});

#endif

}  // namespace
}  // namespace vegadrv::host
