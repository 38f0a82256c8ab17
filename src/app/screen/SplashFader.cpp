/*
 * Each frame is timed with the handed-in clock, and its duration becomes the step to the next
 * intensity. The loop ends once the intensity leaves the 0..256 range.
 */
#include "app/screen/SplashFader.h"

namespace
{
	constexpr double STEP_PER_MILLI = 0.16;
	// The first frame has no previous one to time.
	constexpr ux_uint32 FIRST_FRAME_MILLIS = 100;
}

double SplashFader::paintFrame(double intensity, bool first)
{
	const ux_uint32 start = clock();
	painter((int)intensity);
	ux_uint32 took = clock() - start;
	if (first)
		took = FIRST_FRAME_MILLIS;
	else if (took == 0)
		took = 1;
	// A 20 ms frame gives a step of 3.2. The first frame counts as 100 ms, a step of 16.
	return STEP_PER_MILLI * took;
}

void SplashFader::fadeIn()
{
	for (double intensity = 0; intensity <= FULL_INTENSITY;)
		intensity += paintFrame(intensity, intensity == 0);
	// The last painted step can stop short of 256 (for example at 250, which then steps to 266 and
	// leaves the loop), so full intensity is painted once more.
	painter(FULL_INTENSITY);
}

void SplashFader::fadeOut()
{
	for (double intensity = FULL_INTENSITY; intensity >= 0;)
		intensity -= paintFrame(intensity, intensity == FULL_INTENSITY);
}

ux_uint32 SplashFader::remainingShowTime(ux_uint32 start, ux_uint32 now)
{
	if (now < start)
		return MINIMUM_SHOWN_MILLIS;
	const ux_uint32 elapsed = now - start;
	// With start 1000, now 1200 leaves 300; now 1600 leaves 0.
	return elapsed >= MINIMUM_SHOWN_MILLIS ? 0 : MINIMUM_SHOWN_MILLIS - elapsed;
}
