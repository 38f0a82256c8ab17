// The Amiga resamplers: step shapes, step responses and the per-voice
// histories.
#include "support/audio/MixerTestSupport.h"
#include "quibbplay/mixer/AmigaStepTables.h"
#include "quibbplay/mixer/ResamplerAmiga.h"
#include "quibbplay/mixer/ResamplerFactory.h"

#include <gtest/gtest.h>

#include <memory>
#include <numeric>

// Each of the TABLE_COUNT tables must add up, in 64 bits, to its stored sum over all TABLE_LENGTH
// entries. The first four tables are also pinned at ten ages. The `m < 4` guard limits any later
// table, which has no row in `entries`, to the sum check.
TEST(AmigaStepTables, TellingEntriesAndSums)
{
	const int ages[] = {0, 64, 128, 256, 384, 512, 768, 1024, 1536, 2047};
	const qb_sint32 entries[4][10] = {
		{131072, 131011, 129107, 78098, 19014, 6094, 821, 115, -8, 0},
		{131072, 131069, 131045, 128569, 109126, 75259, 19878, 186, -770, 0},
		{131072, 130936, 126633, 28023, -2897, -7929, 1615, -452, -44, 0},
		{131072, 131070, 131021, 125769, 92058, 51839, 5968, -3098, -392, 0},
	};
	const qb_sint64 sums[AmigaStepTables::TABLE_COUNT] = {38809940, 73354027, 27514602, 62049329, 25202489};
	for (int m = 0; m < AmigaStepTables::TABLE_COUNT; m++)
	{
		const qb_sint32* table = AmigaStepTables::table(m);
		for (int i = 0; i < 10 && m < 4; i++)
			EXPECT_EQ(table[ages[i]], entries[m][i]) << m << " age " << ages[i];
		// The qb_sint64 start value makes std::accumulate add in 64 bits rather than in qb_sint32.
		EXPECT_EQ(std::accumulate(table, table + AmigaStepTables::TABLE_LENGTH, (qb_sint64)0), sums[m]) << m;
	}
}

namespace
{
	typedef ChannelMixer::TMixerChannel Voice;

	// A voice of slot index at unity gain and step 1.0 from the start.
	Voice amigaVoice(const PreparedSample& sample, qb_sint32 index)
	{
		// Zeroing the whole voice first leaves position, fractions, time counters and loop start
		// at 0, so only the fields set below differ between voices.
		Voice v;
		std::memset(&v, 0, sizeof(v));
		v.flags = Voice::FLAG_PLAYING | (qb_uint32)sample.mixerFlags();
		v.sampleData = sample.data();
		v.sampleLength = v.loopEnd = sample.length();
		v.step = 65536;
		v.reciprocalStep = 65535;
		v.gainLeft = v.gainRight = 32768 << 15;
		v.index = index;
		return v;
	}

	// Only the left channel is kept, which is enough because amigaVoice gives both sides the same
	// gain.
	std::vector<qb_sint32> mixLeft(ResamplerAmiga<0>& r, Voice& v, qb_uint32 frames) { return mixBlockLeft(r, v, frames); }

	// Zeros, then level from index 3 on.
	std::vector<qb_sint32> stepTo(qb_sint32 level)
	{
		std::vector<qb_sint32> values(64, level);
		values[0] = values[1] = values[2] = 0;
		return values;
	}
}

TEST(ResamplerAmiga, ClocksPerFrameFollowTheRate)
{
	ResamplerAmiga<0> r;
	EXPECT_EQ(r.getClocksPerFrame(), 80);
	// Halving the rate doubles the count (44100 gives 80, 22050 gives 160). 1000 Hz, 0 and a
	// negative rate all land on 2048.
	const qb_sint32 rates[][2] = {{44100, 80}, {48000, 73}, {22050, 160}, {55420, 64}, {96000, 36}, {1000, 2048}, {0, 2048}, {-5, 2048}};
	for (const auto& rate : rates)
	{
		r.setFrequency(rate[0]);
		EXPECT_EQ(r.getClocksPerFrame(), rate[1]) << rate[0];
	}
}

TEST(ResamplerAmiga, StepResponse)
{
	// At 55420 Hz (64 ticks a frame) the frames from the change hit ages
	// 0, 64, 128, 192 and 256; the first still gives the old value.
	for (bool sixteenBit : {true, false})
	{
		// 64 × 256 = 16384, so both widths step to the same level. The 8-bit run is checked only
		// on its last frame, where it lands one below the 16-bit value.
		PreparedSample sample(stepTo(sixteenBit ? 16384 : 64), sixteenBit);
		ResamplerAmiga<0> r;
		r.setFrequency(55420);
		r.setNumChannels(1);
		Voice v = amigaVoice(sample, 0);
		const std::vector<qb_sint32> out = mixLeft(r, v, 8);
		// Frames 0 to 2 read the zeros. Frame 3 is the change at age 0 and still gives 0. Frames 4
		// to 7 sit at ages 64 to 256 and rise toward 16384.
		const std::vector<qb_sint32> expected16 = {0, 0, 0, 0, 8, 246, 1952, 6622};
		if (sixteenBit)
			EXPECT_EQ(out, expected16);
		else
			EXPECT_EQ(out[7], 6621);
	}
}

TEST(ResamplerAmiga, ConstantSampleSettlesOnItsValue)
{
	PreparedSample sample(std::vector<qb_sint32>(64, 1000), true);
	ResamplerAmiga<0> r;
	r.setFrequency(44100);
	r.setNumChannels(1);
	Voice v = amigaVoice(sample, 0);
	const std::vector<qb_sint32> out = mixLeft(r, v, 40);
	EXPECT_EQ(out[0], 0);
	// 27 frames of 80 clocks are 2160 clocks, past age 2047, so from there on the output must
	// equal the sample. Frame 0 still shows the zeroed history.
	for (size_t k = 27; k < out.size(); k++)
		EXPECT_EQ(out[k], 1000) << k;
}

TEST(ResamplerAmiga, SpareSlotLeavesVoiceZeroAlone)
{
	PreparedSample noise(rampValues(64, true, 4099), true);
	PreparedSample other(rampValues(64, true, 777), true);
	ResamplerAmiga<0> alone, shared;
	for (ResamplerAmiga<0>* r : {&alone, &shared})
		r->setNumChannels(2);
	Voice a = amigaVoice(noise, 0), b = amigaVoice(noise, 0), spare = amigaVoice(other, -1);
	std::vector<qb_sint32> first = mixLeft(alone, a, 20);
	std::vector<qb_sint32> second = mixLeft(shared, b, 10);
	// The spare voice has index -1. Mixing it between two 10-frame halves of voice b on `shared`
	// must leave b's 20 frames identical to a's uninterrupted run on `alone`.
	mixLeft(shared, spare, 10);
	const std::vector<qb_sint32> rest = mixLeft(shared, b, 10);
	second.insert(second.end(), rest.begin(), rest.end());
	EXPECT_EQ(first, second);
}

TEST(ResamplerAmiga, WidthChangeRescalesTheHistory)
{
	// A 16-bit voice settled on 25600 goes on with an 8-bit sample of 100
	// (the same level): no step, the level holds.
	PreparedSample words(std::vector<qb_sint32>(64, 25600), true);
	PreparedSample bytes(std::vector<qb_sint32>(64, 100), false);
	ResamplerAmiga<0> r;
	r.setNumChannels(1);
	Voice v = amigaVoice(words, 0);
	// 40 frames let the 16-bit history settle, as in the constant-sample test. The 8-bit voice
	// then reuses slot 0, and 100 × 256 = 25600, so every frame must stay on 25600.
	mixLeft(r, v, 40);
	Voice b = amigaVoice(bytes, 0);
	EXPECT_EQ(mixLeft(r, b, 10), std::vector<qb_sint32>(10, 25600));
}

TEST(ResamplerAmiga, LowRatesSettleWithinAFrame)
{
	// Below about 3461 Hz a step would outlive the tables: its age is
	// capped and it expires after its first frame.
	PreparedSample sample(stepTo(1000), true);
	// Rate 0 and rate 1000 both give 2048 clocks a frame, the largest count seen in the clocks
	// test.
	for (qb_sint32 rate : {0, 1000})
	{
		ResamplerAmiga<0> r;
		r.setFrequency(rate);
		r.setNumChannels(1);
		Voice v = amigaVoice(sample, 0);
		v.timeCounter = 0xFFFF;
		v.timeCounterFraction = 0xFFFF;
		const std::vector<qb_sint32> out = mixLeft(r, v, 8);
		for (size_t k = 4; k < out.size(); k++)
			EXPECT_EQ(out[k], 1000) << rate << " " << k;
	}
}

TEST(ResamplerAmiga, VoiceWithoutSlotIsHeardHeld)
{
	PreparedSample sample(stepTo(50), false);
	ResamplerAmiga<0> never, few;
	few.setNumChannels(2);
	for (qb_sint32 index : {0, 5, -2})
	{
		Voice v = amigaVoice(sample, index);
		// `never` never had setNumChannels called and `few` has two slots, so none of these
		// indices finds a slot. The step to 50 then shows at once as 50 × 256 = 12800 on frame 3,
		// with no step response.
		EXPECT_EQ(mixLeft(never, v, 5), (std::vector<qb_sint32>{0, 0, 0, 12800, 12800})) << index;
	}
	for (qb_sint32 index : {2, 5, -2})
	{
		Voice v = amigaVoice(sample, index);
		EXPECT_EQ(mixLeft(few, v, 5), (std::vector<qb_sint32>{0, 0, 0, 12800, 12800})) << index;
	}
}

TEST(ResamplerAmiga, TruncatedListSaysSoOncePerSlot)
{
	// At 96 kHz a value changing every frame keeps more than 31 steps
	// alive.
	PreparedSample noise(rampValues(4000, true, 4099), true);
	ResamplerAmiga<0> r;
	r.setFrequency(96000);
	for (int round = 0; round < 2; round++)
	{
		r.setNumChannels(1);
		Voice v = amigaVoice(noise, 0);
		testing::internal::CaptureStderr();
		mixLeft(r, v, 200);
		mixLeft(r, v, 200);
		// The message is expected exactly once over 400 frames. Calling setNumChannels again at
		// the start of the second round lets it appear once more.
		EXPECT_EQ(testing::internal::GetCapturedStderr(), "AMIGA: Blep list truncated!\n") << round;
	}
}
