// Notes to periods and periods to frequencies in both frequency modes, the
// final period with vibrato envelope and auto-vibrato, and what a voice
// gets from the extremes.
#include "support/audio/PlayerHarness.h"
#include "support/formats/SongBuilder.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>

namespace
{
	// One checked result: the label printed when it fails, the value the player returned and the
	// value expected.
	struct Value
	{
		const char* what;
		qb_sint32 got;
		qb_sint32 want;
	};
}

TEST(PlayerPitch, TablesAndClamps)
{
	typedef PlayerSTD P;
	// Notes out of range are clamped: below note 1 both modes give note 1's period, and an Amiga
	// note above 120 gives note 120's period, 28.
	const Value values[] = {
		{"linear C-4", P::getlinperiod(49, 0, 0), 4608},
		{"linear C-4 Hz", P::getlinfreq(4608 << 8), 8363},
		{"Amiga C-4", P::getlogperiod(49, 0, 0), 1712},
		{"Amiga C-4 Hz", P::getlogfreq(1712 << 8), 8362},
		{"linear note 1", P::getlinperiod(1, 0, 0), 7680},
		{"linear below note 1", P::getlinperiod(-3, 0, 0), 7680},
		{"linear above note 120", P::getlinperiod(100, 30, 0), 64},
		{"linear above 120, finetune", P::getlinperiod(120, 5, 10), 59},
		{"linear finetune truncates", P::getlinperiod(49, 0, -3), 4609},
		{"linear finetune 127", P::getlinperiod(49, 0, 127), 4545},
		{"Amiga below note 1", P::getlogperiod(-5, 0, 0), 27392},
		{"Amiga above note 120", P::getlogperiod(130, 0, 0), P::getlogperiod(120, 0, 0)},
		{"Amiga note 120", P::getlogperiod(120, 0, 0), 28},
		// +127: 7 entries up and 7/15 on; -128: 8 down and 8/15 further.
		{"Amiga finetune 127", P::getlogperiod(49, 0, 127), (1628 * 16 + 7 * (1616 * 16 - 1628 * 16) / 15) >> 4},
		{"Amiga finetune -128", P::getlogperiod(49, 0, -128), (1814 * 16 + (-8) * (1800 * 16 - 1814 * 16) / 15) >> 4},
		{"interpolate", P::interpolate(5, 0, 10, 100, 200), 150},
		{"interpolate equal x", P::interpolate(3, 2, 2, 7, 9), 7},
		{"interpolate truncates", P::interpolate(-1, 0, 3, 0, 10), -3},
		{"linear negative period", P::getlinfreq(-5), 535232},
		{"linear period 0", P::getlinfreq(0), 535232},
		{"linear note 1 Hz", P::getlinfreq(0x1E0000), 522},
		{"linear above note 1", P::getlinfreq(0x1E0001), 522},
		{"linear huge period", P::getlinfreq(INT_MAX), 522},
		{"linear note 13 Hz", P::getlinfreq(0x1E0000 - 0x30000), 1045},
		// Period 1 would be 3665166336 Hz; it saturates.
		{"Amiga period 1", P::getlogfreq(1), INT_MAX},
		{"Amiga period 2", P::getlogfreq(2), (qb_sint32)std::min<qb_sint64>(0xDA76000000LL / 2 / 256, INT_MAX)},
		{"Amiga period 256", P::getlogfreq(256), 0xDA7600},
		{"Amiga period 0", P::getlogfreq(0), 0},
		{"lintab[0]", P::lintab[0], 16726},
		{"lintab[188]", P::lintab[188], 19819},
		{"lintab[703]", P::lintab[703], 31546},
		{"lintab[768]", P::lintab[768], 33451},
		{"vibtab peak", P::vibtab[16], 255},
	};
	for (const Value& v : values)
		EXPECT_EQ(v.got, v.want) << v.what;

	// Entries 188, 703 and 768 are pinned to fixed values in the table above, so this loop checks
	// only the rest against the floor of the formula.
	for (qb_sint32 i = 0; i <= 768; i++)
	{
		if (i == 188 || i == 703 || i == 768)
			continue;
		EXPECT_EQ(P::lintab[i], (qb_sint32)std::floor(16726.0 * std::pow(2.0, i / 768.0))) << "lintab " << i;
	}
	// The vibrato table is symmetric about its peak at 16: entry i equals entry 32 - i, so entry 1
	// equals entry 31.
	for (qb_sint32 i = 1; i < 32; i++)
		EXPECT_EQ(P::vibtab[i], P::vibtab[32 - i]);
}

// An octave down the linear period (768 x 256) doubles the frequency,
// exactly once the division by 32 no longer truncates.
TEST(PlayerPitch, LinearOctaveLaw)
{
	// One octave in 1/256 units is 768 period steps of 256 each, 196608 in all.
	const qb_sint32 octave = 768 * 256;
	// A step of 97 also samples fractional periods; the loop stops before p + octave passes note
	// 1's period, 7680 << 8.
	for (qb_sint32 p = 0; p + octave <= 7680 * 256; p += 97)
	{
		const qb_sint32 high = PlayerSTD::getlinfreq(p);
		const qb_sint32 low = PlayerSTD::getlinfreq(p + octave);
		// Counts the whole octaves between p and note 1's period; at p = 0 that is 1966080 /
		// 196608 = 10, well past the 6 that require exact doubling.
		if ((7680 * 256 - p) / octave >= 6)
		{
			EXPECT_EQ(high, 2 * low) << p;
		}
		else
		{
			// Closer to note 1 the frequencies are low enough that truncation may leave the
			// doubled value one off.
			EXPECT_NEAR(high, 2 * low, 1) << p;
		}
	}
	// Twelve notes up always shorten the linear period by exactly 768, for every pair from 1 and
	// 13 up to 108 and 120.
	for (qb_sint32 note = 1; note + 12 <= 120; note++)
		EXPECT_EQ(PlayerSTD::getlinperiod(note, 0, 0) - PlayerSTD::getlinperiod(note + 12, 0, 0), 768);
}

TEST(PlayerPitch, FinalPeriod)
{
	// Auto-vibrato settings for one zeroed channel, and the final period expected for a base
	// period of 100.
	struct Case
	{
		qb_ubyte type;
		qb_ubyte depth;
		qb_ubyte position;
		qb_ubyte sweep;
		qb_ubyte sweepCounter;
		qb_sint32 want;
	};
	// Period 100 is 25600 in 1/256 units.
	const Case cases[] = {
		{0, 16, 64, 0, 0, 25600},
		{1, 16, 64, 0, 0, 25600 + 2040},
		{1, 16, 192, 0, 0, 25600 - 2040},
		{2, 10, 0, 0, 0, 25600 + 1275},
		{2, 10, 128, 0, 0, 25600 - 1275},
		{3, 10, 32, 0, 0, 25600 - 325},
		{3, 10, 160, 0, 0, 25600 + 950},
		{4, 10, 32, 0, 0, 25600 + 325},
		{4, 10, 160, 0, 0, 25600 - 950},
		{5, 10, 32, 0, 0, 25600},
		{2, 10, 0, 4, 1, 25600 + 318},
		{2, 10, 0, 4, 4, 25600 + 1275},
	};
	for (const Case& c : cases)
	{
		PlayerSTD::TModuleChannel channel;
		// Zeroing clears the envelopes and the other vibrato state, so only the five fields set
		// below can change the period.
		std::memset(static_cast<void*>(&channel), 0, sizeof(channel));
		channel.autoVibratoType = c.type;
		channel.autoVibratoDepth = c.depth;
		channel.autoVibratoPosition = c.position;
		channel.autoVibratoSweep = c.sweep;
		// The sweep scales the offset by counter / sweep: a counter of 1 out of 4 gives 1275 / 4,
		// truncated to 318, and a counter of 4 gives the full 1275.
		channel.autoVibratoSweepCounter = c.sweepCounter;
		EXPECT_EQ(PlayerSTD::getfinalperiod(channel, 100), c.want) << "type " << (int)c.type << " position " << (int)c.position;
	}

	// The vibrato envelope: (value - 128) << scale bits, times 61408 >> 11.
	TEnvelope envelope;
	std::memset(&envelope, 0, sizeof(envelope));
	// A single point at 192 holds the envelope 64 above its centre, 128.
	envelope.points[0] = {0, 192};
	envelope.pointCount = 1;
	envelope.type = TEnvelope::TYPE_ON | 0x40;
	PlayerSTD::TModuleChannel channel;
	std::memset(static_cast<void*>(&channel), 0, sizeof(channel));
	// Triggering fills the vibrato envelope slot that getfinalperiod reads; the expected offset is
	// 64 * 2 * 61408 >> 11 = 3838.
	PlayerSTD::triggerEnvelope(channel.envelopes[PlayerSTD::EnvelopeSlotVibrato], &envelope, 125);
	EXPECT_EQ(PlayerSTD::getfinalperiod(channel, 100), 25600 + ((64 * 2 * 61408) >> 11));
	// Far out of range it saturates instead of wrapping.
	EXPECT_EQ(PlayerSTD::getfinalperiod(channel, INT_MAX / 2), INT_MAX);
}

// An Amiga-mode voice pushed to a tiny period by auto-vibrato
// plays at the mixer's highest step, and one pushed below 1 stands still.
TEST(PlayerPitch, TinyAmigaPeriodsStayWithinTheStepCeiling)
{
	struct Case
	{
		qb_ubyte depth;
		qb_sint32 step;
	};
	// Each depth builds a fresh song and harness, so no state carries over from one case to the
	// next.
	for (const Case c : {Case{60, ChannelMixer::MAX_STEP}, Case{61, 0}})
	{
		SongBuilder song(1);
		// Table 0 selects the Amiga frequency table, the mode this test covers.
		song.header().frequencyTable = 0;
		song.addPattern(4);
		song.setOrders({0});
		SongBuilder::SampleSpec sample = SongBuilder::loopedSquare(64, 8);
		sample.vibratoType = 1;
		sample.vibratoDepth = c.depth;
		sample.vibratoRate = 128;
		// Note 119 already has a small period, so a modest vibrato depth is enough to reach both
		// extremes.
		song.note(0, 0, 0, 119, (qb_ubyte)song.addInstrument(sample));
		PlayerHarness h;
		h.start(song.module(), true);
		// The step is read after two ticks, once the player has applied the vibrato to the voice.
		h.ticksN(2);
		EXPECT_EQ(h.voice(0).step, c.step) << "depth " << (int)c.depth;
		// Rendering twenty more packets runs the mixer on the extreme step itself, not just the
		// stored value.
		for (int i = 0; i < 20; i++)
			h.packet();
	}
}
