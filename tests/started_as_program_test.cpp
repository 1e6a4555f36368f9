// The 16-bit image typed at the DOS prompt: DOS loads it as a program (a PSP,
// the load module relocated after it, SS:SP and CS:IP from the MZ header,
// DS = ES = the PSP) and starts it. It prints one line, ends with status 1
// through DOS function 4Ch, and nothing else runs: no other service call, no
// adapter access, not a byte of the image changed.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "foundation/image_layout.hpp"
#include "host/session/mz_image.hpp"
#include "machine/machine.hpp"
#include "machine/x86_cpu.hpp"
#include "platform/service_registers.hpp"

namespace vegadrv {
namespace {

#if defined(VEGADRV16_IMAGE)

constexpr uint16_t kPspParagraphs = 0x10;

struct Program {
    uint16_t psp = 0;
    uint16_t loadSegment = 0;
    std::vector<uint8_t> module;  // as relocated in memory
    machine::X86Registers start;
};

// What DOS does for EXEC of an MZ file: the largest free block for the
// program, the PSP at its start, the module after it, relocated.
Program LoadAsDos(machine::Machine& m, const std::vector<uint8_t>& file) {
    const host::MzImage mz = host::ParseMz(file);
    Program p;
    const machine::DosMemory::Result block = m.dos.allocate(static_cast<uint16_t>(m.dos.largestFree()));
    EXPECT_TRUE(block.ok);
    p.psp = block.value;
    p.loadSegment = static_cast<uint16_t>(p.psp + kPspParagraphs);
    const uint32_t psp = uint32_t{p.psp} << 4;
    m.memory.write(psp, 0xCD);  // INT 20h, where a program's RET would land
    m.memory.write(psp + 1, 0x20);
    const uint32_t base = uint32_t{p.loadSegment} << 4;
    for (size_t i = 0; i < mz.moduleBytes(); ++i)
        m.memory.write(base + static_cast<uint32_t>(i), file[mz.headerBytes() + i]);
    for (const host::MzRelocation& r : mz.relocations) {
        const uint32_t at = base + r.moduleOffset();
        const uint16_t fixed = static_cast<uint16_t>((m.memory.read(at) | m.memory.read(at + 1) << 8) + p.loadSegment);
        m.memory.write(at, static_cast<uint8_t>(fixed));
        m.memory.write(at + 1, static_cast<uint8_t>(fixed >> 8));
    }
    for (size_t i = 0; i < mz.moduleBytes(); ++i) p.module.push_back(m.memory.read(base + static_cast<uint32_t>(i)));
    p.start.cs = static_cast<uint16_t>(p.loadSegment + mz.cs);
    p.start.eip = mz.ip;
    p.start.ss = static_cast<uint16_t>(p.loadSegment + mz.ss);
    p.start.esp = mz.sp;
    p.start.ds = p.psp;
    p.start.es = p.psp;
    return p;
}

TEST(StartedAsProgram, PrintsWhatItIsAndEndsWithStatusOne) {
    std::ifstream in(VEGADRV16_IMAGE, std::ios::binary);
    const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), {});
    machine::Machine m;
    machine::X86Cpu cpu(m);
    const Program p = LoadAsDos(m, file);

    const machine::X86CallResult r = cpu.startProgram(p.start);
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_TRUE(m.exitStatus.has_value());
    EXPECT_EQ(*m.exitStatus, image::kStartedAsProgramStatus);
    const std::string line(image::kStartedAsProgramText, sizeof(image::kStartedAsProgramText) - 2);  // up to the '$'
    EXPECT_EQ(m.console, line);
    EXPECT_EQ(line.find("\r\n"), line.size() - 2);  // one line

    // Only the print and the end: no block resized, no banner, no mode set.
    std::vector<uint8_t> functions;
    for (const machine::InterruptCall& c : m.interrupts) {
        EXPECT_EQ(c.number, services::kDosInterrupt);
        functions.push_back(c.in.ah());
    }
    EXPECT_EQ(functions, (std::vector<uint8_t>{services::kDosPrint, services::kDosTerminate}));
    EXPECT_EQ(m.adapter.counters.portAccesses, 0u);
    EXPECT_EQ(m.adapter.counters.windowReads + m.adapter.counters.windowWrites, 0u);
    // No entry ran: the glue did not even record a host stack.
    const uint32_t base = uint32_t{p.loadSegment} << 4;
    for (size_t i = 0; i < p.module.size(); ++i)
        ASSERT_EQ(m.memory.read(base + static_cast<uint32_t>(i)), p.module[i]) << "module byte " << i;
}

#else

TEST(StartedAsProgram, NeedsTheImage) { GTEST_SKIP() << "the 16-bit image is not part of this build"; }

#endif

}  // namespace
}  // namespace vegadrv
