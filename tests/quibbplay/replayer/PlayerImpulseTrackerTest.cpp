// Impulse Tracker songs as the replayer plays them, directly and after the
// XM writer (the path every imported song takes into the editor): both
// must sound the same, in tempo, pitch and volume shape.
#include "support/formats/ITFixtures.h"
#include "support/audio/PlayerHarness.h"
#include "support/formats/ReaderTestSupport.h"
#include "support/formats/SongBuilder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
	const int COMMAND_T = ITFixtures::COMMAND_T;

	// The song saved by the XM writer and read back.
	std::unique_ptr<XModule> throughXM(XModule& song)
	{
		std::unique_ptr<XModule> out(new XModule());
		EXPECT_EQ(loadBytes(*out, ITFixtures::savedAsXM(song)), 0);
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
		for (size_t t = 0; t <= ticks && out.size() < ticks; t++)
			h.tick();
		return out;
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
	ITBuilder it = ITFixtures::song({itEvent(0, 0, 60, 1, -1, COMMAND_T, 0x14), itEvent(1, 0, -1, -1, -1, COMMAND_T, 0x00),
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
		ITBuilder it = ITFixtures::song({itEvent(0, 0, c.note, 1)}, 2);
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

// An instrument's volume envelope and fade-out reach its samples: the note
// rises, holds on the sustain point, and falls after the note off, the same
// way on both paths.
TEST(PlayerImpulseTracker, InstrumentEnvelopeDirectAndAfterTheXMWriter)
{
	ITBuilder it = ITFixtures::sustainedEnvelope();
	XModule direct;
	ASSERT_EQ(loadBytes(direct, it.build()), 0);
	const std::unique_ptr<XModule> xm = throughXM(direct);

	const size_t ticks = 14 * 4;
	std::vector<qb_sint32> volumes[2];
	XModule* songs[2] = {&direct, xm.get()};
	for (int path = 0; path < 2; path++)
	{
		PlayerHarness h;
		h.start(*songs[path]);
		for (size_t t = 0; t < ticks; t++)
		{
			h.tick();
			volumes[path].push_back((qb_sint32)(h.voice(0).records[0].volPan & 0xFFFF));
		}
	}
	const std::vector<qb_sint32>& v = volumes[0];
	for (size_t t = 2; t < 8; t++)
		EXPECT_LT(v[t], v[t + 1]) << "attack, tick " << t;
	for (size_t t = 19; t < 32; t++)
		EXPECT_EQ(v[t], v[18]) << "held, tick " << t;
	EXPECT_GT(v[18], 0);
	for (size_t t = 34; t < 46; t++)
		EXPECT_GT(v[t], v[t + 1]) << "release, tick " << t;
	EXPECT_EQ(v[ticks - 1], 0);
	EXPECT_EQ(volumes[1], volumes[0]) << "after the XM writer";
}
