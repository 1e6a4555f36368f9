#pragma once
// Signed 16-bit arithmetic as the driver's coordinates need it: sums and
// differences wrap modulo 65536, and a scaled difference is taken to 32 bits
// before it is divided back.

#include <stdint.h>

namespace vegadrv {

// The low 16 bits of v as a signed value.
constexpr int16_t Wrap16(int32_t v) { return static_cast<int16_t>(v); }

// b * c / e with a 32-bit product; the quotient truncates toward zero and
// keeps its low 16 bits.
constexpr int16_t MulDiv16(int16_t b, int16_t c, int16_t e) {
    return Wrap16(int32_t{b} * int32_t{c} / int32_t{e});
}

// a + b * c / e: the point a part of the way along a difference b.
constexpr int16_t AddMulDiv16(int16_t a, int16_t b, int16_t c, int16_t e) { return Wrap16(a + MulDiv16(b, c, e)); }

// |a - b| of two 16-bit values, which fits 16 bits without a sign.
constexpr uint16_t Distance(int16_t a, int16_t b) {
    return a < b ? static_cast<uint16_t>(b - a) : static_cast<uint16_t>(a - b);
}

}  // namespace vegadrv
