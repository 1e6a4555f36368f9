// The x86 target's refusals, on tiny MZ images whose load entry misbehaves
// in one way each: the run stops with a message naming the fault, the
// command exits 1 and writes no screen file.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/cli/command.hpp"
#include "host/session/host_error.hpp"
#include "host/session/host_session.hpp"
#include "host/session/x86_target.hpp"
#include "scratch_dir.hpp"

namespace vegadrv {
namespace {

// An MZ file whose code segment starts with a near jump over the header to
// `code`, which runs as LoadEntry.
std::vector<uint8_t> TinyImage(const std::vector<uint8_t>& code) {
    std::vector<uint8_t> module(0x40, 0);
    module[0] = 0xE9;  // jmp 0040h
    // The displacement counts from the end of the three-byte jump: 3 + 3Dh = 40h. Its high byte is
    // already zero from the fill.
    module[1] = 0x3D;
    module.insert(module.end(), code.begin(), code.end());
    // Rounds up to whole 16-byte paragraphs. Four bytes of code make 68 bytes, which become 80.
    module.resize((module.size() + 15) / 16 * 16);
    const size_t bytes = 0x20 + module.size();
    std::vector<uint8_t> file(bytes, 0);
    // Stores a header word low byte first, as the MZ format expects.
    auto put = [&](size_t at, size_t w) {
        file[at] = static_cast<uint8_t>(w);
        file[at + 1] = static_cast<uint8_t>(w >> 8);
    };
    file[0] = 'M';
    file[1] = 'Z';
    // The size is given as bytes in the last 512-byte page and a page count rounded up. An image
    // of 20h + 80 = 112 bytes gives 112 and 1.
    put(2, bytes % 512);
    put(4, (bytes + 511) / 512);
    // Two paragraphs are 20h bytes, the offset at which the module is copied below. The two must
    // change together.
    put(8, 2);        // header paragraphs
    put(10, 0x10);    // minimum extra
    // Header words not set here stay zero, among them the relocation count and the initial CS:IP.
    put(0x18, 0x1C);  // relocation table (empty)
    for (size_t i = 0; i < module.size(); ++i) file[0x20 + i] = module[i];
    return file;
}

// One misbehaving load entry, with a piece of text that the command's error output must contain.
struct Fault {
    const char* what;
    std::vector<uint8_t> code;
    const char* message;
};

TEST(X86Cpu, StopsTheRunOnEachFault) {
    // A normal return removes 4 bytes of parameters. The last three entries do so, which lets them
    // get past that check and be stopped for the register or flag they lost. In the megabyte case,
    // segment FFFFh with offset 10000h reaches FFFF0h + 10000h = 10FFF0h.
    const std::vector<Fault> faults = {
        {"divide by zero", {0x31, 0xC0, 0xF6, 0xF0}, "CPU exception 00h (divide error)"},
        {"unexpected interrupt", {0xCD, 0x16}, "unexpected interrupt 16h"},
        {"invalid instruction", {0x0F, 0x0B}, "CPU"},
        {"runs past the first megabyte",
         {0xB8, 0xFF, 0xFF, 0x8E, 0xD8, 0x66, 0xBE, 0x00, 0x00, 0x01, 0x00, 0x67, 0x8A, 0x06},
         "past the first megabyte"},
        {"removes too few bytes", {0xCA, 0x02, 0x00}, "removed 2 bytes of parameters instead of 4"},
        {"loses SI", {0x31, 0xF6, 0xCA, 0x04, 0x00}, "did not keep the host's registers: ESI"},
        {"loses ES", {0x8C, 0xC8, 0x8E, 0xC0, 0xCA, 0x04, 0x00}, "ES"},
        {"loses the direction flag", {0xFD, 0xCA, 0x04, 0x00}, "the direction flag"},
    };
    ScratchDir dir("vegadrv-x86-");
    const std::string script = (dir.path() / "s.vgs").string();
    // The temporary stream is destroyed at the end of the statement, so the script is written out
    // before the command opens it.
    std::ofstream(script) << "@load 0xA55A\n";
    for (const Fault& f : faults) {
        const std::string image = (dir.path() / "tiny.exe").string();
        const std::vector<uint8_t> file = TinyImage(f.code);
        // Binary mode keeps a 0Ah byte in the code from being expanded on platforms that translate
        // line ends. The same file is overwritten for each fault.
        std::ofstream(image, std::ios::binary).write(reinterpret_cast<const char*>(file.data()),
                                                     static_cast<std::streamsize>(file.size()));
        const std::string png = (dir.path() / "out.png").string();
        std::istringstream in;
        // New streams for each fault, so a message left by an earlier one cannot satisfy the
        // search.
        std::ostringstream out, err;
        std::vector<std::string> args = {"run", "--cpu", "x86", "--image", image, "--png", png, script};
        EXPECT_EQ(host::RunCommand(args, in, out, err), 1) << f.what;
        EXPECT_NE(err.str().find(f.message), std::string::npos) << f.what << ": " << err.str();
        // The command was given this path, so the file's absence shows that the failed run
        // produced no picture. An earlier fault that left one would make later ones fail too.
        EXPECT_FALSE(std::filesystem::exists(png)) << f.what;
    }
}

// Loads the image's driver and returns why the load entry stopped.
std::string LoadEntryStop(std::unique_ptr<host::X86Target> target, uint16_t* codeSegment = nullptr) {
    host::HostSession session(std::move(target));
    try {
        session.load(0xA55A);
    } catch (const host::HostError& e) {
        // Read while the session is still alive, since it owns the target and goes away when this
        // function returns.
        if (codeSegment) *codeSegment = session.image().codeSegment;
        return e.what();
    }
    // Reached only if the load did not throw. The text contains none of the messages the callers
    // look for, so their checks fail.
    return "returned";
}

TEST(X86Cpu, StopsACallThatRunsPastItsBudget) {
    // The entry starts at 0040h with a one-byte nop, so the endless jump sits at 0041h, the IP
    // expected in the message.
    auto target = std::make_unique<host::X86Target>(TinyImage({0x90, 0xEB, 0xFE}));  // nop; jmp $
    target->setBudget(100000);
    uint16_t code = 0;
    const std::string text = LoadEntryStop(std::move(target), &code);
    // The loop's place as CS:IP, IP counted in its segment.
    char where[16];
    // The segment is known only after loading, so the expected text is built here. It takes 13
    // characters and the terminator, which fits the 16-byte buffer.
    std::snprintf(where, sizeof where, " at %04X:0041", code);
    EXPECT_NE(text.find(std::string("did not return within 100000 instructions") + where), std::string::npos) << text;
}

TEST(X86Cpu, StopsACallThatRunsPastItsTime) {
    auto target = std::make_unique<host::X86Target>(TinyImage({0xEB, 0xFE}));  // jmp $
    // A budget this large cannot run out within 0.05 s, so the time limit has to be what stops the
    // call.
    target->setBudget(uint64_t{1} << 62);
    target->setTimeLimit(0.05);
    const std::string text = LoadEntryStop(std::move(target));
    EXPECT_NE(text.find("the call ran for more than 0.05 s of processor time ("), std::string::npos) << text;
}

TEST(X86Cpu, RefusesABadImageBeforeRunning) {
    ScratchDir dir("vegadrv-x86-");
    const std::string script = (dir.path() / "s.vgs").string();
    std::ofstream(script) << "SetColor 3\n";
    // The first two letters are swapped, so the signature check refuses the file.
    std::ofstream((dir.path() / "bad.exe").string()) << "ZM not an image";
    std::istringstream in;
    std::ostringstream out, err;
    EXPECT_EQ(host::RunCommand({"run", "--cpu", "x86", "--image", (dir.path() / "bad.exe").string(), script}, in, out, err), 1);
    EXPECT_NE(err.str().find("not an MZ executable"), std::string::npos) << err.str();
    EXPECT_EQ(out.str(), "");
    // This file was never created. Both commands share the error stream, which still holds the
    // first message, so the check below looks for a different text.
    EXPECT_EQ(host::RunCommand({"run", "--cpu", "x86", "--image", (dir.path() / "none.exe").string(), script}, in, out, err), 1);
    EXPECT_NE(err.str().find("cannot read the driver image"), std::string::npos) << err.str();
}

}  // namespace
}  // namespace vegadrv
