/*
 * Runs 16-bit x86 code under Unicorn directly on the emulated PC's memory, while window accesses,
 * port I/O and interrupts 10h and 21h go to the machine and its adapter. A run loads the
 * registers, resets the counters and error and starts Unicorn. From then on the static hooks do
 * the work, sharing one Engine as their user pointer. A hook ends the run through stop: an empty
 * message means a normal end, and other text becomes the call's error. The caller then reads the
 * registers back and judges from the error, Unicorn's result and the final state whether the run
 * succeeded.
 */
#include "machine/x86_cpu.hpp"

#include <time.h>
#include <unicorn/unicorn.h>

#include <cstdio>
#include <stdexcept>

#include "machine/process_growth.hpp"
#include "platform/service_registers.hpp"

namespace vegadrv::machine {

namespace {

constexpr uint32_t kWindowBase = 0xA0000;
constexpr uint32_t kWindowBytes = 0x10000;
// F000h * 16 + FFF0h = FFFF0h. Hooks receive linear addresses, so the return is recognised by this
// sum and not by the CS:IP pair.
constexpr uint32_t kReturnLinear = uint32_t{X86Cpu::kReturnSegment} * 16 + X86Cpu::kReturnOffset;
constexpr uint8_t kHalt = 0xF4;
// Memory and time are checked once every 65,536 instructions of the run.
constexpr uint64_t kCheckInterval = 0xFFFF;

// Processor time of the whole process, not wall-clock time, so waiting for a busy host does not
// count against a call's limit.
double ProcessorSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Pads with zeros to `digits` but never cuts: Hex(0x3F, 4) gives "003F", while a wider value
// prints in full. Callers mask an offset to 16 bits first.
std::string Hex(uint32_t v, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*X", digits, v);
    return text;
}

// Returns null for a vector without a name here; onInterrupt then reports the number alone.
const char* ExceptionName(uint32_t n) {
    switch (n) {
        case 0: return "divide error";
        case 1: return "debug";
        case 3: return "breakpoint";
        case 4: return "overflow";
        case 5: return "bound range exceeded";
        case 6: return "invalid opcode";
        case 7: return "no coprocessor";
        case 8: return "double fault";
        case 12: return "stack fault";
        case 13: return "general protection fault";
        default: return nullptr;
    }
}

// The registers Unicorn reads and writes in one batch, in X86Registers' order.
constexpr int kRegisterIds[] = {UC_X86_REG_EAX, UC_X86_REG_EBX, UC_X86_REG_ECX, UC_X86_REG_EDX, UC_X86_REG_ESI,
                                UC_X86_REG_EDI, UC_X86_REG_EBP, UC_X86_REG_ESP, UC_X86_REG_CS,  UC_X86_REG_DS,
                                UC_X86_REG_ES,  UC_X86_REG_FS,  UC_X86_REG_GS,  UC_X86_REG_SS,  UC_X86_REG_EIP,
                                UC_X86_REG_EFLAGS};
// read and write index their arrays by position in this list: 0-7 general registers, 8-13
// segments, 14 EIP, 15 EFLAGS. A change of order or length has to be made in all three places.
constexpr int kRegisterCount = sizeof kRegisterIds / sizeof kRegisterIds[0];

}  // namespace

bool X86CpuBuilt() { return true; }

// The state behind one X86Cpu. Unicorn keeps this object's address as the hooks' user pointer, so
// it lives on the heap and must not move while `uc` is open.
struct X86Cpu::Engine {
    Machine& m;
    uc_engine* uc = nullptr;
    uint64_t instructions = 0;
    uint64_t budget = 0;
    uint64_t runInstructions = 0;  // over every call, for the checks of memory and time
    double seconds = X86Cpu::kDefaultSeconds;
    double callStart = 0;
    ProcessGrowth memory{X86Cpu::kMemoryBudget};
    std::string error;

    explicit Engine(Machine& machine) : m(machine) {}

    // Keeps the first reason, so a later stop in the same run cannot hide the original cause. An
    // empty `why` ends the run without marking it as failed.
    void stop(std::string why) {
        if (error.empty()) error = std::move(why);
        uc_emu_stop(uc);
    }

    X86Registers read() {
        // Zeroed 64-bit slots, so a register that is stored in fewer bytes still reads back with
        // clear upper bits.
        uint64_t values[kRegisterCount] = {};
        void* ptrs[kRegisterCount];
        for (int i = 0; i < kRegisterCount; ++i) ptrs[i] = &values[i];
        uc_reg_read_batch(uc, const_cast<int*>(kRegisterIds), ptrs, kRegisterCount);
        X86Registers r;
        uint32_t* wide[] = {&r.eax, &r.ebx, &r.ecx, &r.edx, &r.esi, &r.edi, &r.ebp, &r.esp};
        for (int i = 0; i < 8; ++i) *wide[i] = static_cast<uint32_t>(values[i]);
        uint16_t* segments[] = {&r.cs, &r.ds, &r.es, &r.fs, &r.gs, &r.ss};
        for (int i = 0; i < 6; ++i) *segments[i] = static_cast<uint16_t>(values[8 + i]);
        r.eip = static_cast<uint32_t>(values[14]);
        r.eflags = static_cast<uint32_t>(values[15]);
        return r;
    }
    void write(const X86Registers& r) {
        uint64_t values[kRegisterCount] = {r.eax, r.ebx, r.ecx, r.edx, r.esi, r.edi, r.ebp, r.esp,
                                           r.cs,  r.ds,  r.es,  r.fs,  r.gs,  r.ss,  r.eip, r.eflags};
        void* ptrs[kRegisterCount];
        for (int i = 0; i < kRegisterCount; ++i) ptrs[i] = &values[i];
        uc_reg_write_batch(uc, const_cast<int*>(kRegisterIds), ptrs, kRegisterCount);
    }
    // What a service hands back. Writing CS:IP or SS:SP from a hook would
    // make Unicorn restart the run, so those stay as the CPU has them.
    void writeServiceRegisters(const X86Registers& r) {
        // `ids` and `values` pair up by position, and the count of 10 below has to match both. FS
        // and GS are left out too, as the services' register set does not carry them.
        constexpr int ids[] = {UC_X86_REG_EAX, UC_X86_REG_EBX, UC_X86_REG_ECX, UC_X86_REG_EDX, UC_X86_REG_ESI,
                               UC_X86_REG_EDI, UC_X86_REG_EBP, UC_X86_REG_DS,  UC_X86_REG_ES,  UC_X86_REG_EFLAGS};
        uint64_t values[] = {r.eax, r.ebx, r.ecx, r.edx, r.esi, r.edi, r.ebp, r.ds, r.es, r.eflags};
        void* ptrs[10];
        for (int i = 0; i < 10; ++i) ptrs[i] = &values[i];
        uc_reg_write_batch(uc, const_cast<int*>(ids), ptrs, 10);
    }
    std::string where() {
        const X86Registers r = read();
        return " at " + Hex(r.cs, 4) + ":" + Hex(r.eip & 0xFFFF, 4);
    }
    // Inside the code hook EIP is not yet the instruction's: its place comes
    // from the linear address the hook is given.
    std::string where(uint64_t linear) {
        // Takes the segment base back off the linear address: with CS = 1000h, linear 10123h
        // prints as 1000:0123.
        const uint16_t cs = read().cs;
        return " at " + Hex(cs, 4) + ":" + Hex(static_cast<uint32_t>(linear - uint32_t{cs} * 16) & 0xFFFF, 4);
    }

    // The memory and the time a run may take, both of which the library can
    // spend without bound on code that rewrites itself or writes into pages
    // it has translated.
    void checkResources(uint64_t address) {
        // Memory is tested first, and one message is enough since either ends the run. The time is
        // measured from callStart, so the limit applies to a single call, while the memory growth
        // adds up over the CPU's life.
        if (memory.passed()) {
            stop("the run's memory grew past " + std::to_string(memory.limitBytes() >> 20) +
                 " MB, as the CPU translated the code again and again (code that rewrites itself?)" + where(address));
        } else if (ProcessorSeconds() - callStart > seconds) {
            char limit[32];
            std::snprintf(limit, sizeof limit, "%g", seconds);
            stop(std::string("the call ran for more than ") + limit + " s of processor time (" +
                 std::to_string(instructions) + " instructions)" + where(address));
        }
    }

    // Every instruction: counted, and the return to the host ends the run.
    static void onCode(uc_engine*, uint64_t address, uint32_t, void* user) {
        Engine& e = *static_cast<Engine*>(user);
        // The hook runs before the instruction does, so the run stops ahead of the HLT placed
        // here, and the return itself is not counted.
        if (address == kReturnLinear) {
            e.stop({});
            return;
        }
        // With a budget of N, N instructions run and the next is stopped before it executes. The
        // resource check uses runInstructions, which is not reset between calls, so many short
        // calls are checked as well: at 100 instructions each, the first check falls in the 656th
        // call.
        if (++e.instructions > e.budget)
            e.stop("the call did not return within " + std::to_string(e.budget) + " instructions" + e.where(address));
        else if ((++e.runInstructions & kCheckInterval) == 0)
            e.checkResources(address);
    }

    static void onInterrupt(uc_engine*, uint32_t number, void* user) {
        Engine& e = *static_cast<Engine*>(user);
        X86Registers r = e.read();
        // A software interrupt leaves IP after its CD nn; an exception leaves
        // it on the faulting instruction.
        const uint32_t ip = r.eip & 0xFFFF;
        // Example: INT 21h at 1000:0100 arrives with IP = 0102h, and the bytes at 10100h and
        // 10101h are CDh and 21h. An IP below 2 has no room for the two bytes in its segment, so
        // it is taken as an exception.
        const uint32_t code = uint32_t{r.cs} * 16;
        const bool software = ip >= 2 && e.m.memory.read(code + ip - 2) == 0xCD && e.m.memory.read(code + ip - 1) == number;
        if (!software) {
            const char* name = ExceptionName(number);
            e.stop("CPU exception " + Hex(number, 2) + "h" + (name ? std::string(" (") + name + ")" : std::string()) +
                   e.where());
            return;
        }
        // The machine is asked for DOS and video services only; another INT ends the run with a
        // message instead of continuing with registers nobody has set.
        if (number != services::kDosInterrupt && number != services::kVideoInterrupt) {
            e.stop("unexpected interrupt " + Hex(number, 2) + "h" + e.where());
            return;
        }
        Registers s;
        s.ax = static_cast<uint16_t>(r.eax);
        s.bx = static_cast<uint16_t>(r.ebx);
        s.cx = static_cast<uint16_t>(r.ecx);
        s.dx = static_cast<uint16_t>(r.edx);
        s.si = static_cast<uint16_t>(r.esi);
        s.di = static_cast<uint16_t>(r.edi);
        s.bp = static_cast<uint16_t>(r.ebp);
        s.ds = r.ds;
        s.es = r.es;
        s.carry = (r.eflags & X86Registers::kCarryFlag) != 0;
        e.m.interrupt(static_cast<uint8_t>(number), s);
        // Tests AH as it was before the service, since `s` may have been changed by it. The
        // registers are not written back, as the program does not resume.
        if (number == services::kDosInterrupt && (r.eax >> 8 & 0xFF) == services::kDosTerminate) {
            e.stop({});  // the program has ended; nothing after the call runs
            return;
        }
        // Services work on 16-bit registers, so the upper halves survive: EAX = 12345678h with a
        // returned AX of ABCDh becomes 1234ABCDh. Of the flags only carry changes.
        auto low = [](uint32_t& reg, uint16_t v) { reg = (reg & 0xFFFF0000u) | v; };
        low(r.eax, s.ax);
        low(r.ebx, s.bx);
        low(r.ecx, s.cx);
        low(r.edx, s.dx);
        low(r.esi, s.si);
        low(r.edi, s.di);
        low(r.ebp, s.bp);
        r.ds = s.ds;
        r.es = s.es;
        r.eflags = s.carry ? (r.eflags | X86Registers::kCarryFlag) : (r.eflags & ~X86Registers::kCarryFlag);
        e.writeServiceRegisters(r);
    }

    // A wide IN becomes byte reads of consecutive ports, the lowest port in the low byte: a word
    // from 3C4h reads 3C4h, then 3C5h.
    static uint32_t onIn(uc_engine*, uint32_t port, int size, void* user) {
        Engine& e = *static_cast<Engine*>(user);
        uint32_t v = 0;
        for (int i = 0; i < size; ++i)
            v |= uint32_t{e.m.adapter.portRead(static_cast<uint16_t>(port + static_cast<uint32_t>(i)))} << (8 * i);
        return v;
    }
    // The order matters for index and data pairs: a word OUT of 0F02h to 3C4h writes index 02h to
    // 3C4h, then data 0Fh to 3C5h.
    static void onOut(uc_engine*, uint32_t port, int size, uint32_t value, void* user) {
        Engine& e = *static_cast<Engine*>(user);
        for (int i = 0; i < size; ++i)
            e.m.adapter.portWrite(static_cast<uint16_t>(port + static_cast<uint32_t>(i)),
                                  static_cast<uint8_t>(value >> (8 * i)));
    }

    // The window, byte by byte and low byte first, as Machine::readWord does.
    static uint64_t onWindowRead(uc_engine*, uint64_t offset, unsigned size, void* user) {
        Engine& e = *static_cast<Engine*>(user);
        uint64_t v = 0;
        for (unsigned i = 0; i < size; ++i)
            v |= uint64_t{e.m.adapter.windowRead(static_cast<uint16_t>(offset + i))} << (8 * i);
        return v;
    }
    // `offset` counts from the start of the window, not from address 0, so A0010h arrives as
    // 0010h. Each byte is a separate adapter write, lowest address first.
    static void onWindowWrite(uc_engine*, uint64_t offset, unsigned size, uint64_t value, void* user) {
        Engine& e = *static_cast<Engine*>(user);
        for (unsigned i = 0; i < size; ++i)
            e.m.adapter.windowWrite(static_cast<uint16_t>(offset + i), static_cast<uint8_t>(value >> (8 * i)));
    }
};

namespace {
// Turns a failed set-up step into an exception, so no caller receives a CPU with a mapping or hook
// lacking.
void Check(uc_err err, const char* what) {
    if (err != UC_ERR_OK) throw std::runtime_error(std::string("x86 CPU: ") + what + ": " + uc_strerror(err));
}
}  // namespace

X86Cpu::X86Cpu(Machine& m) : m_(m), engine_(std::make_unique<Engine>(m)) {
    Engine& e = *engine_;
    Check(uc_open(UC_ARCH_X86, UC_MODE_16, &e.uc), "cannot start Unicorn");
    // Unicorn works on the machine's own bytes, not a copy, so both sides see each other's writes
    // at once, and the array has to outlive the CPU. The range A0000h-AFFFFh is left out of both
    // direct mappings, because its accesses have to reach the adapter as callbacks.
    uint8_t* memory = m.memory.data();
    Check(uc_mem_map_ptr(e.uc, 0, kWindowBase, UC_PROT_ALL, memory), "mapping conventional memory");
    Check(uc_mmio_map(e.uc, kWindowBase, kWindowBytes, &Engine::onWindowRead, &e, &Engine::onWindowWrite, &e),
          "mapping the adapter's window");
    const uint32_t upper = kWindowBase + kWindowBytes;
    Check(uc_mem_map_ptr(e.uc, upper, Memory::kSize - upper, UC_PROT_ALL, memory + upper), "mapping upper memory");
    // The host's return address holds a HLT, should the CPU ever run it.
    m.memory.write(kReturnLinear, kHalt);

    // One handle variable serves all four hooks, as none is removed singly. A begin of 1 with an
    // end of 0 is Unicorn's form for a hook on every address.
    uc_hook hook;
    Check(uc_hook_add(e.uc, &hook, UC_HOOK_CODE, reinterpret_cast<void*>(&Engine::onCode), &e, 1, 0), "code hook");
    Check(uc_hook_add(e.uc, &hook, UC_HOOK_INTR, reinterpret_cast<void*>(&Engine::onInterrupt), &e, 1, 0),
          "interrupt hook");
    Check(uc_hook_add(e.uc, &hook, UC_HOOK_INSN, reinterpret_cast<void*>(&Engine::onIn), &e, 1, 0, UC_X86_INS_IN),
          "port input hook");
    Check(uc_hook_add(e.uc, &hook, UC_HOOK_INSN, reinterpret_cast<void*>(&Engine::onOut), &e, 1, 0, UC_X86_INS_OUT),
          "port output hook");
}

// Takes effect from the next resource check and stays set for later calls.
void X86Cpu::setTimeLimit(double seconds) { engine_->seconds = seconds; }

// Closes Unicorn while the Engine and the mapped memory still exist, since it holds pointers to
// both.
X86Cpu::~X86Cpu() {
    if (engine_->uc != nullptr) uc_close(engine_->uc);
}

// Pushes no return address, so the program is expected to end through DOS. The machine's own stack
// pointer is not updated from the result, unlike in farCall.
X86CallResult X86Cpu::startProgram(const X86Registers& start, uint64_t budget) {
    Engine& e = *engine_;
    e.write(start);
    e.instructions = 0;
    e.budget = budget;
    e.error.clear();
    // Cleared before the run, so a status left by an earlier program cannot pass for this one's.
    m_.exitStatus.reset();
    const uc_err err = uc_emu_start(e.uc, uint32_t{start.cs} * 16 + (start.eip & 0xFFFF), 0, 0, 0);
    X86CallResult result;
    result.instructions = e.instructions;
    result.after = e.read();
    if (e.error.empty() && err != UC_ERR_OK) e.error = std::string("the CPU stopped: ") + uc_strerror(err) + e.where();
    // A HLT, or a jump to the host's return address, stops Unicorn without an error; the lacking
    // exit status is what shows that the program did not end properly.
    if (e.error.empty() && !m_.exitStatus) e.error = "the program stopped without ending through DOS" + e.where();
    result.ok = e.error.empty();
    result.error = e.error;
    return result;
}

X86CallResult X86Cpu::farCall(FarPtr target, const X86Registers& entry, uint64_t budget) {
    Engine& e = *engine_;
    // Segment first, then offset, so that a far return pops IP and then CS. With SP = 0100h the
    // segment goes to 00FEh and the offset to 00FCh, and a plain RETF brings SP back to 0100h. SP
    // wraps within 16 bits.
    m_.sp = static_cast<uint16_t>(m_.sp - 2);
    m_.writeWord(FarPtr{m_.sp, m_.ss}, kReturnSegment);
    m_.sp = static_cast<uint16_t>(m_.sp - 2);
    m_.writeWord(FarPtr{m_.sp, m_.ss}, kReturnOffset);

    X86Registers r = entry;
    r.cs = target.segment;
    r.eip = target.offset;
    r.ss = m_.ss;
    // Uses the stack pointer after both pushes; the upper half of ESP is the caller's.
    r.esp = (entry.esp & 0xFFFF0000u) | m_.sp;
    e.write(r);
    e.instructions = 0;
    e.budget = budget;
    e.callStart = ProcessorSeconds();
    e.error.clear();

    // Unicorn takes the start as a linear address and sets IP from it and CS.
    const uc_err err = uc_emu_start(e.uc, target.linear(), 0, 0, 0);

    X86CallResult result;
    result.instructions = e.instructions;
    result.after = e.read();
    // A hook's message takes precedence over Unicorn's error code, as it names the cause more
    // closely.
    if (e.error.empty() && err != UC_ERR_OK) {
        // Memory is mapped up to 1 MB, so an unmapped access is one that an
        // offset past a segment's end (or a segment near FFFFh) carried there.
        const bool unmapped = err == UC_ERR_READ_UNMAPPED || err == UC_ERR_WRITE_UNMAPPED || err == UC_ERR_FETCH_UNMAPPED;
        e.error = std::string(unmapped ? "an access past the first megabyte (an offset past FFFFh?): " : "the CPU stopped: ") +
                  uc_strerror(err) + e.where();
    }
    // Catches a run that stopped quietly elsewhere, for example at a HLT. The comparison is
    // linear, so FFFF:0000 counts as the return address just as F000:FFF0 does.
    if (e.error.empty() && uint32_t{result.after.cs} * 16 + (result.after.eip & 0xFFFF) != kReturnLinear &&
        result.after.eip != kReturnLinear)
        e.error = "the CPU stopped before the call returned" + e.where();
    result.ok = e.error.empty();
    result.error = e.error;
    result.after.eip &= 0xFFFF;
    if (result.after.eip == (kReturnLinear & 0xFFFF)) result.after.eip = kReturnOffset;
    // Done after a failed call too: the machine's SP is then wherever the code stopped, not its
    // value before the call.
    m_.sp = static_cast<uint16_t>(result.after.esp);
    return result;
}

}  // namespace vegadrv::machine
