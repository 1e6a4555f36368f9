#pragma once
// The seam in the native build: every access goes to an emulated PC. Services
// are issued as interrupts with the registers of platform/service_registers.hpp.

#include <stdint.h>

#include "machine/machine.hpp"
#include "platform/far_ptr.hpp"
#include "platform/platform_types.hpp"
#include "platform/service_registers.hpp"

namespace vegadrv::platform {

class Platform {
public:
    constexpr Platform() = default;
    explicit Platform(machine::Machine* m) : m_(m) {}
    void attach(machine::Machine* m) { m_ = m; }
    machine::Machine* machine() const { return m_; }

    // Adapter registers.
    void writeSequencer(uint8_t index, uint8_t value) { writeIndexed(0x3C4, index, value); }
    uint8_t readSequencer(uint8_t index) { return readIndexed(0x3C4, index); }
    void writeGraphics(uint8_t index, uint8_t value) { writeIndexed(0x3CE, index, value); }
    uint8_t readGraphics(uint8_t index) { return readIndexed(0x3CE, index); }

    // The 64 KB memory window at A000h.
    [[gnu::always_inline]] uint8_t readWindow(uint16_t offset) { return m_->adapter.windowRead(offset); }
    [[gnu::always_inline]] void writeWindow(uint16_t offset, uint8_t value) { m_->adapter.windowWrite(offset, value); }

    // Host memory.
    uint8_t readByte(FarPtr p) { return m_->readByte(p); }
    void writeByte(FarPtr p, uint8_t v) { m_->writeByte(p, v); }
    uint16_t readWord(FarPtr p) { return m_->readWord(p); }
    void writeWord(FarPtr p, uint16_t v) { m_->writeWord(p, v); }

    // DOS.
    DosAllocation dosAllocate(uint16_t paragraphs) {
        machine::Registers r;
        r.ax = services::kDosAllocate << 8;
        r.bx = paragraphs;
        m_->interrupt(services::kDosInterrupt, r);
        if (r.carry) return DosAllocation{false, 0, r.ax, r.bx};
        return DosAllocation{true, r.ax, 0, 0};
    }
    void dosRelease(uint16_t segment) {
        machine::Registers r;
        r.ax = services::kDosRelease << 8;
        r.es = segment;
        m_->interrupt(services::kDosInterrupt, r);
    }
    void dosResize(uint16_t segment, uint16_t paragraphs) {
        machine::Registers r;
        r.ax = services::kDosResize << 8;
        r.es = segment;
        r.bx = paragraphs;
        m_->interrupt(services::kDosInterrupt, r);
    }
    void dosPrint(FarPtr text) {
        machine::Registers r;
        r.ax = services::kDosPrint << 8;
        r.ds = text.segment;
        r.dx = text.offset;
        m_->interrupt(services::kDosInterrupt, r);
    }

    // Video BIOS.
    VideoMode biosGetMode() {
        machine::Registers r;
        r.ax = services::kBiosGetMode << 8;
        m_->interrupt(services::kVideoInterrupt, r);
        return VideoMode{r.al(), r.bh()};
    }
    void biosSetMode(uint8_t mode) { video(static_cast<uint16_t>(services::kBiosSetMode << 8 | mode)); }
    void biosSelectPage(uint8_t page) { video(static_cast<uint16_t>(services::kBiosSelectPage << 8 | page)); }
    void biosSetCursor(uint8_t page, uint8_t row, uint8_t column) {
        machine::Registers r;
        r.ax = services::kBiosSetCursor << 8;
        r.bx = static_cast<uint16_t>(page << 8);
        r.dx = static_cast<uint16_t>(row << 8 | column);
        m_->interrupt(services::kVideoInterrupt, r);
    }
    uint16_t adapterInquiry() {
        machine::Registers r;
        r.ax = services::kBiosAdapterInquiry;
        m_->interrupt(services::kVideoInterrupt, r);
        return r.bx;
    }
    void adapterSetMode(uint8_t mode) {
        machine::Registers r;
        r.ax = services::kBiosAdapterSetMode;
        r.bx = mode;
        m_->interrupt(services::kVideoInterrupt, r);
    }

    // The segment at which the host loaded the driver's image.
    uint16_t codeSegment() const { return m_->cs; }

private:
    void writeIndexed(uint16_t port, uint8_t index, uint8_t value) {
        m_->adapter.portWrite(port, index);
        m_->adapter.portWrite(static_cast<uint16_t>(port + 1), value);
    }
    uint8_t readIndexed(uint16_t port, uint8_t index) {
        m_->adapter.portWrite(port, index);
        return m_->adapter.portRead(static_cast<uint16_t>(port + 1));
    }
    void video(uint16_t ax) {
        machine::Registers r;
        r.ax = ax;
        m_->interrupt(services::kVideoInterrupt, r);
    }

    machine::Machine* m_ = nullptr;
};

}  // namespace vegadrv::platform
