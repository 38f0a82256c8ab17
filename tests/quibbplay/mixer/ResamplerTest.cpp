/*
 * Pins the resamplers that ResamplerFactory builds to exact numbers: which kind numbers give which
 * classes and capabilities, that the sinc table is shared, and the frames added by kind 0 (whole
 * samples), kinds 2 and 3 (linear) and kinds 4, 6 and 20 (cubic). Most tests fill a zeroed voice
 * with voiceOn, run addBlockNoCheck, addBlockFull or addChannel once on a fresh resampler, then
 * check the interleaved stereo buffer and the voice's advanced position, fraction, gains and
 * flags. Positions are 16.16 fixed point split over position and positionFraction, so a step of
 * 65536 is one sample per frame; unity gain is 32768 << 15.
 */
#include "support/audio/MixerTestSupport.h"
#include "quibbplay/mixer/ResamplerFactory.h"
#include "quibbplay/mixer/ResamplerSincTableBase.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <thread>
#include <typeinfo>

namespace
{
	typedef ChannelMixer::TMixerChannel Voice;
	typedef std::unique_ptr<ChannelMixer::ResamplerBase> Resampler;

	// Null for a number no kind has, as 21, -1 and 1000 show below; the caller owns the result.
	Resampler create(int kind)
	{
		return Resampler(ResamplerFactory::createResampler((MixerSettings::ResamplerTypes)kind));
	}

	// A voice on prepared data with unit gains (multiplier 32768).
	Voice voiceOn(const PreparedSample& sample, qb_sint32 step, qb_uint32 flags = 0)
	{
		// Without a loop (mixer flag bits 0..1 clear) the bound is the sample's end. step must be
		// positive: reciprocalStep divides 0xFFFFFFFF by it, so 65536 gives 65535.
		Voice v;
		std::memset(&v, 0, sizeof(v));
		v.flags = Voice::FLAG_PLAYING | (qb_uint32)sample.mixerFlags() | flags;
		v.sampleData = sample.data();
		v.sampleLength = sample.length();
		v.loopStart = sample.mixerFlags() & 3 ? sample.loopStart() : 0;
		v.loopEnd = sample.mixerFlags() & 3 ? sample.loopEnd() : sample.length();
		v.step = step;
		v.reciprocalStep = 0xFFFFFFFFu / (qb_uint32)step;
		v.gainLeft = v.gainRight = 32768 << 15;
		v.filterCutoff = v.filterResonance = Voice::FILTER_OFF;
		return v;
	}

	// Interleaved stereo: the even indices are the left channel.
	std::vector<qb_sint32> lefts(const std::vector<qb_sint32>& buffer)
	{
		std::vector<qb_sint32> out;
		for (size_t i = 0; i < buffer.size(); i += 2)
			out.push_back(buffer[i]);
		return out;
	}
}

TEST(ResamplerFactory, KindsAndTheirClasses)
{
	struct Kind
	{
		int kind;
		// built: the kind handles loop ends in full blocks.
		bool built, ramping;
	};
	// Even kinds 0..10 are plain and the next odd number is their ramping twin; only 0..3 handle
	// full blocks, and 12..20 never ramp.
	const Kind kinds[] = {{0, true, false}, {1, true, true}, {2, true, false}, {3, true, true}, {4, false, false}, {5, false, true},
		{6, false, false}, {7, false, true}, {8, false, false}, {9, false, true}, {10, false, false}, {11, false, true}, {12, false, false}, {13, false, false}, {14, false, false}, {15, false, false}, {16, false, false},
		{17, false, false}, {18, false, false}, {19, false, false}, {20, false, false}};
	for (const Kind& k : kinds)
	{
		Resampler r = create(k.kind);
		ASSERT_TRUE(r) << k.kind;
		EXPECT_EQ(r->isRamping(), k.ramping) << k.kind;
		EXPECT_TRUE(r->supportsNoChecking());
		EXPECT_EQ(r->supportsFullChecking(), k.built) << k.kind;
	}
	// Plain and ramping twins are distinct classes, as are cubic kinds 4 and 6, sinc kinds 8 and
	// 10, and cubic kind 20 against 4.
	for (int kind : {0, 2, 4, 6, 8, 10})
		EXPECT_NE(typeid(*create(kind)), typeid(*create(kind + 1))) << kind;
	EXPECT_NE(typeid(*create(4)), typeid(*create(6)));
	EXPECT_NE(typeid(*create(8)), typeid(*create(10)));
	EXPECT_NE(typeid(*create(20)), typeid(*create(4)));
	// An Amiga kind never ramps: its ramping bit builds the same class.
	for (int kind : {12, 14, 16, 18})
		EXPECT_EQ(typeid(*create(kind)), typeid(*create(kind + 1))) << kind;
	EXPECT_NE(typeid(*create(12)), typeid(*create(14)));
	EXPECT_FALSE(create(21));
	EXPECT_FALSE(create(-1));
	EXPECT_FALSE(create(1000));
}

// Eight threads ask for the table at once; equal pointers mean one table was built and shared.
TEST(ResamplerFactory, SincTableIsBuiltOnceAcrossThreads)
{
	std::vector<const qb_sint32*> seen(8);
	std::vector<std::thread> threads;
	for (size_t i = 0; i < seen.size(); i++)
		threads.emplace_back([&seen, i] { seen[i] = ResamplerSincTableBase<16>::table(); });
	for (std::thread& t : threads)
		t.join();
	for (const qb_sint32* table : seen)
		EXPECT_EQ(table, seen[0]);
	EXPECT_TRUE(ResamplerSincTableBase<16>::isTableBuilt());
	const qb_sint32* table = seen[0];
	// The table holds 1024 entries per zero crossing, starting at 65536 at zero, so multiples of
	// 1024 are zeros and 1025..2047 is the first negative lobe.
	EXPECT_EQ(table[0], 65536);
	EXPECT_EQ(table[1], 65535);
	for (int i = 1024; i < 8192; i += 1024)
		EXPECT_EQ(table[i], 0) << i;
	for (int i = 1025; i < 2048; i++)
		ASSERT_LT(table[i], 0) << i;
	// Building sinc resamplers afterwards leaves the same table in place.
	create(8);
	create(9);
	EXPECT_EQ(ResamplerSincTableBase<16>::table(), table);
}

TEST(Resampler, NoCheckBlockReadsEveryStep)
{
	// Step 1.5 from position 10 reads 10, 11, 13, 14, 16 ... (values equal
	// to their index, times 256 for 8-bit data).
	for (bool sixteenBit : {false, true})
	{
		PreparedSample sample(rampValues(100, sixteenBit), sixteenBit);
		Voice v = voiceOn(sample, 98304);
		v.position = 10;
		std::vector<qb_sint32> buffer(2 * 12, 0);
		create(0)->addBlockNoCheck(buffer.data(), &v, 12);
		const qb_sint32 scale = sixteenBit ? 1 : 256;
		const qb_sint32 expected[] = {10, 11, 13, 14, 16, 17, 19, 20, 22, 23, 25, 26};
		for (int k = 0; k < 12; k++)
			EXPECT_EQ(lefts(buffer)[k], expected[k] * scale) << k;
		// Twelve steps of 1.5 add exactly 18 samples: position 28, fraction 0.
		EXPECT_EQ(v.position, 10 + (12 * 98304 >> 16));
		EXPECT_EQ(v.positionFraction, (12 * 98304) & 0xFFFF);
	}
}

TEST(Resampler, LinearUsesATwelveBitWeight)
{
	PreparedSample sample({0, 1000, -1000}, true);
	PreparedSample bytes({0, 100, -100}, false);
	Voice v = voiceOn(sample, 0x4000);
	Voice b = voiceOn(bytes, 0x4000);
	v.positionFraction = b.positionFraction = 0x1234;
	std::vector<qb_sint32> buffer(2 * 8, 0);
	std::vector<qb_sint32> byteBuffer(2 * 8, 0);
	create(2)->addBlockNoCheck(buffer.data(), &v, 8);
	create(2)->addBlockNoCheck(byteBuffer.data(), &b, 8);
	for (int k = 0; k < 8; k++)
	{
		// Only the fraction's top 12 bits weigh the difference. At k = 0, 0x1234 >> 4 = 291, so
		// the 16-bit frame is 291 * 1000 >> 12 = 71, and the 8-bit one, scaled by 256, is 291 *
		// 25600 >> 12 = 1818.
		qb_sint32 r = 0x1234 + k * 0x4000;
		qb_sint32 s0 = sample.sample.getSampleValue(r >> 16), s1 = sample.sample.getSampleValue((r >> 16) + 1);
		EXPECT_EQ(lefts(buffer)[k], (s0 * 4096 + ((r & 0xFFFF) >> 4) * (s1 - s0)) >> 12) << k;
		qb_sint32 b0 = bytes.sample.getSampleValue(r >> 16), b1 = bytes.sample.getSampleValue((r >> 16) + 1);
		EXPECT_EQ(lefts(byteBuffer)[k], (b0 * (1 << 20) + ((r & 0xFFFF) >> 4) * (b1 * 256 - b0 * 256)) >> 12) << k;
	}
}

// For kinds 0..3 a zero gain must not skip the walk: the silent voice ends where the loud one does
// and writes nothing, and a zero-frame call moves neither position nor gain.
TEST(Resampler, SilentBlockStillAdvances)
{
	PreparedSample sample(rampValues(1000, true), true);
	for (int kind = 0; kind < 4; kind++)
	{
		Voice loud = voiceOn(sample, 70000);
		Voice silent = loud;
		silent.gainLeft = silent.gainRight = 0;
		std::vector<qb_sint32> buffer(2 * 50, 0);
		create(kind)->addBlockNoCheck(buffer.data(), &loud, 50);
		std::vector<qb_sint32> quiet(2 * 50, 0);
		create(kind)->addBlockNoCheck(quiet.data(), &silent, 50);
		EXPECT_EQ(silent.position, loud.position) << kind;
		EXPECT_EQ(silent.positionFraction, loud.positionFraction) << kind;
		EXPECT_EQ(quiet, std::vector<qb_sint32>(100, 0)) << kind;
		Voice none = loud;
		create(kind)->addBlockNoCheck(buffer.data(), &none, 0);
		EXPECT_EQ(none.position, loud.position);
		EXPECT_EQ(none.gainLeft, loud.gainLeft);
	}
}

TEST(Resampler, RampMovesGainsByTheirSteps)
{
	PreparedSample sample(rampValues(1000, true), true);
	for (bool full : {false, true})
	{
		Voice v = voiceOn(sample, 65536);
		v.gainLeftStep = 1;
		v.gainRightStep = -1;
		const qb_sint32 left = v.gainLeft, right = v.gainRight;
		std::vector<qb_sint32> buffer(16, 0);
		if (full)
			create(1)->addBlockFull(buffer.data(), &v, 8);
		else
			create(1)->addBlockNoCheck(buffer.data(), &v, 8);
		// The no-check and the full block both add one step per frame, 8 in all.
		EXPECT_EQ(v.gainLeft, left + 8);
		EXPECT_EQ(v.gainRight, right - 8);
	}
	// The ramped frames use gain + k * step.
	Voice v = voiceOn(sample, 65536);
	v.gainLeft = 0;
	v.gainLeftStep = 32768 << 12;
	v.position = 500;
	std::vector<qb_sint32> buffer(16, 0);
	create(1)->addBlockNoCheck(buffer.data(), &v, 8);
	// Frame k uses the gain before its own step, k * unity / 8, on value 500 + k: frame 1 is 501 *
	// 4096 >> 15 = 62.
	for (int k = 0; k < 8; k++)
		EXPECT_EQ(buffer[k * 2], ((500 + k) * ((k * (32768 << 12)) >> 15)) >> 15) << k;
}

// Each case runs one addBlockFull of kind 0 and checks position, fraction and the flags under mask
// 0x3183, where 0x80 is the backward bit, 0x2000 once-then-loop, the low two bits the loop kind,
// and 0x100 clears when the voice stops.
TEST(Resampler, FullBlockBoundaries)
{
	struct Case
	{
		const char* name;
		qb_ubyte loopKind;
		qb_uint32 extraFlags;
		qb_sint32 step, position, fraction;
		qb_uint32 frames;
		qb_sint32 expectPosition, expectFraction;
		qb_uint32 expectFlags;
	};
	// A 16-bit ramp of 100 values, loop 40..50 where there is one.
	const Case cases[] = {
		{"ping-pong lands on the loop end", 2, 0, 65536, 49, 0, 1, 50, 0, 0x182},
		{"ping-pong passes the loop end by a quarter", 2, 0, 65536, 49, 0x4000, 1, 49, 0xC000, 0x182},
		{"forward loop wraps keeping the fraction", 1, 0, 3 * 65536, 48, 0x1234, 1, 41, 0x1234, 0x101},
		{"backward forward loop falls a loop length", 1, 0x80, 10 * 65536, 40, 0, 1, 50, 0, 0x181},
		{"one-shot stops at its end", 0, 0, 65536 * 3, 95, 0, 1, 98, 0, 0x100},
		{"one-shot stopping mid-block", 0, 0, 65536 * 3, 95, 0, 5, 101, 0, 0x000},
		{"once then loop enters its loop", 0, 0x2000, 65536 * 3, 98, 0, 1, 41, 0, 0x101},
	};
	PreparedSample ramp(rampValues(100, true), true);
	// Traces: 49.25 plus 1 passes the ping-pong end 50 by a quarter and reflects to 49.75 going
	// backward; 48 plus 3 is one past 50 and wraps to 41; the one-shot reads 95 and 98, reaches
	// 101 past its end of 100 and stops; once-then-loop at 98 plus 3 overruns 100 by one, enters
	// the pending loop at 41, ends it at 50 and turns into a forward loop.
	for (const Case& c : cases)
	{
		PreparedSample sample(rampValues(100, true), true, 40, 10, c.loopKind);
		Voice v = voiceOn(sample, c.step, c.extraFlags);
		v.position = c.position;
		v.positionFraction = c.fraction;
		// Once-then-loop plays to the sample's end first, while the loop end 50 waits in
		// pendingLoopBound.
		if (c.extraFlags & 0x2000)
		{
			v.loopStart = 40;
			v.loopEnd = 100;
			v.pendingLoopBound = 50;
		}
		std::vector<qb_sint32> buffer(2 * c.frames, 0);
		create(0)->addBlockFull(buffer.data(), &v, c.frames);
		EXPECT_EQ(v.position, c.expectPosition) << c.name;
		EXPECT_EQ(v.positionFraction, c.expectFraction) << c.name;
		EXPECT_EQ(v.flags & 0x3183, c.expectFlags) << c.name;
		if (c.extraFlags & 0x2000)
		{
			EXPECT_EQ(v.loopEnd, 50) << c.name;
		}
		if (c.expectFlags == 0)
		{
			// Two frames mixed (95, 98), the rest untouched.
			EXPECT_EQ(buffer[2], 98);
			EXPECT_EQ(buffer[4], 0);
		}
	}
}

TEST(Resampler, PingPongReadsTheMirroredLoopEnd)
{
	// Landing exactly on the loop end with fraction 0, the next frame reads
	// the value there, which the prepared memory holds as the last loop value.
	PreparedSample sample(rampValues(100, true), true, 40, 10, 2);
	Voice v = voiceOn(sample, 65536);
	v.position = 48;
	std::vector<qb_sint32> buffer(2 * 4, 0);
	create(0)->addBlockFull(buffer.data(), &v, 4);
	// Frames read 48, then 49, then the mirrored 49 stored at 50, then 49 again on the way back.
	const qb_sint32 expected[] = {48, 49, 49, 49};
	for (int k = 0; k < 4; k++)
		EXPECT_EQ(buffer[k * 2], expected[k]) << k;
}

// Kind 3 with the filter off must match kind 2 sample for sample and leave the history untouched.
TEST(Resampler, FilterOffMatchesPlainLinear)
{
	PreparedSample sample(rampValues(2000, true, 97), true);
	Voice plain = voiceOn(sample, 80000);
	Voice filtered = plain;
	std::vector<qb_sint32> a(2 * 64, 0), b(2 * 64, 0);
	create(2)->addBlockNoCheck(a.data(), &plain, 64);
	create(3)->addBlockNoCheck(b.data(), &filtered, 64);
	EXPECT_EQ(a, b);
	EXPECT_EQ(filtered.filterHistory1, 0);

	// A pass-through filter gives x itself; histories hold the last two.
	Voice pass = voiceOn(sample, 80000);
	pass.filterCutoff = pass.filterResonance = 100;
	pass.filterA = 1 << 24;
	std::vector<qb_sint32> c(2 * 64, 0);
	create(3)->addBlockNoCheck(c.data(), &pass, 64);
	for (int k = 0; k < 64; k++)
		EXPECT_NEAR(c[k * 2], a[k * 2], 1) << k;
	// Frame 63 sits at 63 * 80000 = 5040000, which is sample 76 with fraction 59264; the history
	// holds its linear value.
	qb_sint64 r63 = 63 * 80000;
	qb_sint32 s0 = sample.sample.getSampleValue((qb_uint32)(r63 >> 16)), s1 = sample.sample.getSampleValue((qb_uint32)(r63 >> 16) + 1);
	EXPECT_EQ(pass.filterHistory1, s0 + ((((qb_sint32)(r63 & 0xFFFF) >> 4) * (s1 - s0)) >> 12));

	// Silent, the filter state still runs.
	Voice quiet = pass;
	quiet.gainLeft = quiet.gainRight = 0;
	quiet.filterHistory1 = quiet.filterHistory2 = 0;
	create(3)->addBlockNoCheck(c.data(), &quiet, 8);
	EXPECT_NE(quiet.filterHistory1, 0);
}

TEST(ChannelLoop, OneShotEndFadesOutOnARampingMixer)
{
	// A voice without loop whose end falls inside a packet falls to zero
	// over its last frames and stops in that packet.
	PreparedSample sample(std::vector<qb_sint32>(1000, 20000), true);
	Voice v = voiceOn(sample, 65536);
	v.position = 900;
	std::vector<qb_sint32> buffer(2 * 176, 0);
	// A constant 20000 with 100 values left: frame 0 is full, frames 1..99 fall strictly with
	// frame 99 below 400, and frame 100 is silent.
	create(1)->addChannel(&v, buffer.data(), 176, 176);
	EXPECT_FALSE(v.isPlaying());
	EXPECT_EQ(buffer[0], 20000);
	EXPECT_LT(buffer[99 * 2], 20000 / 50);
	EXPECT_EQ(buffer[100 * 2], 0);
	for (int k = 1; k < 100; k++)
		ASSERT_LT(buffer[k * 2], buffer[(k - 1) * 2]) << k;
}

TEST(ChannelLoop, ShortLoopsGoToTheFullBlock)
{
	// A loop of 6 frames at step 1 is mixed whole by the full block: its
	// output equals a plain frame-by-frame wrap.
	PreparedSample sample(rampValues(100, true), true, 20, 6, 1);
	Voice v = voiceOn(sample, 65536);
	v.position = 20;
	std::vector<qb_sint32> buffer(2 * 30, 0);
	// Loop 20..26 at one sample per frame: after 30 frames, five loops, the voice is back at 20.
	create(0)->addChannel(&v, buffer.data(), 30, 30);
	for (int k = 0; k < 30; k++)
		EXPECT_EQ(buffer[k * 2], 20 + k % 6) << k;
	EXPECT_EQ(v.position, 20);
}

namespace
{
	// The first frame's value of a cubic kind on the points p, a, b, c at
	// fraction t, 16-bit or 8-bit data (8-bit points are given divided by
	// 256), mixed at unity gain.
	qb_sint32 cubicValue(int kind, const std::vector<qb_sint32>& points, qb_sint32 t, bool sixteenBit)
	{
		PreparedSample sample(points, sixteenBit);
		Voice v = voiceOn(sample, 65536);
		// Position 1 makes index 0 the point p before a; equal unity gains make both channels
		// equal.
		v.position = 1;
		v.positionFraction = t;
		std::vector<qb_sint32> buffer(2, 0);
		create(kind)->addBlockNoCheck(buffer.data(), &v, 1);
		EXPECT_EQ(buffer[0], buffer[1]);
		return buffer[0];
	}
}

TEST(Resampler, CubicPins)
{
	struct Case
	{
		int kind;
		qb_sint32 t;
		qb_sint32 value;
	};
	// (p, a, b, c) = (-100, 200, 1000, -3000); Lagrange passes through a,
	// the B-spline gives (p + 4a + b) / 6 in truncated sixths at t = 0.
	const Case cases[] = {{4, 32768, 869}, {6, 32768, 510}, {20, 32768, 702}, {4, 0, 200}, {6, 0, (900 * 10922 + 200 * 43690) >> 16}, {20, 0, 200}};
	// Kind 6 at t = 0 weighs p + b = 900 by 10922 and a by 43690 in 16.16: (9829800 + 8738000) >>
	// 16 = 283, where 1700 / 6 is 283.3.
	for (const Case& c : cases)
		EXPECT_EQ(cubicValue(c.kind, {-100, 200, 1000, -3000, 0}, c.t, true), c.value) << c.kind << " " << c.t;
	// A constant 1000 everywhere: the B-spline's truncated constants lose one.
	for (qb_sint32 t : {0, 1, 20000, 32768, 65535})
	{
		EXPECT_EQ(cubicValue(4, std::vector<qb_sint32>(5, 1000), t, true), 1000) << t;
		// At t = 0 the B-spline weights sum to 2 * 10922 + 43690 = 65534, so 1000 comes out as
		// 999; the test holds it at every t.
		EXPECT_EQ(cubicValue(6, std::vector<qb_sint32>(5, 1000), t, true), 999) << t;
		EXPECT_EQ(cubicValue(20, std::vector<qb_sint32>(5, 1000), t, true), 1000) << t;
	}
}

TEST(Resampler, CubicEightBitIsSixteenBitTimes256)
{
	const std::vector<qb_sint32> points[] = {{-100, 120, 127, -128, 5}, {1, -1, 1, -1, 1}, {-128, -128, 127, 127, 0}};
	for (int kind : {4, 6, 20})
		for (const std::vector<qb_sint32>& bytes : points)
			for (qb_sint32 t : {0, 1, 12345, 32768, 65535})
			{
				std::vector<qb_sint32> words;
				for (qb_sint32 b : bytes)
					words.push_back(b * 256);
				// The 8-bit result must equal the 16-bit one on each point times 256, including
				// the extremes -128 and 127.
				EXPECT_EQ(cubicValue(kind, bytes, t, false), cubicValue(kind, words, t, true)) << kind << " " << t;
			}
}

TEST(Resampler, CubicRampsAndWideValues)
{
	// Full-scale pairs of opposite sign overshoot the 16-bit range; at a
	// gain near twice unity the products need 64 bits.
	std::vector<qb_sint32> values;
	for (int i = 0; i < 64; i++)
		values.push_back((i + 1) % 4 < 2 ? -32768 : 32767);
	PreparedSample sample(values, true);
	for (int kind : {4, 6})
	{
		Voice held = voiceOn(sample, 0x5A5A);
		held.position = 10;
		held.gainLeft = held.gainRight = 65535 << 15;
		Voice ramped = held;
		std::vector<qb_sint32> plain(2 * 16, 0), steps0(2 * 16, 0);
		create(kind)->addBlockNoCheck(plain.data(), &held, 16);
		create(kind + 1)->addBlockNoCheck(steps0.data(), &ramped, 16);
		// A ramping kind with zero gain steps must match its plain kind and keep the gain.
		EXPECT_EQ(plain, steps0) << kind;
		EXPECT_EQ(ramped.gainLeft, held.gainLeft);

		// The ramped frame k uses gain + k * step; the record keeps
		// gain + count * step.
		Voice v = voiceOn(sample, 0x5A5A);
		v.position = 10;
		v.gainLeft = 0;
		v.gainLeftStep = 2048 << 15;
		Voice unity = voiceOn(sample, 0x5A5A);
		unity.position = 10;
		std::vector<qb_sint32> ramp(2 * 16, 0), reference(2 * 16, 0);
		create(kind + 1)->addBlockNoCheck(ramp.data(), &v, 16);
		create(kind)->addBlockNoCheck(reference.data(), &unity, 16);
		for (int k = 0; k < 16; k++)
			EXPECT_EQ(ramp[2 * k], (qb_sint32)(((qb_sint64)reference[2 * k] * (k * 2048)) >> 15)) << kind << " " << k;
		// Sixteen steps of 2048 << 15 sum to exactly 32768 << 15, which is unity.
		EXPECT_EQ(v.gainLeft, 16 * (2048 << 15));
		EXPECT_EQ(v.position, held.position);
		EXPECT_EQ(v.positionFraction, held.positionFraction);
		bool overshoots = false;
		for (size_t i = 0; i < plain.size(); i += 2)
		{
			// Any value past 32768 times 65535 exceeds 2^31 - 1, so the expectation also forms the
			// product at 64 bits.
			EXPECT_EQ(plain[i], (qb_sint32)(((qb_sint64)reference[i] * 65535) >> 15)) << kind << " " << i;
			overshoots = overshoots || std::abs(reference[i]) > 32768;
		}
		// Only Lagrange overshoots; the B-spline averages.
		EXPECT_EQ(overshoots, kind == 4);
	}
}

TEST(ChannelLoop, EveryKindMixesEveryLoopKind)
{
	// Through the channel mixer: both widths, both directions, every loop
	// kind including short loops cut into pieces, once-then-loop and
	// one-shots that end. Under the sanitizers this shows any read outside
	// the prepared data; here, that each kind is heard.
	struct Loop
	{
		qb_ubyte kind;
		qb_uint32 start, length;
		qb_sint32 extraFlags;
	};
	// One-shot, short and long forward loops, short and long ping-pong loops with the long ones
	// started backward, and a forward loop with extra flag 0x20.
	const Loop loops[] = {{0, 0, 0, 0}, {1, 100, 3, 0}, {1, 50, 400, 0x80}, {2, 200, 5, 0}, {2, 10, 700, 0x80}, {1, 300, 200, 0x20}};
	for (int kind = 0; kind < MixerSettings::ResamplerTypeCount; kind++)
		for (bool sixteenBit : {false, true})
			for (const Loop& loop : loops)
			{
				PreparedSample sample(rampValues(1000, sixteenBit, sixteenBit ? 4099 : 17), sixteenBit, loop.start, loop.length, loop.kind);
				ScriptedMixer mixer(2, 44100);
				mixer.setResamplerType((MixerSettings::ResamplerTypes)kind);
				mixer.setBufferSize(176 * 4);
				mixer.play();
				// Backward voices start on the loop's last value, e.g. 449 for the loop of 400
				// from 50.
				const qb_sint32 start = !(loop.extraFlags & 0x80) ? 0 : (qb_sint32)(loop.start + loop.length - 1);
				mixer.playSample(0, sample.data(), sample.length(), start, 0, true, sample.loopStart(), sample.loopEnd(), sample.mixerFlags() | loop.extraFlags, false);
				mixer.setChannelFrequency(0, 150000);
				mixer.getChannels()[0].volume = 255;
				std::vector<qb_sint32> out(176 * 4 * 2 * 8, 0);
				// Eight packets of 704 frames each, written one after another.
				for (int b = 0; b < 8; b++)
					mixer.mix(out.data() + b * 176 * 4 * 2, 176 * 4);
				EXPECT_NE(out, std::vector<qb_sint32>(out.size(), 0)) << kind << " " << sixteenBit << " loop " << (int)loop.kind << " " << loop.extraFlags;
			}
}
