/*
 * Answers a program's software interrupts by logging each call, routing it by number to the DOS or
 * video handler, and returning results in the caller's own registers, which unhandled functions
 * leave as they were.
 */
#include "machine/machine.hpp"

#include "platform/service_registers.hpp"

namespace vegadrv::machine {

namespace s = services;

// Members are built in declaration order, so memory and adapter exist before dos and bios receive
// them.
Machine::Machine(MachineConfig config)
    : dos(memory, config.arenaStart, config.arenaParagraphs), bios(adapter) {}

void Machine::interrupt(uint8_t number, Registers& r) {
    interrupts.record(InterruptCall{number, r});
    if (number == s::kDosInterrupt) dosCall(r);
    if (number == s::kVideoInterrupt) videoCall(r);
}

void Machine::dosCall(Registers& r) {
    DosMemory::Result result{true, 0, 0};
    switch (r.ah()) {
        case s::kDosAllocate:
            result = dos.allocate(r.bx);
            // On failure BX gets the largest size here, and AX the error value after the switch.
            if (result.ok) r.ax = result.value;
            else r.bx = result.largest;
            break;
        case s::kDosRelease:
            result = dos.release(r.es);
            break;
        case s::kDosResize:
            result = dos.resize(r.es, r.bx);
            if (!result.ok) r.bx = result.largest;
            break;
        case s::kDosPrint:
            // The text ends at '$'; a text without one stops at the end of its segment.
            for (uint32_t i = r.dx; i < 0x10000u; ++i) {
                const char c = static_cast<char>(readByte(FarPtr{static_cast<uint16_t>(i), r.ds}));
                if (c == '$') break;
                console.push_back(c);
            }
            // Returns early, so carry and AX keep the caller's values.
            return;
        case s::kDosTerminate:
            exitStatus = r.al();
            return;
        default:
            return;
    }
    r.carry = !result.ok;
    if (!result.ok) r.ax = result.value;
}

void Machine::videoCall(Registers& r) {
    // The adapter's own calls match all of AX, so they are tested before the switch on AH alone.
    if (r.ax == s::kBiosAdapterInquiry) {
        if (bios.adapterPresent) r.bx = s::kAdapterIdentifier;
        return;
    }
    if (r.ax == s::kBiosAdapterSetMode) {
        bios.setExtendedMode(r.bl());
        return;
    }
    switch (r.ah()) {
        case s::kBiosGetMode:
            // AH returns 80 columns and AL the mode: mode 03h gives 5003h.
            r.ax = static_cast<uint16_t>(80u << 8 | bios.mode);
            // Only BH takes the page; BL survives, so BX 1234h on page 2 becomes 0234h.
            r.bx = static_cast<uint16_t>((r.bx & 0x00FF) | bios.page << 8);
            break;
        case s::kBiosSetMode: bios.setMode(r.al()); break;
        case s::kBiosSelectPage: bios.selectPage(r.al()); break;
        case s::kBiosSetCursor: bios.setCursor(r.bh(), r.dh(), r.dl()); break;
        default: break;
    }
}

}  // namespace vegadrv::machine
