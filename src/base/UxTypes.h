// Fixed-width integer types of the toolkit and the application, and the
// float absolute value the toolkit uses.
#ifndef UI_BASE_UXTYPES_H
#define UI_BASE_UXTYPES_H

#include <cstdint>

typedef int32_t ux_int32;
typedef uint32_t ux_uint32;
typedef uint64_t ux_uint64;
typedef uint16_t ux_uint16;
typedef int16_t ux_int16;
typedef uint8_t ux_uint8;
typedef int8_t ux_int8;

inline float uxfabs(float x)
{
	return x < 0.0f ? -x : x;
}

#endif
