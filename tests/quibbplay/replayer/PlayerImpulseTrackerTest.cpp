// Impulse Tracker songs as the replayer plays them, directly and after the
// XM writer (the path every imported song takes into the editor): both
// must sound the same, in tempo, pitch and volume shape.
#include "support/ITBuilder.h"
#include "support/PlayerHarness.h"
#include "support/ReaderTestSupport.h"
#include "support/SongBuilder.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
	const int COMMAND_T = 20;

	// The song saved by the XM writer and read back.
	std::unique_ptr<XModule> throughXM(XModule& song)
	{
		TempDirectory directory;
		const std::string path = directory.file("song.xm");
		std::unique_ptr<XModule> out(new XModule());
		EXPECT_EQ(song.saveExtendedModule(path.c_str()), 0);
		EXPECT_EQ(out->loadModule(path.c_str()), 0);
		return out;
	}

	// The tempo after each tick's effects (seen at the start of the next).
	std::vector<qb_sint32> tempoPerTick(XModule& song, size_t ticks)
	{
		PlayerHarness h;
		h.player.setDisableMixing(true);
		std::vector<qb_sint32> out;
		h.onTick = [&](size_t tick) {
			if (tick > 0)
				out.push_back(h.player.getTempo(0));
		};
		h.start(song, true);
		while (out.size() < ticks)
			h.tick();
		return out;
	}

	ITSampleSpec itSquare()
	{
		ITSampleSpec sample;
		sample.name = "square";
		sample.flags = 0x01 | 0x10;
		for (int i = 0; i < 512; i++)
			sample.data.push_back((i % 32) < 16 ? 0x60 : 0xA0);
		sample.length = (uint32_t)sample.data.size();
		sample.loopEnd = sample.length;
		return sample;
	}

	ITPatternSpec itPattern(const std::vector<ITEventSpec>& events, int rows)
	{
		ITPatternSpec spec;
		spec.rows = (uint16_t)rows;
		spec.packed = ITBuilder::pack(events, rows);
		return spec;
	}

	// A one-pattern song of one instrument (key n plays note n of the
	// square sample).
	ITBuilder itSong(const std::vector<ITEventSpec>& events, int rows)
	{
		ITBuilder it;
		it.orders = {0, 255};
		it.speed = 4;
		it.instruments.push_back(ITInstrumentSpec());
		it.samples.push_back(itSquare());
		it.patterns.push_back(itPattern(events, rows));
		return it;
	}
}

// Set tempo (0x16) below 0x20: in IT songs a slide on every tick but the
// row's first (0x0x down, 0x1x up, held within 32..255, operand 0 recalls
// the channel's last); in any other song nothing.
TEST(PlayerImpulseTracker, TempoSlides)
{
	struct Case
	{
		std::string what;
		XModule::ModuleTypes type;
		qb_uword tempo;
		std::vector<qb_ubyte> operands;
		std::vector<qb_sint32> tempos;
	};
	const Case cases[] = {
		{"up, recalled, down", XModule::ModuleType_IT, 125, {0x13, 0x00, 0x02},
			{125, 128, 131, 134, 134, 137, 140, 143, 143, 141, 139, 137}},
		{"up by 0", XModule::ModuleType_IT, 125, {0x10}, {125, 125, 125, 125}},
		{"held at 255", XModule::ModuleType_IT, 250, {0x1F}, {250, 255, 255, 255}},
		{"held at 32", XModule::ModuleType_IT, 40, {0x0F}, {40, 32, 32, 32}},
		{"a tempo", XModule::ModuleType_IT, 125, {0x40}, {64, 64, 64, 64}},
		{"S3M", XModule::ModuleType_S3M, 125, {0x13, 0x05}, {125, 125, 125, 125, 125, 125, 125, 125}},
		{"XM", XModule::ModuleType_XM, 125, {0x05}, {125, 125, 125, 125}},
	};
	for (const Case& c : cases)
	{
		SongBuilder song(1);
		song.module().type = c.type;
		song.header().speed = 4;
		song.header().tempo = c.tempo;
		song.addPattern((qb_uword)c.operands.size());
		song.setOrders({0});
		for (size_t r = 0; r < c.operands.size(); r++)
			song.effect(0, (qb_sint32)r, 0, 1, EffectSetTempo, c.operands[r]);
		EXPECT_EQ(tempoPerTick(song.module(), c.tempos.size()), c.tempos) << c.what;
	}
}

// The XM writer turns each sliding row into the tempo the row ends at; the
// tempo that each row ends at must be the same on both paths.
TEST(PlayerImpulseTracker, TempoSlidesAfterTheXMWriter)
{
	ITBuilder it = itSong({itEvent(0, 0, 60, 1, -1, COMMAND_T, 0x14), itEvent(1, 0, -1, -1, -1, COMMAND_T, 0x00),
							  itEvent(3, 0, -1, -1, -1, COMMAND_T, 0x03), itEvent(4, 0, -1, -1, -1, COMMAND_T, 0x01),
							  itEvent(5, 0, -1, -1, -1, COMMAND_T, 0x00)},
		6);
	it.tempo = 240;
	XModule direct;
	ASSERT_EQ(loadBytes(direct, it.build()), 0);
	const std::unique_ptr<XModule> xm = throughXM(direct);

	const size_t ticks = 6 * 4;
	const std::vector<qb_sint32> ours = tempoPerTick(direct, ticks);
	const std::vector<qb_sint32> written = tempoPerTick(*xm, ticks);
	ASSERT_EQ(ours.size(), ticks);
	ASSERT_EQ(written.size(), ticks);
	const qb_sint32 rowEnds[] = {252, 255, 255, 246, 243, 240};
	for (size_t row = 0; row < 6; row++)
	{
		EXPECT_EQ(ours[row * 4 + 3], rowEnds[row]) << "direct, row " << row;
		EXPECT_EQ(written[row * 4 + 3], rowEnds[row]) << "after the XM writer, row " << row;
	}
}

// C-5 plays a sample at its C-5 rate, as Impulse Tracker plays it, and at
// the same pitch after the XM writer (an octave high before the song's
// relative-note offset was applied to direct replay).
TEST(PlayerImpulseTracker, PitchDirectAndAfterTheXMWriter)
{
	struct Case
	{
		int note;
		uint32_t c5speed;
		double hertz;
	};
	const Case cases[] = {{60, 8363, 8363}, {48, 8363, 4181.5}, {72, 8363, 16726}, {60, 22050, 22050}, {55, 44100, 33038}};
	for (const Case& c : cases)
	{
		ITBuilder it = itSong({itEvent(0, 0, c.note, 1)}, 2);
		it.samples[0].c5speed = c.c5speed;
		XModule direct;
		ASSERT_EQ(loadBytes(direct, it.build()), 0);
		const std::unique_ptr<XModule> xm = throughXM(direct);
		qb_sint32 steps[2];
		XModule* songs[2] = {&direct, xm.get()};
		for (int path = 0; path < 2; path++)
		{
			PlayerHarness h;
			h.start(*songs[path]);
			h.ticksN(3);
			steps[path] = h.voice(0).records[0].step;
		}
		const double hertz = steps[0] * (double)PlayerHarness::RATE / 65536;
		EXPECT_NEAR(hertz / c.hertz, 1, 0.002) << "note " << c.note << " at " << c.c5speed << " Hz";
		// An XM file keeps a rate to 1/128 semitone (0.45 %).
		EXPECT_NEAR((double)steps[1] / steps[0], 1, 0.0023) << "note " << c.note << " at " << c.c5speed << " Hz";
	}
}
