#pragma once
// An x86 CPU in real mode (Unicorn 2) on the emulated PC: it runs code in
// the machine's own memory array, takes interrupts 10h and 21h to the
// machine's services, sends port I/O to the adapter and routes the A000h
// window to it, so the counters, the checker and the trace see the bus as
// they see it from the native core.
//
// farCall runs one far call the way a host makes it: the return address
// (F000:FFF0) is pushed on the machine's stack, the CPU starts at CS:IP with
// the given registers and runs until it returns there. It stops with a
// message on a CPU exception, an interrupt the machine does not serve, an
// invalid instruction, an access beyond the first megabyte (where an offset
// past FFFFh with 32-bit addressing lands from a high segment), or when the
// call runs past its instruction budget or its processor time, or when the
// process has grown by more than kMemoryBudget since the CPU was made (time
// and memory are checked every 65,536 instructions of the run). Unicorn, like QEMU, does not check
// segment limits in real mode, so an offset past FFFFh that stays inside the
// first megabyte is not caught here.

#include <stdint.h>

#include <memory>
#include <string>

#include "machine/machine.hpp"

namespace vegadrv::machine {

// False in a build configured without Unicorn: there, constructing an X86Cpu
// throws std::runtime_error.
bool X86CpuBuilt();

struct X86Registers {
    uint32_t eax = 0, ebx = 0, ecx = 0, edx = 0, esi = 0, edi = 0, ebp = 0, esp = 0;
    uint16_t cs = 0, ds = 0, es = 0, fs = 0, gs = 0, ss = 0;
    uint32_t eip = 0, eflags = 0x0002;

    static constexpr uint32_t kCarryFlag = 0x0001;
    static constexpr uint32_t kDirectionFlag = 0x0400;
};

struct X86CallResult {
    bool ok = false;
    std::string error;          // why the call stopped, when it did not return
    uint64_t instructions = 0;  // executed by this call
    X86Registers after;         // the registers at the return (or where it stopped)
};

class X86Cpu {
public:
    static constexpr uint16_t kReturnSegment = 0xF000;
    static constexpr uint16_t kReturnOffset = 0xFFF0;
    static constexpr uint64_t kDefaultBudget = 200'000'000;
    // How far the process may grow while this CPU runs. The library keeps
    // what it translates; code that rewrites itself is translated anew on
    // every pass and would take memory until the library fails. An ordinary
    // run grows by under 10 MB; AddressSanitizer's builds allow 384 MB more.
    static constexpr uint64_t kMemoryBudget = uint64_t{128} << 20;
    // The processor time one call may take. The slowest ordinary calls, near
    // the instruction budget, take a few seconds; a call that writes into the
    // pages of its own code runs its instructions hundreds of times slower.
    static constexpr double kDefaultSeconds = 30;

    explicit X86Cpu(Machine& m);
    ~X86Cpu();
    X86Cpu(const X86Cpu&) = delete;
    X86Cpu& operator=(const X86Cpu&) = delete;

    // Calls `target` with the stack at m.ss:m.sp and the other registers from
    // `entry` (its CS, IP, SS and ESP are set here). On return m.sp is the
    // stack pointer the callee came back with.
    X86CallResult farCall(FarPtr target, const X86Registers& entry, uint64_t budget = kDefaultBudget);
    void setTimeLimit(double seconds);

    // Starts a program as DOS does, with every register as given (CS:IP and
    // SS:SP among them), and runs it until it ends through DOS function 4Ch
    // (the machine records the status). It fails as farCall does, or when
    // the program ends in any other way.
    X86CallResult startProgram(const X86Registers& start, uint64_t budget = kDefaultBudget);

private:
    Machine& m_;
    struct Engine;
    std::unique_ptr<Engine> engine_;
};

}  // namespace vegadrv::machine
