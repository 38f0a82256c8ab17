// The RGB565 back end: two bytes a pixel; fills write two pixels per 32-bit
// word once the row address is word-aligned.
#ifndef UI_UXGRAPHICS_16BIT_H
#define UI_UXGRAPHICS_16BIT_H

#include "ui/UxGraphicsPixels.h"

#include <cstring>

struct UxRGB565Format
{
	typedef ux_uint16 Value;
	static constexpr ux_int32 BYTES = 2;

	Value pack(ux_int32 r, ux_int32 g, ux_int32 b) const
	{
		return UxGraphicsAbstract::packRGB565(r, g, b);
	}

	static void store(ux_uint8* target, Value value)
	{
		memcpy(target, &value, sizeof(value));
	}

	// One leading pixel when the address is not word-aligned, then pairs
	// as 32-bit words, then one trailing pixel for an odd rest.
	static void fillRow(ux_uint8* target, ux_int32 count, Value value)
	{
		if (((uintptr_t)target & 3) && count > 0)
		{
			store(target, value);
			target += BYTES;
			count--;
		}
		const ux_uint32 pair = (ux_uint32)value | ((ux_uint32)value << 16);
		for (; count >= 2; count -= 2, target += 2 * BYTES)
			memcpy(target, &pair, sizeof(pair));
		if (count)
			store(target, value);
	}
};

class UxGraphics_16BIT : public UxGraphicsPixels<UxRGB565Format>
{
public:
	UxGraphics_16BIT(ux_int32 width, ux_int32 height, ux_int32 pitch, void* buffer) :
		UxGraphicsPixels<UxRGB565Format>(width, height, pitch, buffer)
	{
	}
};

#endif
