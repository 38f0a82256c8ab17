// The tick count the program reads through the platform hooks, set by the
// test instead of SDL's clock while a fake clock lives (one at a time).
#ifndef QUIBBTEST_TRACKER_FAKECLOCK_H
#define QUIBBTEST_TRACKER_FAKECLOCK_H

#include "base/UxTypes.h"

class FakeClock
{
public:
	explicit FakeClock(ux_uint32 start);
	~FakeClock();

	FakeClock(const FakeClock&) = delete;
	FakeClock& operator=(const FakeClock&) = delete;

	void advance(ux_uint32 milliseconds) { now += milliseconds; }
	ux_uint32 time() const { return now; }

private:
	static ux_uint32 now;
	ux_uint32 (*saved)();

	static ux_uint32 tickCount() { return now; }
};

#endif
