// The x86 CPU in a build without Unicorn: the rest of the emulated PC is
// there, and a host asks X86CpuBuilt() before it offers to run the 16-bit
// image.
#include "machine/x86_cpu.hpp"

#include <stdexcept>

namespace vegadrv::machine {

bool X86CpuBuilt() { return false; }

struct X86Cpu::Engine {};

X86Cpu::X86Cpu(Machine& m) : m_(m) { throw std::runtime_error("this build has no x86 CPU"); }

X86Cpu::~X86Cpu() = default;

void X86Cpu::setTimeLimit(double) {}

X86CallResult X86Cpu::farCall(FarPtr, const X86Registers&, uint64_t) {
    (void)m_;
    X86CallResult r;
    r.error = "this build has no x86 CPU";
    return r;
}

X86CallResult X86Cpu::startProgram(const X86Registers& start, uint64_t budget) {
    return farCall(FarPtr{0, 0}, start, budget);
}

}  // namespace vegadrv::machine
