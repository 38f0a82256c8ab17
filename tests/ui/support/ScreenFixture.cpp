/*
 * Members are built in declaration order, so the device and listener exist before the screen that
 * takes their addresses.
 */
#include "ScreenFixture.h"

ScreenFixture::ScreenFixture(ux_int32 bpp, ux_int32 width, ux_int32 height) :
	device(width, height, bpp),
	screen(&device, &listener)
{
}

void ScreenFixture::raise(std::vector<UxEvent> events)
{
	for (UxEvent& event : events)
		screen.raiseEvent(&event);
}

void ScreenFixture::raise(UxEvent event)
{
	screen.raiseEvent(&event);
}
