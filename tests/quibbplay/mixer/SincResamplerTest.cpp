// The sinc resamplers on impulse fixtures: a single nonzero sample shows
// at which distances the tap walks read it.
#include "support/audio/MixerTestSupport.h"
#include "support/audio/VectorUnitsSetting.h"
#include "quibbplay/mixer/ResamplerFactory.h"
#include "quibbplay/mixer/ResamplerSincTableBase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>

namespace
{
	typedef ChannelMixer::TMixerChannel Voice;

	const int FAST = MixerSettings::ResamplerFastSinc;
	const int PRECISE = MixerSettings::ResamplerPreciseSinc;
	const qb_sint32 IMPULSE = 16384;

	// A sample of zeros but for value at index, 16-bit or 8-bit (the 8-bit
	// impulse is IMPULSE / 256).
	std::vector<qb_sint32> impulse(qb_uint32 length, qb_uint32 index, bool sixteenBit = true)
	{
		std::vector<qb_sint32> values(length, 0);
		values[index] = sixteenBit ? IMPULSE : IMPULSE / 256;
		return values;
	}

	// A voice at unity gain, playing from position with phase u.
	Voice voiceAt(const PreparedSample& sample, qb_sint32 step, qb_sint32 position, qb_sint32 u, qb_uint32 flags = 0)
	{
		Voice v;
		std::memset(&v, 0, sizeof(v));
		v.flags = Voice::FLAG_PLAYING | (qb_uint32)sample.mixerFlags() | flags;
		v.sampleData = sample.data();
		v.sampleLength = sample.length();
		const bool looped = (sample.mixerFlags() & 3) != 0;
		v.loopStart = looped ? sample.loopStart() : 0;
		v.loopEnd = looped ? sample.loopEnd() : sample.length();
		v.step = step;
		v.reciprocalStep = 0xFFFFFFFFu / (qb_uint32)std::abs(step);
		v.gainLeft = v.gainRight = 32768 << 15;
		v.position = position;
		v.positionFraction = v.timeCounterFraction = u;
		return v;
	}

	std::vector<qb_sint32> mixLeft(int kind, Voice& v, qb_uint32 frames)
	{
		std::unique_ptr<ChannelMixer::ResamplerBase> r(ResamplerFactory::createResampler((MixerSettings::ResamplerTypes)kind));
		return mixBlockLeft(*r, v, frames);
	}

	qb_sint32 firstFrame(int kind, Voice v) { return mixLeft(kind, v, 1)[0]; }

	// What the impulse adds at a distance of crossings / 4 zero crossings
	// in the fast kind: the table read between its entries.
	qb_sint32 fastTap(qb_sint32 quarters, qb_sint32 value = IMPULSE)
	{
		const qb_sint32* table = ResamplerSincTableBase<16>::table();
		const qb_sint32 a = std::abs(quarters) * 16384;
		if ((a >> 16) > 6)
			return 0;
		const qb_sint32 i = a >> 6;
		const qb_sint32 t = table[i] + (((table[i + 1] - table[i]) * (a & 63)) >> 6);
		return (t * value) >> 16;
	}
}

TEST(SincResampler, PhaseZeroGivesTheSample)
{
	std::vector<qb_sint32> values;
	for (int i = 0; i < 64; i++)
		values.push_back((i * 7919) % 20000 - 10000);
	PreparedSample sample(values, true);
	for (qb_sint32 position : {10, 30, 50})
		EXPECT_EQ(firstFrame(FAST, voiceAt(sample, 40000, position, 0)), values[position]) << position;
}

TEST(SincResampler, FastTapsAtAQuarterPhase)
{
	// Position 100, phase 0.25: the first walk reads 100 .. 93 at 0.25 ..
	// 7.25 crossings, the second 101 .. 107 at -0.75 .. -6.75. 8-bit
	// values weigh the same on the 16-bit scale.
	for (bool sixteenBit : {true, false})
		for (qb_sint32 at = 92; at <= 108; at++)
		{
			PreparedSample sample(impulse(300, (qb_uint32)at, sixteenBit), sixteenBit);
			EXPECT_EQ(firstFrame(FAST, voiceAt(sample, 30000, 100, 16384)), fastTap((100 - at) * 4 + 1)) << at << " " << sixteenBit;
		}
}

TEST(SincResampler, WalksFollowTheLoop)
{
	struct Case
	{
		const char* name;
		qb_ubyte loopKind;
		qb_sint32 position;
		std::vector<qb_sint32> quarters;
	};
	// Impulse at 13; loop 10..14 (4 samples), phase 0.25; distances in
	// quarter crossings.
	const Case cases[] = {
		// First walk 10, 13, 12, 11, 10, 13 ...; second 11, 12, 13, 10 ...
		{"forward loop wraps", 1, 10, {5, 21, -11, -27}},
		// At the loop end the walk reads 13 twice: going down from 13 at
		// 0.25, and turning there at -0.75.
		{"ping-pong reads its bound twice", 2, 13, {1, -3}},
	};
	for (const Case& c : cases)
	{
		PreparedSample sample(impulse(40, 13), true, c.loopKind ? 10 : 0, c.loopKind ? 4 : 0, c.loopKind);
		qb_sint32 expected = 0;
		for (qb_sint32 q : c.quarters)
			expected += fastTap(q);
		EXPECT_EQ(firstFrame(FAST, voiceAt(sample, 30000, c.position, 16384)), expected) << c.name;
	}
	// Near a one-shot start the first walk stops at 0: a constant sample
	// gives the reachable taps only.
	PreparedSample constant(std::vector<qb_sint32>(300, 10000), true);
	qb_sint32 reachable = 0;
	for (qb_sint32 q : {1, 5, 9, -3, -7, -11, -15, -19, -23, -27})
		reachable += fastTap(q, 10000);
	EXPECT_EQ(firstFrame(FAST, voiceAt(constant, 30000, 2, 16384)), reachable);
}

TEST(SincResampler, OnceThenLoopWalksOnIntoTheLoop)
{
	// Sample of 20, loop 5..10 pending; at 19 the second walk passes the
	// end and goes on at 5: 5 at -0.75 and again at -5.75.
	PreparedSample sample(impulse(20, 5), true);
	Voice v = voiceAt(sample, 30000, 19, 16384, Voice::FLAG_ONCE_THEN_LOOP);
	v.loopStart = 5;
	v.pendingLoopBound = 10;
	EXPECT_EQ(firstFrame(FAST, v), fastTap(-3) + fastTap(-23));
	// Backwards the pending bound is a loop start: the walk towards the
	// sample's end stops there.
	Voice back = voiceAt(sample, 30000, 18, 16384, Voice::FLAG_ONCE_THEN_LOOP | Voice::FLAG_BACKWARD);
	back.loopStart = 5;
	back.pendingLoopBound = 10;
	EXPECT_EQ(firstFrame(FAST, back), 0);
}

TEST(SincResampler, AdvancesPhaseWithPosition)
{
	PreparedSample sample(impulse(3000, 1000), true);
	for (int kind : {FAST, PRECISE})
		for (qb_sint32 step : {30000, 70000, 200000})
		{
			Voice v = voiceAt(sample, step, 100, 1234);
			v.timeCounterFraction = 4321;
			mixLeft(kind, v, 9);
			const qb_sint64 end = 100 * 65536LL + 1234 + 9LL * step;
			EXPECT_EQ(v.position, end >> 16) << kind << " " << step;
			EXPECT_EQ(v.positionFraction, end & 0xFFFF);
			EXPECT_EQ(v.timeCounterFraction, (4321 + 9 * step) & 0xFFFF);
		}
}

TEST(SincResampler, BackwardIsForwardOnReversedData)
{
	// Backward taps are mirrored: they centre on where the voice is, so a
	// backward voice over reversed data gives the forward frames exactly.
	std::mt19937 random(77);
	std::vector<qb_sint32> values(200);
	for (qb_sint32& value : values)
		value = std::uniform_int_distribution<qb_sint32>(-32768, 32767)(random);
	const std::vector<qb_sint32> reversed(values.rbegin(), values.rend());
	PreparedSample forward(values, true);
	PreparedSample backward(reversed, true);
	const qb_sint32 n = (qb_sint32)values.size();
	for (qb_sint32 step : {24183, 65000})
		for (qb_sint32 u : {0, 1, 16384, 50000})
		{
			Voice f = voiceAt(forward, step, 60, u);
			Voice b = u ? voiceAt(backward, step, n - 2 - 60, 65536 - u, Voice::FLAG_BACKWARD) : voiceAt(backward, step, n - 1 - 60, 0, Voice::FLAG_BACKWARD);
			EXPECT_EQ(mixLeft(FAST, f, 40), mixLeft(FAST, b, 40)) << step << " " << u;
		}
}

TEST(SincResampler, PreciseStretchesAtStepTwo)
{
	// Step 2.0: q = 0.5; the impulse one sample away sits at x = 0.5, where
	// sin(pi x) / (pi x) is 2 / pi, and the weight is halved. Backwards the
	// same weights, same sign.
	const double weight = 2.0 / 3.14159265358979323846 * 0.5;
	PreparedSample after(impulse(300, 101), true);
	PreparedSample before(impulse(300, 99), true);
	EXPECT_EQ(firstFrame(PRECISE, voiceAt(after, 131072, 100, 0)), (qb_sint32)(IMPULSE * weight));
	EXPECT_EQ(firstFrame(PRECISE, voiceAt(before, 131072, 100, 0, Voice::FLAG_BACKWARD)), (qb_sint32)(IMPULSE * weight));
	// 8-bit sums are scaled before truncating.
	PreparedSample bytes(impulse(300, 101, false), false);
	EXPECT_EQ(firstFrame(PRECISE, voiceAt(bytes, 131072, 100, 0)), (qb_sint32)(IMPULSE / 256 * weight * 256));
}

TEST(SincResampler, OvershootMixesAtUnityGainWithoutOverflow)
{
	// Full-scale alternation whose sign flips once rings beyond twice the
	// 16-bit range; the gain products are formed at 64 bits.
	std::vector<qb_sint32> values;
	for (int i = 0; i < 300; i++)
		values.push_back(((i + (i >= 150)) % 2) ? 32767 : -32768);
	PreparedSample sample(values, true);
	for (int kind : {FAST, PRECISE})
	{
		qb_sint32 peak = 0;
		for (qb_sint32 u = 0; u < 65536; u += 4096)
		{
			Voice unity = voiceAt(sample, 30000, 149, u);
			Voice half = unity;
			half.gainLeft = half.gainRight = 16384 << 15;
			const std::vector<qb_sint32> full = mixLeft(kind, unity, 4);
			const std::vector<qb_sint32> halved = mixLeft(kind, half, 4);
			for (size_t k = 0; k < full.size(); k++)
			{
				EXPECT_EQ(full[k] >> 1, halved[k]) << kind << " " << u;
				peak = std::max(peak, std::abs(full[k]));
			}
		}
		EXPECT_GT(peak, 65535) << kind;
	}
}

TEST(SincResampler, PreciseMatchesTheDirectSumWithinOne)
{
	// The sines of a frame come by angle addition from one sine of the
	// phase; against sin(pi x) / (pi x) taken tap by tap they may differ
	// by one in the truncated value, no more.
	const double pi = 3.14159265358979323846;
	std::mt19937 random(5);
	std::vector<qb_sint32> values(400);
	for (qb_sint32& value : values)
		value = std::uniform_int_distribution<qb_sint32>(-32768, 32767)(random);
	PreparedSample sample(values, true);
	for (qb_sint32 step : {24183, 65536, 172425})
		for (qb_sint32 u : {0, 777, 32768, 65535})
		{
			const double q = step >= 65536 ? 65536.0 / step : 1.0;
			double sum = 0;
			for (int n = -63; n <= 63; n++)
			{
				const double x = q * (u / 65536.0 + n);
				sum += values[200 - n] * (x == 0 ? 1.0 : std::sin(pi * x) / (pi * x)) * q;
			}
			EXPECT_NEAR(firstFrame(PRECISE, voiceAt(sample, step, 200, u)), (qb_sint32)sum, 1) << step << " " << u;
		}
}

TEST(SincResampler, VectorLoopsMatchThePortableLoops)
{
	// Noise read both ways at plain and stretched steps, at phase zero
	// (the tap at x = 0) and between samples.
	std::mt19937 random(11);
	std::vector<qb_sint32> words(1000), bytes(1000);
	for (size_t i = 0; i < words.size(); i++)
	{
		words[i] = std::uniform_int_distribution<qb_sint32>(-32768, 32767)(random);
		bytes[i] = words[i] >> 8;
	}
	const PreparedSample samples[] = {PreparedSample(words, true), PreparedSample(bytes, false)};
	for (int kind : {FAST, PRECISE})
		for (const PreparedSample& sample : samples)
			for (qb_sint32 step : {24183, 65536, 91357, 172425, 360448})
				for (qb_uint32 direction : {0u, (qb_uint32)Voice::FLAG_BACKWARD})
					for (qb_sint32 u : {0, 777, 40000})
					{
						const qb_uint32 frames = std::min<qb_uint32>(300, (qb_uint32)((qb_sint64)800 * 65536 / step));
						Voice vectors = voiceAt(sample, step, direction ? 900 : 100, u, direction);
						Voice reference = vectors;
						std::vector<qb_sint32> expected;
						{
							const VectorUnitsSetting portable(SimdSwitch::PORTABLE);
							expected = mixLeft(kind, reference, frames);
						}
						EXPECT_EQ(mixLeft(kind, vectors, frames), expected) << kind << " " << step << " " << direction << " " << u;
					}
}
