#include "ui/UxDisplayDeviceBase.h"

UxDisplayDeviceBase::UxDisplayDeviceBase(ux_int32 width, ux_int32 height, ux_int32 scaleFactor) :
	graphics(nullptr),
	size(width, height),
	scaleFactor(scaleFactor < 1 ? 1 : scaleFactor),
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
