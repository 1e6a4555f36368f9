#pragma once
// The emulated PC: real-mode memory, DOS memory blocks and console, the video
// BIOS and the Vega adapter, with the CPU registers that a far call uses.
// Services are reached as interrupts with the register conventions of
// platform/service_registers.hpp.

#include <stdint.h>

#include <optional>
#include <string>

#include "machine/dos_memory.hpp"
#include "machine/interrupt_log.hpp"
#include "machine/memory.hpp"
#include "machine/registers.hpp"
#include "machine/vega_adapter.hpp"
#include "machine/video_bios.hpp"
#include "platform/far_ptr.hpp"

namespace vegadrv::machine {

struct MachineConfig {
    uint16_t arenaStart = 0x0100;      // segment of the first memory control block
    uint16_t arenaParagraphs = 0x9F00;  // up to A000h: 636 KB of conventional memory
};

class Machine {
public:
    explicit Machine(MachineConfig config = {});
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    Memory memory;
    VegaAdapter adapter;
    DosMemory dos;
    VideoBios bios;
    std::string console;                  // what DOS function 09h printed
    InterruptLog interrupts;                // the recent service calls, in order
    std::optional<uint8_t> exitStatus;      // set when a program ended through DOS function 4Ch

    // The far-call state: the code segment being executed and the stack.
    uint16_t cs = 0, ss = 0, sp = 0;

    void interrupt(uint8_t number, Registers& r);

    // Host memory by far pointer; the window segment reaches the adapter.
    uint8_t readByte(FarPtr p) {
        const uint32_t a = p.linear();
        if (inWindow(a)) return adapter.windowRead(static_cast<uint16_t>(a - kWindowBase));
        return memory.read(a);
    }
    void writeByte(FarPtr p, uint8_t v) {
        const uint32_t a = p.linear();
        if (inWindow(a)) return adapter.windowWrite(static_cast<uint16_t>(a - kWindowBase), v);
        memory.write(a, v);
    }
    // Low byte first, as the CPU does: on the window the order decides the
    // latches, the counters and the trace.
    uint16_t readWord(FarPtr p) {
        const uint8_t low = readByte(p);
        const uint8_t high = readByte(p + 1);
        return static_cast<uint16_t>(low | high << 8);
    }
    void writeWord(FarPtr p, uint16_t v) {
        writeByte(p, static_cast<uint8_t>(v));
        writeByte(p + 1, static_cast<uint8_t>(v >> 8));
    }

private:
    static constexpr uint32_t kWindowBase = 0xA0000;
    static bool inWindow(uint32_t a) { return a >= kWindowBase && a < kWindowBase + 0x10000; }
    void dosCall(Registers& r);
    void videoCall(Registers& r);
};

}  // namespace vegadrv::machine
