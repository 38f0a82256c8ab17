/*
 * Points the tick-count hook at a static counter until destruction restores the saved one.
 */
#include "FakeClock.h"

#include "base/UxPlatformHooks.h"

ux_uint32 FakeClock::now = 0;

FakeClock::FakeClock(ux_uint32 start) :
	saved(uxPlatformHooks.getTickCount)
{
	now = start;
	uxPlatformHooks.getTickCount = tickCount;
}

FakeClock::~FakeClock()
{
	uxPlatformHooks.getTickCount = saved;
}
