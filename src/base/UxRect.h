// An integer rectangle by two corners. Where it clips or selects pixels to
// push to the display, x2 and y2 are exclusive.
#ifndef UI_BASE_UXRECT_H
#define UI_BASE_UXRECT_H

#include "base/UxTypes.h"

struct UxRect
{
	ux_int32 x1;
	ux_int32 y1;
	ux_int32 x2;
	ux_int32 y2;

	UxRect() : x1(0), y1(0), x2(0), y2(0) {}
	UxRect(ux_int32 x1, ux_int32 y1, ux_int32 x2, ux_int32 y2) : x1(x1), y1(y1), x2(x2), y2(y2) {}

	ux_int32 width() const { return x2 - x1; }
	ux_int32 height() const { return y2 - y1; }
	bool isEmpty() const { return x2 <= x1 || y2 <= y1; }

	// The common part of both (exclusive corners); empty when they do not meet.
	UxRect intersect(const UxRect& other) const
	{
		UxRect result(x1 > other.x1 ? x1 : other.x1, y1 > other.y1 ? y1 : other.y1,
		              x2 < other.x2 ? x2 : other.x2, y2 < other.y2 ? y2 : other.y2);
		return result;
	}

	bool operator==(const UxRect& other) const
	{
		return x1 == other.x1 && y1 == other.y1 && x2 == other.x2 && y2 == other.y2;
	}
	bool operator!=(const UxRect& other) const { return !(*this == other); }
};

#endif
