#pragma once
// Register indexes and values of the adapter as the driver uses them.

#include <stdint.h>

namespace vegadrv::reg {

// Sequencer (3C4h/3C5h).
inline constexpr uint8_t kMapMask = 0x02;
inline constexpr uint8_t kExtensionsEnable = 0x06;
inline constexpr uint8_t kBankSelect = 0xF6;
inline constexpr uint8_t kExtensionsKey = 0xEA;

// Graphics controller (3CEh/3CFh).
inline constexpr uint8_t kFunctionSelect = 0x03;
inline constexpr uint8_t kReadMapSelect = 0x04;
inline constexpr uint8_t kGraphicsMode = 0x05;

inline constexpr uint8_t kFunctionAnd = 0x08;
inline constexpr uint8_t kFunctionOr = 0x10;
inline constexpr uint8_t kFunctionXor = 0x18;
inline constexpr uint8_t kWriteMode0 = 0x00;
inline constexpr uint8_t kWriteMode1 = 0x01;
inline constexpr uint8_t kAllPlanes = 0x0F;

// Bank register: write bank in bits 0-1, read bank in bits 2-3.
inline constexpr uint8_t kWriteBankBits = 0x03;
inline constexpr uint8_t kReadBankBits = 0x0C;
inline constexpr uint8_t kBankBits = kWriteBankBits | kReadBankBits;
inline constexpr uint8_t kWriteBank1 = 0x01;
inline constexpr uint8_t kReadBank1 = 0x04;
inline constexpr uint8_t kBothBanks1 = kWriteBank1 | kReadBank1;

}  // namespace vegadrv::reg
