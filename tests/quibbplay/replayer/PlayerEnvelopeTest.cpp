// Envelopes: sustain, loops, key-off, the last point and hostile point
// data; fade-out, auto-vibrato switching and envelopes with a clock of
// their own, through the voices of a playing song.
#include "support/audio/PlayerHarness.h"
#include "support/formats/SongBuilder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
	// The value before the first step, then after each step; the key is
	// released before step keyOffAt.
	std::vector<qb_sint32> run(const TEnvelope& envelope, size_t steps, size_t keyOffAt = 1000, qb_sint32 defaultValue = 256)
	{
		PlayerSTD::TPrEnv state;
		std::memset(&state, 0, sizeof(state));
		PlayerSTD::triggerEnvelope(state, &envelope, 125);
		std::vector<qb_sint32> values{PlayerSTD::getenvval(state, defaultValue)};
		for (size_t i = 0; i < steps; i++)
		{
			PlayerSTD::prenvelope(state, i + 1 < keyOffAt);
			values.push_back(PlayerSTD::getenvval(state, defaultValue));
		}
		return values;
	}

	const qb_ubyte ON = TEnvelope::TYPE_ON;
	const qb_ubyte SUSTAIN = TEnvelope::TYPE_SUSTAIN;
	const qb_ubyte LOOP = TEnvelope::TYPE_LOOP;
	const qb_ubyte HELD = TEnvelope::TYPE_LOOP_WHILE_HELD;
}

TEST(PlayerEnvelope, Shapes)
{
	struct Case
	{
		std::string what;
		TEnvelope envelope;
		size_t steps;
		size_t keyOffAt;
		std::vector<qb_sint32> values;
	};
	const std::vector<TEnvelopePoint> ramp{{0, 0}, {4, 64}, {8, 32}};
	const std::vector<TEnvelopePoint> tri{{0, 0}, {2, 64}, {4, 0}};
	const Case cases[] = {
		{"last point holds", SongBuilder::makeEnvelope(ramp, ON), 10, 1000, {0, 16, 32, 48, 64, 56, 48, 40, 32, 32, 32}},
		{"off reads the default", SongBuilder::makeEnvelope(ramp, 0), 3, 1000, {256, 256, 256, 256}},
		{"sustain while held", SongBuilder::makeEnvelope(ramp, ON | SUSTAIN, 1), 7, 1000, {0, 16, 32, 48, 64, 64, 64, 64}},
		{"sustain released", SongBuilder::makeEnvelope(ramp, ON | SUSTAIN, 1), 7, 6, {0, 16, 32, 48, 64, 64, 56, 48}},
		{"loop", SongBuilder::makeEnvelope(tri, ON | LOOP, 0, 0, 2), 9, 1000, {0, 32, 64, 32, 0, 32, 64, 32, 0, 32}},
		{"loop at the sustain point while held", SongBuilder::makeEnvelope(tri, ON | LOOP | SUSTAIN, 2, 0, 2), 6, 1000, {0, 32, 64, 32, 0, 32, 64}},
		{"loop at the sustain point released", SongBuilder::makeEnvelope(tri, ON | LOOP | SUSTAIN, 2, 0, 2), 6, 1, {0, 32, 64, 32, 0, 0, 0}},
		{"loop only while held, released", SongBuilder::makeEnvelope(tri, ON | LOOP | HELD, 0, 0, 2), 6, 3, {0, 32, 64, 32, 0, 0, 0}},
		{"single point", SongBuilder::makeEnvelope({{5, 77}}, ON), 3, 1000, {77, 77, 77, 77}},
		{"no points", SongBuilder::makeEnvelope({}, ON), 2, 1000, {256, 256, 256}},
	};
	for (const Case& c : cases)
		EXPECT_EQ(run(c.envelope, c.steps, c.keyOffAt), c.values) << c.what;
}

// Point data from files is not trusted. Values stay within 0 to
// 256 and nothing is read beyond the points.
TEST(PlayerEnvelope, HostilePoints)
{
	const TEnvelope hostile[] = {
		SongBuilder::makeEnvelope({{0, 1000}, {4, 65535}}, ON),
		SongBuilder::makeEnvelope({{0, 64}, {10, 64}, {5, 0}, {7, 200}}, ON),
		SongBuilder::makeEnvelope({{0, 64}, {0, 128}, {0, 0}}, ON | LOOP, 0, 0, 1),
		SongBuilder::makeEnvelope({{0, 64}, {3, 128}}, ON | LOOP | SUSTAIN, 200, 255, 1),
		SongBuilder::makeEnvelope({{0, 64}, {3, 128}}, ON | LOOP, 0, 200, 1),
	};
	for (const TEnvelope& e : hostile)
	{
		for (qb_sint32 v : run(e, 40, 20))
		{
			EXPECT_GE(v, 0);
			EXPECT_LE(v, 256);
		}
	}

	// An envelope put past its last point (as the envelope-position effect
	// does) holds that point's value.
	TEnvelope e = SongBuilder::makeEnvelope({{0, 10}, {4, 90}}, ON);
	PlayerSTD::TPrEnv state;
	std::memset(&state, 0, sizeof(state));
	PlayerSTD::triggerEnvelope(state, &e, 125);
	state.currentPoint = 1;
	state.nextPoint = 2;
	state.position = 4;
	EXPECT_EQ(PlayerSTD::getenvval(state, 256), 90);
	PlayerSTD::prenvelope(state, true);
	EXPECT_EQ(state.position, 4);
	// A position outside the two points clamps the weight.
	state.currentPoint = 0;
	state.nextPoint = 1;
	state.position = -50;
	EXPECT_EQ(PlayerSTD::getenvval(state, 256), 10);
	state.position = 50;
	EXPECT_EQ(PlayerSTD::getenvval(state, 256), 90);
}

namespace
{
	// One channel playing C-4 of a looped sample at full volume, speed 1.
	struct EnvelopeSong
	{
		SongBuilder song;
		qb_sint32 instrument;

		explicit EnvelopeSong(SongBuilder::SampleSpec sample) : song(1)
		{
			song.addPattern(64);
			song.setOrders({0});
			song.header().speed = 1;
			instrument = song.addInstrument(sample);
			song.note(0, 0, 0, 49, (qb_ubyte)instrument);
		}
	};

	qb_sint32 voiceVolume(qb_sint32 volume, qb_sint32 envelope, qb_sint32 fadeout = 65536)
	{
		return (255 * ((255 * ((fadeout * ((volume * envelope) >> 7)) >> 16)) >> 8)) >> 8;
	}
}

TEST(PlayerEnvelope, VolumeEnvelopeKeyOffAndFadeout)
{
	SongBuilder::SampleSpec sample = SongBuilder::loopedSquare();
	sample.fadeout = 8192;
	EnvelopeSong s(sample);
	const qb_uword envelope = s.song.addEnvelope(XModule::EnvelopeVolume, {{0, 256}, {2, 128}, {4, 64}}, ON | SUSTAIN, 1);
	s.song.module().samples[0].volumeEnvelope = envelope;
	s.song.note(0, 4, 0, XModule::NOTE_OFF);
	PlayerHarness h;
	h.start(s.song.module());
	std::vector<qb_sint32> volumes;
	for (int i = 0; i < 9; i++)
	{
		h.tick();
		volumes.push_back(h.voice(0).volume);
	}
	// Up to the sustain point, held, then on after key off with fade-out.
	EXPECT_EQ(volumes, (std::vector<qb_sint32>{voiceVolume(255, 256), voiceVolume(255, 192), voiceVolume(255, 128), voiceVolume(255, 128),
		voiceVolume(255, 128), voiceVolume(255, 96, 65536 - 8192), voiceVolume(255, 64, 65536 - 2 * 8192), voiceVolume(255, 64, 65536 - 3 * 8192),
		voiceVolume(255, 64, 65536 - 4 * 8192)}));

	// Where the envelope stands is recorded per packet until its end.
	const PlayerSTD::TEnvelopeRecord* record = h.player.getEnvelopeRecord(0, PlayerSTD::EnvelopeSlotVolume, 0);
	ASSERT_NE(record, nullptr);
	EXPECT_EQ(record->envelope, nullptr);

	// Without a volume envelope, key off silences at once.
	EnvelopeSong plain(SongBuilder::loopedSquare());
	plain.song.note(0, 2, 0, XModule::NOTE_OFF);
	PlayerHarness h2;
	h2.start(plain.song.module());
	h2.ticksN(3);
	EXPECT_EQ(h2.voice(0).volume, 0);
	EXPECT_TRUE(h2.voice(0).isPlaying());
}

TEST(PlayerEnvelope, AutoVibratoNeedsDepthAndRate)
{
	for (qb_ubyte depth : {0, 40})
	{
		SongBuilder::SampleSpec sample = SongBuilder::loopedSquare();
		sample.vibratoDepth = depth;
		sample.vibratoRate = 32;
		EnvelopeSong s(sample);
		PlayerHarness h;
		h.start(s.song.module());
		std::vector<qb_sint32> steps;
		for (int i = 0; i < 4; i++)
		{
			h.tick();
			steps.push_back(h.voice(0).step);
		}
		const bool constant = steps == std::vector<qb_sint32>(4, steps[0]);
		EXPECT_EQ(constant, depth == 0) << "depth " << (int)depth;
	}
}

// A new note does not restart the auto-vibrato's phase.
TEST(PlayerEnvelope, AutoVibratoRunsOnAcrossNotes)
{
	SongBuilder::SampleSpec sample = SongBuilder::loopedSquare();
	sample.vibratoDepth = 40;
	sample.vibratoRate = 64;
	EnvelopeSong s(sample);
	s.song.header().speed = 3;
	s.song.note(0, 1, 0, 49, (qb_ubyte)s.instrument);
	PlayerHarness h;
	h.start(s.song.module());
	std::vector<qb_sint32> steps;
	for (int i = 0; i < 6; i++)
	{
		h.tick();
		steps.push_back(h.voice(0).step);
	}
	// Four ticks to a cycle (centre, low, centre, high): the second note
	// comes in on the high quarter, not at the centre.
	EXPECT_LT(steps[1], steps[0]);
	EXPECT_EQ(steps[2], steps[0]);
	EXPECT_GT(steps[3], steps[0]);
}

// With song flag 0x100 an envelope with a speed of its own runs on its own
// clock: the same steps per packet at any tempo.
TEST(PlayerEnvelope, OwnClock)
{
	std::vector<qb_sint32> positions[2];
	const qb_uword tempos[] = {40, 250};
	for (int t = 0; t < 2; t++)
	{
		EnvelopeSong s(SongBuilder::loopedSquare());
		s.song.header().tempo = tempos[t];
		s.song.header().flags |= TModuleHeader::FLAG_ENVELOPES_OWN_CLOCK;
		s.song.module().samples[0].volumeEnvelope =
			s.song.addEnvelope(XModule::EnvelopeVolume, {{0, 256}, {100, 0}}, ON, 0, 0, 0, 125);
		PlayerHarness h;
		h.start(s.song.module());
		h.tick();
		for (int i = 0; i < 40; i++)
		{
			h.packet();
			positions[t].push_back(h.player.getEnvelopeRecord(0, PlayerSTD::EnvelopeSlotVolume, 0)->position);
		}
	}
	EXPECT_EQ(positions[0], positions[1]);
	EXPECT_GE(positions[0].back(), 7);
}
