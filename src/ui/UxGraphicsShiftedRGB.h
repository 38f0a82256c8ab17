// Back ends whose pixels are (r << redShift) + (g << greenShift) +
// (b << blueShift) in BYTES little-endian bytes; a shift of 32 or more
// contributes nothing. The display device sets the video mode's shifts.
#ifndef UI_UXGRAPHICSSHIFTEDRGB_H
#define UI_UXGRAPHICSSHIFTEDRGB_H

#include "ui/UxGraphicsPixels.h"

#include <cstring>

template<ux_int32 PIXEL_BYTES>
struct UxShiftedRGBFormat
{
	typedef ux_uint32 Value;
	static constexpr ux_int32 BYTES = PIXEL_BYTES;

	ux_int32 redShift = 0;
	ux_int32 greenShift = 8;
	ux_int32 blueShift = 16;

	Value pack(ux_int32 r, ux_int32 g, ux_int32 b) const
	{
		return shifted(r, redShift) + shifted(g, greenShift) + shifted(b, blueShift);
	}

	static Value shifted(ux_int32 component, ux_int32 shift)
	{
		return shift < 32 ? (ux_uint32)component << shift : 0;
	}

	// Little-endian: the lowest byte first; a whole word at 32 bits on a
	// little-endian machine.
	static void store(ux_uint8* target, Value value)
	{
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
		if (BYTES == 4)
		{
			memcpy(target, &value, sizeof(value));
			return;
		}
#endif
		for (ux_int32 i = 0; i < BYTES; i++)
			target[i] = (ux_uint8)(value >> (8 * i));
	}

	static void fillRow(ux_uint8* target, ux_int32 count, Value value)
	{
		for (; count > 0; count--, target += BYTES)
			store(target, value);
	}
};

template<ux_int32 PIXEL_BYTES>
class UxGraphicsShiftedRGB : public UxGraphicsPixels<UxShiftedRGBFormat<PIXEL_BYTES>>
{
public:
	UxGraphicsShiftedRGB(ux_int32 width, ux_int32 height, ux_int32 pitch, void* buffer) :
		UxGraphicsPixels<UxShiftedRGBFormat<PIXEL_BYTES>>(width, height, pitch, buffer)
	{
	}

	void setComponentBitpositions(ux_int32 red, ux_int32 green, ux_int32 blue)
	{
		this->format.redShift = red;
		this->format.greenShift = green;
		this->format.blueShift = blue;
	}
};

#endif
