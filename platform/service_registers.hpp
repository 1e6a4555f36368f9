#pragma once
// How the DOS and video BIOS services are reached: the interrupt, the function
// number and which registers carry what. Both platform builds follow these
// conventions; the emulated PC implements them. Nothing outside platform/ and
// machine/ sees a register.
//
// DOS, interrupt 21h (carry set on failure, AX then holds the error code; 7 for
// any of 48h, 49h, 4Ah when the chain of memory control blocks is damaged):
//   48h allocate  in: AH=48h BX=paragraphs   out: AX=segment | CF AX=error BX=largest free
//   49h release   in: AH=49h ES=segment      out: CF AX=error (9: not a block)
//   4Ah resize    in: AH=4Ah ES=segment BX=paragraphs
//                                            out: CF AX=error BX=largest possible size
//   09h print     in: AH=09h DS:DX=text ended by '$'
//   4Ch end       in: AH=4Ch AL=exit status  (a program's end; the driver
//                 uses it only when DOS started it as a program)
//
// Video BIOS, interrupt 10h:
//   0Fh get mode  in: AH=0Fh                 out: AL=mode AH=columns BH=active page
//   00h set mode  in: AH=00h AL=mode
//   05h page      in: AH=05h AL=page
//   02h cursor    in: AH=02h BH=page DH=row DL=column
//   6F00h inquiry in: AX=6F00h BX=0          out: BX=5637h when the adapter is present
//   6F05h ext mode in: AX=6F05h BL=mode

#include <stdint.h>

namespace vegadrv::services {

inline constexpr uint8_t kDosInterrupt = 0x21;
inline constexpr uint8_t kVideoInterrupt = 0x10;

inline constexpr uint8_t kDosAllocate = 0x48;
inline constexpr uint8_t kDosRelease = 0x49;
inline constexpr uint8_t kDosResize = 0x4A;
inline constexpr uint8_t kDosPrint = 0x09;
inline constexpr uint8_t kDosTerminate = 0x4C;

inline constexpr uint8_t kBiosGetMode = 0x0F;
inline constexpr uint8_t kBiosSetMode = 0x00;
inline constexpr uint8_t kBiosSelectPage = 0x05;
inline constexpr uint8_t kBiosSetCursor = 0x02;
inline constexpr uint16_t kBiosAdapterInquiry = 0x6F00;
inline constexpr uint16_t kBiosAdapterSetMode = 0x6F05;

inline constexpr uint16_t kAdapterIdentifier = 0x5637;

inline constexpr uint16_t kDosErrorArenaDestroyed = 7;
inline constexpr uint16_t kDosErrorNoMemory = 8;
inline constexpr uint16_t kDosErrorBadBlock = 9;

}  // namespace vegadrv::services
