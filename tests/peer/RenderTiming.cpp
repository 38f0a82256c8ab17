/*
 * Implements both render comparisons by aligning each render on its own first onset, and gets
 * libopenmpt's length by opening the bytes, reading the module's duration and destroying the
 * module.
 */
#include "RenderTiming.h"

#include "OpenMPTPeer.h"

#include <libopenmpt/libopenmpt.h>

#include <cmath>
#include <cstdlib>

::testing::AssertionResult RenderTiming::sameOnsets(const SignalAnalysis::Signal& expected,
                                                    const SignalAnalysis::Signal& actual, qb_uint32 rate)
{
	const std::vector<size_t> a = SignalAnalysis::noteOnsets(expected);
	const std::vector<size_t> b = SignalAnalysis::noteOnsets(actual);
	// An empty onset list fails too, since there would be no first onset to align on.
	if (a.size() != b.size() || a.empty())
		return ::testing::AssertionFailure() << a.size() << " and " << b.size() << " onsets";
	for (size_t i = 1; i < a.size(); i++)
	{
		// Subtracting each render's own first onset cancels a constant start offset: onsets 100
		// and 1100 against 292 and 1300 differ by 8 frames.
		const long apart = std::labs(((long)a[i] - (long)a[0]) - ((long)b[i] - (long)b[0]));
		// At 48000 frames per second a packet is 192 frames.
		if (apart > (long)packet(rate))
			return ::testing::AssertionFailure() << "onset " << i << " " << apart << " frames apart";
	}
	return ::testing::AssertionSuccess();
}

::testing::AssertionResult RenderTiming::sameDuration(const SignalAnalysis::Signal& expected, double expectedLength,
                                                      const SignalAnalysis::Signal& actual, qb_uint32 rate)
{
	// Both lengths are counted from the first onset, so a later start does not count as extra
	// length.
	const double a = expectedLength - (double)SignalAnalysis::firstOnset(expected);
	const double b = (double)actual.size() - (double)SignalAnalysis::firstOnset(actual);
	if (std::fabs(a - b) > 2.0 * (double)packet(rate))
		return ::testing::AssertionFailure() << a << " and " << b << " frames";
	return ::testing::AssertionSuccess();
}

double RenderTiming::openmptLength(const std::vector<qb_ubyte>& bytes, qb_uint32 rate)
{
	openmpt_module* module = OpenMPTPeer::open(bytes);
	// Seconds times rate gives frames, e.g. 2.5 s at 48000 gives 120000.
	const double length = module ? openmpt_module_get_duration_seconds(module) * rate : 0;
	if (module)
		openmpt_module_destroy(module);
	return length;
}
