/*
 * Carries the driver's host memory accesses and its DOS and video BIOS requests to an emulated PC.
 * A service method fills a register set, raises the interrupt on the machine and takes any result
 * from the registers that come back. A machine has to be attached first, since the methods use the
 * stored pointer without testing it.
 */
#include "platform/emulated/emulated_platform.hpp"

#include "machine/machine.hpp"
#include "platform/service_registers.hpp"

namespace vegadrv::platform {

namespace {

// Takes the registers by value: the machine changes this copy, and the caller's own set stays as
// it was.
machine::Registers Call(machine::Machine& m, uint8_t number, machine::Registers r) {
    m.interrupt(number, r);
    return r;
}

// Puts the function number in AH and leaves AL zero: 48h gives AX = 4800h.
machine::Registers Ah(uint8_t function) {
    machine::Registers r;
    r.ax = static_cast<uint16_t>(function << 8);
    return r;
}

}  // namespace

// Sets all three pointers together, because the header's inline accesses use the adapter and the
// memory bytes directly. Null detaches all of them.
void Platform::attach(machine::Machine* m) {
    m_ = m;
    a_ = m ? &m->adapter : nullptr;
    memory_ = m ? m->memory.data() : nullptr;
}

uint8_t Platform::readByte(FarPtr p) { return m_->readByte(p); }
void Platform::writeByte(FarPtr p, uint8_t v) { m_->writeByte(p, v); }
// Reached for offset FFFFh, or when the word's second byte lies at A0000h or above, such as a word
// at 9FFFFh.
uint16_t Platform::readWordOutOfLine(FarPtr p) { return m_->readWord(p); }
void Platform::writeWordOutOfLine(FarPtr p, uint16_t v) { m_->writeWord(p, v); }

DosAllocation Platform::dosAllocate(uint16_t paragraphs) {
    machine::Registers r = Ah(services::kDosAllocate);
    r.bx = paragraphs;
    r = Call(*m_, services::kDosInterrupt, r);
    // Carry marks a refusal: AX then holds the DOS error code and BX the largest block available,
    // in paragraphs of 16 bytes. Without carry AX is the new block's segment.
    if (r.carry) return DosAllocation{false, 0, r.ax, r.bx};
    return DosAllocation{true, r.ax, 0, 0};
}

void Platform::dosRelease(uint16_t segment) {
    machine::Registers r = Ah(services::kDosRelease);
    r.es = segment;
    Call(*m_, services::kDosInterrupt, r);
}

void Platform::dosResize(uint16_t segment, uint16_t paragraphs) {
    machine::Registers r = Ah(services::kDosResize);
    r.es = segment;
    r.bx = paragraphs;
    Call(*m_, services::kDosInterrupt, r);
}

void Platform::dosPrint(FarPtr text) {
    machine::Registers r = Ah(services::kDosPrint);
    r.ds = text.segment;
    r.dx = text.offset;
    Call(*m_, services::kDosInterrupt, r);
}

VideoMode Platform::biosGetMode() {
    const machine::Registers r = Call(*m_, services::kVideoInterrupt, Ah(services::kBiosGetMode));
    return VideoMode{r.al(), r.bh()};
}

void Platform::biosSetMode(uint8_t mode) {
    machine::Registers r;
    r.ax = static_cast<uint16_t>(services::kBiosSetMode << 8 | mode);
    Call(*m_, services::kVideoInterrupt, r);
}

void Platform::biosSelectPage(uint8_t page) {
    machine::Registers r;
    r.ax = static_cast<uint16_t>(services::kBiosSelectPage << 8 | page);
    Call(*m_, services::kVideoInterrupt, r);
}

void Platform::biosSetCursor(uint8_t page, uint8_t row, uint8_t column) {
    machine::Registers r = Ah(services::kBiosSetCursor);
    // The page goes in BH; row and column share DX, so row 5, column 10 gives 050Ah.
    r.bx = static_cast<uint16_t>(page << 8);
    r.dx = static_cast<uint16_t>(row << 8 | column);
    Call(*m_, services::kVideoInterrupt, r);
}

uint16_t Platform::adapterInquiry() {
    machine::Registers r;
    // The adapter's own functions are chosen by the whole of AX, so Ah is not used here.
    r.ax = services::kBiosAdapterInquiry;
    return Call(*m_, services::kVideoInterrupt, r).bx;
}

void Platform::adapterSetMode(uint8_t mode) {
    machine::Registers r;
    r.ax = services::kBiosAdapterSetMode;
    r.bx = mode;
    Call(*m_, services::kVideoInterrupt, r);
}

uint16_t Platform::codeSegment() const { return m_->cs; }

}  // namespace vegadrv::platform
