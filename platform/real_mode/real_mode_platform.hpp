#pragma once
// The seam in the 16-bit build: the driver runs in real mode on the PC itself.
// Every member is a few instructions of inline assembly, so a window access
// costs a segment load and one move.
//
// The compiler's code assumes DS = ES = SS = the driver's data segment (the
// entry glue sets them); every routine here that loads a segment register
// other than FS and GS puts it back before it ends. FS is used for the window
// at A000h and GS for host memory; both are loaded on each access, so nothing
// depends on what a service call leaves in them.
//
// In 16-bit addressing only BX, SI, DI and BP can be a base register, hence
// the "b" constraint on every offset. Window, port and host-memory accesses
// touch nothing the compiler keeps in the data segment, and volatile asm
// statements stay in their order, so none of them needs a memory clobber;
// DOS and BIOS calls take one, as they run foreign code.

#include <stdint.h>

#include "platform/far_ptr.hpp"
#include "platform/platform_types.hpp"
#include "platform/service_registers.hpp"

namespace vegadrv::platform {

class Platform {
public:
    constexpr Platform() = default;

    // Adapter registers.
    void writeSequencer(uint8_t index, uint8_t value) { writeIndexed(0x3C4, index, value); }
    uint8_t readSequencer(uint8_t index) { return readIndexed(0x3C4, index); }
    void writeGraphics(uint8_t index, uint8_t value) { writeIndexed(0x3CE, index, value); }
    uint8_t readGraphics(uint8_t index) { return readIndexed(0x3CE, index); }

    // The 64 KB memory window at A000h.
    uint8_t readWindow(uint16_t offset) {
        uint8_t v;
        asm volatile("movw %w1, %%fs\n\t"
                     "movb %%fs:(%w2), %0"
                     : "=q"(v)
                     : "r"(kWindowSegment), "b"(offset));
        return v;
    }
    void writeWindow(uint16_t offset, uint8_t value) {
        asm volatile("movw %w0, %%fs\n\t"
                     "movb %b2, %%fs:(%w1)"
                     :
                     : "r"(kWindowSegment), "b"(offset), "q"(value));
    }

    // Runs and batches: byte after byte, as the seam's contract describes,
    // each a loop of its own with the window's segment loaded once and two
    // bytes a step (an odd count's first byte alone). Every window access is
    // a MOV through FS, as for a single byte. The byte read into AL only
    // loads the adapter's latches.
    void modifyWindowRun(uint16_t offset, uint16_t count, uint8_t data) {
        if (count == 0) return;
        asm volatile("movw %w[seg], %%fs\n\t"
                     "shrw $1, %w[count]\n\t"
                     "jnc 1f\n\t"
                     "movb %%fs:(%w[at]), %%al\n\t"
                     "movb %b[data], %%fs:(%w[at])\n\t"
                     "incw %w[at]\n"
                     "1:\n\t"
                     "testw %w[count], %w[count]\n\t"
                     "jz 3f\n"
                     "2:\n\t"
                     "movb %%fs:(%w[at]), %%al\n\t"
                     "movb %b[data], %%fs:(%w[at])\n\t"
                     "movb %%fs:1(%w[at]), %%al\n\t"
                     "movb %b[data], %%fs:1(%w[at])\n\t"
                     "addw $2, %w[at]\n\t"
                     "decw %w[count]\n\t"
                     "jnz 2b\n"
                     "3:"
                     : [at] "+b"(offset), [count] "+r"(count)
                     : [seg] "r"(kWindowSegment), [data] "q"(data)
                     : "eax", "cc");
    }
    // The same loop, writing only. A string store would be fewer
    // instructions, but a tracer single-stepping the driver on another PC
    // counts a MOV's one byte exactly; under DOSBox's trap-flag trace a
    // REP STOSB into the window came out a few bytes short, by a varying
    // amount.
    void writeWindowRun(uint16_t offset, uint16_t count, uint8_t data) {
        if (count == 0) return;
        asm volatile("movw %w[seg], %%fs\n\t"
                     "shrw $1, %w[count]\n\t"
                     "jnc 1f\n\t"
                     "movb %b[data], %%fs:(%w[at])\n\t"
                     "incw %w[at]\n"
                     "1:\n\t"
                     "testw %w[count], %w[count]\n\t"
                     "jz 3f\n"
                     "2:\n\t"
                     "movb %b[data], %%fs:(%w[at])\n\t"
                     "movb %b[data], %%fs:1(%w[at])\n\t"
                     "addw $2, %w[at]\n\t"
                     "decw %w[count]\n\t"
                     "jnz 2b\n"
                     "3:"
                     : [at] "+b"(offset), [count] "+r"(count)
                     : [seg] "r"(kWindowSegment), [data] "q"(data)
                     : "cc");
    }
    void modifyWindowBytes(const WindowByte* bytes, uint16_t count) {
        for (; count != 0; --count, ++bytes) {
            (void)readWindow(bytes->offset);
            writeWindow(bytes->offset, bytes->data);
        }
    }
    // The whole walks and the one-step byte change serve the native build
    // alone (platform/code_forms.hpp): the image's walks queue batches and
    // it changes a byte by a read and a write, so these are declared and
    // never defined, and a call that reached the image would fail to link.
    void modifyWindow(uint16_t offset, uint8_t data);
    void modifyWindowColumn(uint16_t offset, uint16_t count, uint32_t masks);
    void modifyWindowPixelRow(uint16_t offset, uint8_t firstPixel, uint16_t count, uint32_t masks);
    void modifyWindowLine(LineWalk& walk);
    void modifyWindowRows(uint16_t offset, uint16_t rows, const RowBytes& bytes);

    // Host memory.
    uint8_t readByte(FarPtr p) {
        uint8_t v;
        asm volatile("movw %w1, %%gs\n\t"
                     "movb %%gs:(%w2), %0"
                     : "=q"(v)
                     : "r"(p.segment), "b"(p.offset));
        return v;
    }
    void writeByte(FarPtr p, uint8_t v) {
        asm volatile("movw %w0, %%gs\n\t"
                     "movb %b2, %%gs:(%w1)"
                     :
                     : "r"(p.segment), "b"(p.offset), "q"(v));
    }
    // A word at offset FFFFh would straddle the segment's end; the host never
    // hands such a pointer, and the CPU faults on it as it would for the host.
    uint16_t readWord(FarPtr p) {
        uint16_t v;
        asm volatile("movw %w1, %%gs\n\t"
                     "movw %%gs:(%w2), %w0"
                     : "=r"(v)
                     : "r"(p.segment), "b"(p.offset));
        return v;
    }
    void writeWord(FarPtr p, uint16_t v) {
        asm volatile("movw %w0, %%gs\n\t"
                     "movw %w2, %%gs:(%w1)"
                     :
                     : "r"(p.segment), "b"(p.offset), "r"(v));
    }

    // DOS.
    DosAllocation dosAllocate(uint16_t paragraphs) {
        uint16_t ax = services::kDosAllocate << 8;
        uint16_t bx = paragraphs;
        bool failed;
        asm volatile("int %[dos]"
                     : "=@ccc"(failed), "+a"(ax), "+b"(bx)
                     : [dos] "i"(services::kDosInterrupt)
                     : "memory");
        if (failed) return DosAllocation{false, 0, ax, bx};
        return DosAllocation{true, ax, 0, 0};
    }
    void dosRelease(uint16_t segment) {
        uint16_t ax = services::kDosRelease << 8;
        asm volatile("pushw %%es\n\t"
                     "movw %w1, %%es\n\t"
                     "int %[dos]\n\t"
                     "popw %%es"
                     : "+a"(ax)
                     : "r"(segment), [dos] "i"(services::kDosInterrupt)
                     : "cc", "memory");
    }
    void dosResize(uint16_t segment, uint16_t paragraphs) {
        uint16_t ax = services::kDosResize << 8;
        uint16_t bx = paragraphs;
        asm volatile("pushw %%es\n\t"
                     "movw %w2, %%es\n\t"
                     "int %[dos]\n\t"
                     "popw %%es"
                     : "+a"(ax), "+b"(bx)
                     : "r"(segment), [dos] "i"(services::kDosInterrupt)
                     : "cc", "memory");
    }
    void dosPrint(FarPtr text) {
        uint16_t ax = services::kDosPrint << 8;
        // DS is the driver's data segment and addresses every operand, so the
        // text's segment goes through a register that is named, not chosen.
        asm volatile("pushw %%ds\n\t"
                     "movw %w1, %%ds\n\t"
                     "int %[dos]\n\t"
                     "popw %%ds"
                     : "+a"(ax)
                     : "c"(text.segment), "d"(text.offset), [dos] "i"(services::kDosInterrupt)
                     : "cc", "memory");
    }

    // Video BIOS. Some video BIOSes change BP, SI or DI in these functions,
    // so all three are kept around every call.
    VideoMode biosGetMode() {
        uint16_t ax = services::kBiosGetMode << 8;
        uint16_t bx = 0;
        video(ax, bx, 0);
        return VideoMode{static_cast<uint8_t>(ax), static_cast<uint8_t>(bx >> 8)};
    }
    void biosSetMode(uint8_t mode) {
        uint16_t ax = static_cast<uint16_t>(services::kBiosSetMode << 8 | mode);
        uint16_t bx = 0;
        video(ax, bx, 0);
    }
    void biosSelectPage(uint8_t page) {
        uint16_t ax = static_cast<uint16_t>(services::kBiosSelectPage << 8 | page);
        uint16_t bx = 0;
        video(ax, bx, 0);
    }
    void biosSetCursor(uint8_t page, uint8_t row, uint8_t column) {
        uint16_t ax = services::kBiosSetCursor << 8;
        uint16_t bx = static_cast<uint16_t>(page << 8);
        video(ax, bx, static_cast<uint16_t>(row << 8 | column));
    }
    uint16_t adapterInquiry() {
        uint16_t ax = services::kBiosAdapterInquiry;
        uint16_t bx = 0;
        video(ax, bx, 0);
        return bx;
    }
    void adapterSetMode(uint8_t mode) {
        uint16_t ax = services::kBiosAdapterSetMode;
        uint16_t bx = mode;
        video(ax, bx, 0);
    }

    // The segment at which the host loaded the driver's image.
    uint16_t codeSegment() const {
        uint16_t cs;
        asm("movw %%cs, %w0" : "=r"(cs));
        return cs;
    }

private:
    static constexpr uint16_t kWindowSegment = 0xA000;

    // Every port access is followed by a short jump, which empties the
    // prefetch queue and gives the adapter time between index and data.
    void writeIndexed(uint16_t port, uint8_t index, uint8_t value) {
        uint16_t indexThenValue = static_cast<uint16_t>(value << 8 | index);
        asm volatile("outb %%al, %%dx\n\t"
                     "jmp 1f\n"
                     "1:\n\t"
                     "incw %%dx\n\t"
                     "movb %%ah, %%al\n\t"
                     "outb %%al, %%dx\n\t"
                     "jmp 2f\n"
                     "2:"
                     : "+d"(port), "+a"(indexThenValue)
                     :
                     : "cc");
    }
    uint8_t readIndexed(uint16_t port, uint8_t index) {
        uint8_t v;
        asm volatile("outb %%al, %%dx\n\t"
                     "jmp 1f\n"
                     "1:\n\t"
                     "incw %%dx\n\t"
                     "inb %%dx, %%al\n\t"
                     "jmp 2f\n"
                     "2:"
                     : "=a"(v), "+d"(port)
                     : "0"(index)
                     : "cc");
        return v;
    }

    // Interrupt 10h with AX, BX and DX in; AX and BX out. CX is clobbered
    // by some functions, so it is declared so.
    static void video(uint16_t& ax, uint16_t& bx, uint16_t dx) {
        asm volatile("pushl %%ebp\n\t"
                     "int %[video]\n\t"
                     "popl %%ebp"
                     : "+a"(ax), "+b"(bx), "+d"(dx)
                     : [video] "i"(services::kVideoInterrupt)
                     : "ecx", "esi", "edi", "cc", "memory");
    }
};

}  // namespace vegadrv::platform
