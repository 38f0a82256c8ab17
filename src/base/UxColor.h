// An RGB colour of three integer components (0..255 in use).
#ifndef UI_BASE_UXCOLOR_H
#define UI_BASE_UXCOLOR_H

#include "base/UxTypes.h"

struct UxColor
{
	ux_int32 r;
	ux_int32 g;
	ux_int32 b;

	UxColor() : r(0), g(0), b(0) {}
	UxColor(ux_int32 r, ux_int32 g, ux_int32 b) : r(r), g(g), b(b) {}

	// Scales each component by a 16.16 factor, at most 255: 32768 halves,
	// 87163 brightens by about four thirds (the two bevel factors).
	void scale(ux_int32 factor)
	{
		r = scaleComponent(r, factor);
		g = scaleComponent(g, factor);
		b = scaleComponent(b, factor);
	}

	UxColor scaled(ux_int32 factor) const
	{
		UxColor result(*this);
		result.scale(factor);
		return result;
	}

	bool operator==(const UxColor& other) const { return r == other.r && g == other.g && b == other.b; }
	bool operator!=(const UxColor& other) const { return !(*this == other); }

private:
	static ux_int32 scaleComponent(ux_int32 component, ux_int32 factor)
	{
		int64_t value = ((int64_t)component * factor) >> 16;
		return value > 255 ? 255 : (ux_int32)value;
	}
};

#endif
