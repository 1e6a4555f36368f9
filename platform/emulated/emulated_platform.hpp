#pragma once
// The seam in the native build: every access goes to an emulated PC. Services
// are issued as interrupts with the registers of platform/service_registers.hpp.
//
// The driver core includes this header, so it includes nothing that needs a
// runtime: the adapter (for the inline window and port accesses) and a
// declaration of the machine. Host memory and the services are reached out of
// line, in emulated_platform.cpp.

#include <stdint.h>

#include "machine/vega_adapter.hpp"
#include "platform/far_ptr.hpp"
#include "platform/platform_types.hpp"

namespace vegadrv::machine {
class Machine;
}  // namespace vegadrv::machine

namespace vegadrv::platform {

class Platform {
public:
    constexpr Platform() = default;
    explicit Platform(machine::Machine* m) { attach(m); }
    // The machine and its adapter, set together.
    void attach(machine::Machine* m);
    machine::Machine* machine() const { return m_; }

    // Adapter registers.
    void writeSequencer(uint8_t index, uint8_t value) { a_->indexedSequencerWrite(index, value); }
    uint8_t readSequencer(uint8_t index) { return a_->indexedSequencerRead(index); }
    void writeGraphics(uint8_t index, uint8_t value) { a_->indexedGraphicsWrite(index, value); }
    uint8_t readGraphics(uint8_t index) { return a_->indexedGraphicsRead(index); }

    // The 64 KB memory window at A000h.
    [[gnu::always_inline]] uint8_t readWindow(uint16_t offset) { return a_->windowRead(offset); }
    [[gnu::always_inline]] void writeWindow(uint16_t offset, uint8_t value) { a_->windowWrite(offset, value); }
    [[gnu::always_inline]] void modifyWindow(uint16_t offset, uint8_t data) { a_->windowModify(offset, data); }
    // Runs and batches go to the adapter whole.
    void modifyWindowRun(uint16_t offset, uint16_t count, uint8_t data) { a_->modifyRun(offset, count, data); }
    void writeWindowRun(uint16_t offset, uint16_t count, uint8_t data) { a_->writeRun(offset, count, data); }
    void modifyWindowBytes(const WindowByte* bytes, uint16_t count) { a_->modifyBytes(bytes, count); }
    void modifyWindowColumn(uint16_t offset, uint16_t count, uint32_t masks) { a_->modifyColumn(offset, count, masks); }
    void modifyWindowPixelRow(uint16_t offset, uint8_t firstPixel, uint16_t count, uint32_t masks) {
        a_->modifyPixelRow(offset, firstPixel, count, masks);
    }
    void modifyWindowLine(LineWalk& walk) { a_->modifyLine(walk); }
    void modifyWindowRows(uint16_t offset, uint16_t rows, const RowBytes& bytes) { a_->modifyRows(offset, rows, bytes); }

    // Host memory. A word below the adapter's window, within its segment, is
    // read and written here; anything else goes to the machine, which routes
    // the window's addresses to the adapter.
    uint8_t readByte(FarPtr p);
    void writeByte(FarPtr p, uint8_t v);
    uint16_t readWord(FarPtr p) {
        const uint32_t a = p.linear();
        if (p.offset == 0xFFFF || a + 1 >= kWindowBase) [[unlikely]] return readWordOutOfLine(p);
        return static_cast<uint16_t>(memory_[a] | memory_[a + 1] << 8);
    }
    void writeWord(FarPtr p, uint16_t v) {
        const uint32_t a = p.linear();
        if (p.offset == 0xFFFF || a + 1 >= kWindowBase) [[unlikely]] return writeWordOutOfLine(p, v);
        memory_[a] = static_cast<uint8_t>(v);
        memory_[a + 1] = static_cast<uint8_t>(v >> 8);
    }

    // DOS.
    DosAllocation dosAllocate(uint16_t paragraphs);
    void dosRelease(uint16_t segment);
    void dosResize(uint16_t segment, uint16_t paragraphs);
    void dosPrint(FarPtr text);

    // Video BIOS.
    VideoMode biosGetMode();
    void biosSetMode(uint8_t mode);
    void biosSelectPage(uint8_t page);
    void biosSetCursor(uint8_t page, uint8_t row, uint8_t column);
    uint16_t adapterInquiry();
    void adapterSetMode(uint8_t mode);

    // The segment at which the host loaded the driver's image.
    uint16_t codeSegment() const;

private:
    static constexpr uint32_t kWindowBase = 0xA0000;
    uint16_t readWordOutOfLine(FarPtr p);
    void writeWordOutOfLine(FarPtr p, uint16_t v);

    machine::Machine* m_ = nullptr;
    machine::VegaAdapter* a_ = nullptr;  // m_->adapter
    uint8_t* memory_ = nullptr;          // m_->memory's bytes
};

}  // namespace vegadrv::platform
