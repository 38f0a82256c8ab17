#include "ui/UxDisplayDeviceBase.h"

namespace
{
	// The largest side SDL's rectangles can hold.
	constexpr ux_int32 MAX_SCALED_SIDE = 65535;

	// At least 1, and small enough that both scaled sides fit SDL's 16-bit
	// sizes (a configuration file may hold any number).
	ux_int32 limitScaleFactor(ux_int32 scaleFactor, ux_int32 width, ux_int32 height)
	{
		const ux_int32 side = width > height ? width : height;
		const ux_int32 largest = side > 0 ? MAX_SCALED_SIDE / side : 1;
		if (scaleFactor > largest)
			return largest < 1 ? 1 : largest;
		return scaleFactor < 1 ? 1 : scaleFactor;
	}
}

UxDisplayDeviceBase::UxDisplayDeviceBase(ux_int32 width, ux_int32 height, ux_int32 scaleFactor) :
	graphics(nullptr),
	size(width, height),
	scaleFactor(limitScaleFactor(scaleFactor, width, height)),
	pauseCount(0),
	disableCount(0),
	fullScreen(false),
	currentCursor(MouseCursorTypeStandard)
{
}

UxDisplayDeviceBase::~UxDisplayDeviceBase()
{
	delete graphics;
}
