// Two renders of one song by different replayers compared in time, where
// their levels and pan laws differ: the notes' onsets counted from each
// render's first (our replayer starts a tick later than libopenmpt's), and
// the length from the first onset. The tolerances are the beat packets
// our replayer steps in: rate / 250 frames.
#ifndef QUIBBPEER_RENDERTIMING_H
#define QUIBBPEER_RENDERTIMING_H

#include "SignalAnalysis.h"

#include "quibbplay/core/BasicTypes.h"

#include <gtest/gtest.h>

#include <vector>

class RenderTiming
{
public:
	static size_t packet(qb_uint32 rate) { return rate / 250; }
	// As many onsets, each within one packet.
	static ::testing::AssertionResult sameOnsets(const SignalAnalysis::Signal& expected,
	                                             const SignalAnalysis::Signal& actual, qb_uint32 rate);
	// expectedLength frames of the expected render (its tail of silence
	// aside) and the actual render's frames, within two packets.
	static ::testing::AssertionResult sameDuration(const SignalAnalysis::Signal& expected, double expectedLength,
	                                               const SignalAnalysis::Signal& actual, qb_uint32 rate);
	// The song's length in frames at the rate as libopenmpt plays it; 0
	// when it rejects the bytes.
	static double openmptLength(const std::vector<qb_ubyte>& bytes, qb_uint32 rate);
};

#endif
