// An integer point in screen coordinates.
#ifndef UI_BASE_UXPOINT_H
#define UI_BASE_UXPOINT_H

#include "base/UxTypes.h"

struct UxPoint
{
	// Pointer events store x as the first int32 of the payload and y as the next, read back by
	// getPoint.
	ux_int32 x;
	ux_int32 y;

	UxPoint() : x(0), y(0) {}
	UxPoint(ux_int32 x, ux_int32 y) : x(x), y(y) {}

	bool operator==(const UxPoint& other) const { return x == other.x && y == other.y; }
	bool operator!=(const UxPoint& other) const { return !(*this == other); }
};

#endif
