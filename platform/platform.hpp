#pragma once
// The platform seam: the only way the driver core reaches the outside.
//
//   Adapter registers  writeSequencer/readSequencer (3C4h/3C5h),
//                      writeGraphics/readGraphics (3CEh/3CFh): index, then data.
//   Memory window      readWindow/writeWindow: bytes of A000:0000-FFFF.
//   Host memory        readByte/writeByte/readWord/writeWord through far pointers.
//   DOS                dosAllocate (48h), dosRelease (49h), dosResize (4Ah), dosPrint (09h).
//   Video BIOS         biosGetMode (0Fh), biosSetMode (00h), biosSelectPage (05h),
//                      biosSetCursor (02h), adapterInquiry (6F00h), adapterSetMode (6F05h).
//   The image          codeSegment: where the host loaded the driver.
//
// Each build provides one concrete class `Platform` with exactly these
// members, all inline and non-virtual, so a window access compiles into the
// drawing loop.

#if defined(VEGADRV_REAL_MODE)
#include "platform/real_mode/real_mode_platform.hpp"
#else
#include "platform/emulated/emulated_platform.hpp"
#endif
