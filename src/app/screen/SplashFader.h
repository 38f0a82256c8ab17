// The splash's fades: the logo painted at rising (or falling) intensities
// from 0 to 256, each step 0.16 times the milliseconds the previous frame
// took, so that a fade lasts about 1.6 s at any frame rate. The clock and
// the painter are handed in, so tests run the fades on a clock of their
// own.
#ifndef TRACKER_SPLASHFADER_H
#define TRACKER_SPLASHFADER_H

#include "base/UxTypes.h"

#include <functional>

class SplashFader
{
public:
	typedef std::function<ux_uint32()> Clock;
	typedef std::function<void(int intensity)> Painter;

	// Full intensity, and the shortest time the splash stays.
	static constexpr int FULL_INTENSITY = 256;
	static constexpr ux_uint32 MINIMUM_SHOWN_MILLIS = 500;

	SplashFader(Clock clock, Painter painter) : clock(std::move(clock)), painter(std::move(painter)) {}

	// From 0 while at most 256, then once more at 256.
	void fadeIn();
	// From 256 while at least 0.
	void fadeOut();

	// What is left of the shortest showing after the clock read start and
	// now reads now; all of it when the clock went back.
	static ux_uint32 remainingShowTime(ux_uint32 start, ux_uint32 now);

private:
	Clock clock;
	Painter painter;

	// Paints at the intensity and returns the step to the next one.
	double paintFrame(double intensity, bool first);
};

#endif
