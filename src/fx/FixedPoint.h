// 16.16 fixed-point arithmetic in 32-bit signed integers: 0x10000 is 1.0.
#ifndef FX_FIXEDPOINT_H
#define FX_FIXEDPOINT_H

#include <cstdint>

// (a * b) >> 16 on the 64-bit product, truncated to 32 bits.
std::int32_t fpmul(std::int32_t a, std::int32_t b);
// About (a << 16) / b by three rounds of Goldschmidt's division: within
// 1/256 of the quotient (relative) plus a few units in the last place. A
// quotient past the 32-bit range gives the nearest end of it; b = 0 gives
// 0.
std::int32_t fpdiv(std::int32_t a, std::int32_t b);
// The square root of a 16.16 value, in 16.16 (a bitwise integer root,
// rounded up, of the raw value, shifted by 8); negative values give 0.
std::int32_t fpsqrt(std::int32_t a);

#endif
