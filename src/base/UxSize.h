// An integer width and height.
#ifndef UI_BASE_UXSIZE_H
#define UI_BASE_UXSIZE_H

#include "base/UxTypes.h"

struct UxSize
{
	ux_int32 width;
	ux_int32 height;

	UxSize() : width(0), height(0) {}
	UxSize(ux_int32 width, ux_int32 height) : width(width), height(height) {}

	bool operator==(const UxSize& other) const { return width == other.width && height == other.height; }
	bool operator!=(const UxSize& other) const { return !(*this == other); }
};

#endif
