#pragma once
// The integer square root and the rounded scaling of the arc bands.
//
// IntSqrt is a Newton iteration that rounds upward at every step, started
// from a power of two near the root so that it settles within 14 steps. Its
// result is the largest g >= 1 with g * (g - 1) <= N: the root rounded to the
// nearest integer, except that 0 gives 1 and k * (k + 1) gives k + 1. (The
// traces measure their length with a different iteration; the two are not
// interchangeable.)

#include <stdint.h>

namespace vegadrv {

// N below 32767 * 32768 gives the root described above. Any larger N still
// ends after 14 steps with some value from 1 to 32767: the quotient keeps its
// low 16 bits, as the 32-by-16-bit division it stands for cannot hold more.
constexpr uint16_t IntSqrt(uint32_t n) {
    uint16_t g = n >= 0x10000u ? 32768 : n >= 16384 ? 128 : n >= 1024 ? 32 : n >= 64 ? 8 : 2;
    uint16_t next = g;
    for (int step = 0; step < 14; ++step) {
        const auto quotient = static_cast<uint16_t>(n / g);
        // The sum wraps in 16 bits and is shifted as unsigned.
        next = static_cast<uint16_t>(static_cast<uint16_t>(quotient + g + 1) >> 1);
        if (static_cast<int16_t>(next) <= 0) next = 1;
        if (next == g) break;
        g = next;
    }
    return next;
}

// v * m / l rounded to the nearest integer, halves away from zero; m and l
// positive. The doubled magnitude of v is a 16-bit value, the product 32 bits.
constexpr int16_t ScaleRounded(int16_t v, uint16_t m, uint16_t l) {
    const auto magnitude = static_cast<uint16_t>(v < 0 ? -v : v);
    const auto doubled = static_cast<uint16_t>(2 * magnitude);
    const auto q = static_cast<uint16_t>(uint32_t{doubled} * m / l);
    const auto rounded = static_cast<int16_t>(static_cast<uint16_t>(q + 1) >> 1);
    return v < 0 ? static_cast<int16_t>(-rounded) : rounded;
}

}  // namespace vegadrv
