#pragma once
// The platform seam: the only way the driver core reaches the outside.
//
//   Adapter registers  writeSequencer/readSequencer (3C4h/3C5h),
//                      writeGraphics/readGraphics (3CEh/3CFh): index, then data.
//   Memory window      readWindow/writeWindow: bytes of A000:0000-FFFF;
//                      modifyWindow: a byte read, then written with `data`;
//                      modifyWindowRun: `count` bytes from `offset` up, each
//                      read, then written with `data`; writeWindowRun: the
//                      same written only; modifyWindowBytes: a batch of
//                      bytes, each read, then written with its own data;
//                      modifyWindowColumn: `count` bytes 128 apart from
//                      `offset`, each read, then written with its mask;
//                      modifyWindowPixelRow: `count` pixels along a row from
//                      pixel `firstPixel` of the byte at `offset`, each a read
//                      of its byte and a write of its bit and mask (pixel i's
//                      mask is byte i mod 4 of `masks`, the lowest first). All
//                      of them make exactly the byte accesses they describe,
//                      in that order, within the window; modifyWindowLine:
//                      the pixels of a LineWalk (platform_types.hpp), each
//                      read, then written, until its row leaves the bank;
//                      modifyWindowRows: `rows` rows of RowBytes 128 apart
//                      from `offset`.
//   Host memory        readByte/writeByte/readWord/writeWord through far pointers.
//   DOS                dosAllocate (48h), dosRelease (49h), dosResize (4Ah), dosPrint (09h).
//   Video BIOS         biosGetMode (0Fh), biosSetMode (00h), biosSelectPage (05h),
//                      biosSetCursor (02h), adapterInquiry (6F00h), adapterSetMode (6F05h).
//   The image          codeSegment: where the host loaded the driver.
//
// Each build provides one concrete class `Platform` with exactly these
// members, all non-virtual, so a window access compiles into the drawing
// loop. `PlatformSeam` below states the contract; both builds are held to it.

#include <stdint.h>

#include <type_traits>

#include "platform/far_ptr.hpp"
#include "platform/platform_types.hpp"

#if defined(VEGADRV_REAL_MODE)
#include "platform/real_mode/real_mode_platform.hpp"
#else
#include "platform/emulated/emulated_platform.hpp"
#endif

namespace vegadrv::platform {

template <typename T, typename U>
concept Exactly = std::is_same_v<T, U>;

template <typename P>
concept PlatformSeam = std::is_default_constructible_v<P> && !std::is_polymorphic_v<P> &&
                       requires(P p, const P cp, uint8_t b, uint16_t w, FarPtr f) {
    { p.writeSequencer(b, b) } -> Exactly<void>;
    { p.readSequencer(b) } -> Exactly<uint8_t>;
    { p.writeGraphics(b, b) } -> Exactly<void>;
    { p.readGraphics(b) } -> Exactly<uint8_t>;
    { p.readWindow(w) } -> Exactly<uint8_t>;
    { p.writeWindow(w, b) } -> Exactly<void>;
    { p.modifyWindow(w, b) } -> Exactly<void>;
    { p.modifyWindowRun(w, w, b) } -> Exactly<void>;
    { p.writeWindowRun(w, w, b) } -> Exactly<void>;
    { p.modifyWindowBytes(static_cast<const WindowByte*>(nullptr), w) } -> Exactly<void>;
    { p.modifyWindowColumn(w, w, uint32_t{}) } -> Exactly<void>;
    { p.modifyWindowPixelRow(w, b, w, uint32_t{}) } -> Exactly<void>;
    { p.modifyWindowLine(*static_cast<LineWalk*>(nullptr)) } -> Exactly<void>;
    { p.modifyWindowRows(w, w, RowBytes{}) } -> Exactly<void>;
    { p.readByte(f) } -> Exactly<uint8_t>;
    { p.writeByte(f, b) } -> Exactly<void>;
    { p.readWord(f) } -> Exactly<uint16_t>;
    { p.writeWord(f, w) } -> Exactly<void>;
    { p.dosAllocate(w) } -> Exactly<DosAllocation>;
    { p.dosRelease(w) } -> Exactly<void>;
    { p.dosResize(w, w) } -> Exactly<void>;
    { p.dosPrint(f) } -> Exactly<void>;
    { p.biosGetMode() } -> Exactly<VideoMode>;
    { p.biosSetMode(b) } -> Exactly<void>;
    { p.biosSelectPage(b) } -> Exactly<void>;
    { p.biosSetCursor(b, b, b) } -> Exactly<void>;
    { p.adapterInquiry() } -> Exactly<uint16_t>;
    { p.adapterSetMode(b) } -> Exactly<void>;
    { cp.codeSegment() } -> Exactly<uint16_t>;
};

static_assert(PlatformSeam<Platform>, "this build's Platform does not keep the seam's contract");

}  // namespace vegadrv::platform
