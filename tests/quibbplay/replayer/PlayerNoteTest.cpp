// Note triggering per play mode: what a cell's note and instrument do to
// the channel and its voice, one table per play mode; note delay, sample
// offsets and live notes.
#include "support/audio/PlayerHarness.h"
#include "support/formats/SongBuilder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
	// Numbers follow the order in which NoteSong adds the instruments, starting at 1, so a cell's
	// instrument byte can name them directly.
	enum Instruments
	{
		InstrumentA = 1,
		InstrumentB,
		// No samples at all.
		InstrumentEmpty,
		// Its sample has no data.
		InstrumentNoData,
		// Relative note +20.
		InstrumentHigh,
		// Key 49 plays note 60; key 50 keeps its note.
		InstrumentMapped,
		// A volume envelope.
		InstrumentEnveloped
	};

	// Sample indices of the instruments above.
	enum Samples
	{
		// Indices follow the order in which samples are added. InstrumentEmpty adds none, so
		// InstrumentMapped's sample is 4 (used as a literal in the FastTracker 2 table) and
		// InstrumentEnveloped's is 5.
		SampleA = 0,
		SampleB = 1,
		SampleEnveloped = 5,
		NoSample = -1
	};

	// Ticks per row. check runs SPEED * (rows - 1) + 1 ticks to stop just after the first tick of
	// the last row. With 3 rows that is 3 * 2 + 1 = 7 ticks: ticks 0 to 5 cover rows 0 and 1, and
	// tick 6 is row 2's first.
	const qb_sint32 SPEED = 3;

	// One pattern cell on channel 0. A note or instrument of 0 leaves that field empty, as in {0,
	// InstrumentA}, "instrument alone".
	struct Cell
	{
		qb_ubyte note;
		qb_ubyte instrument;
		qb_ubyte effect = 0;
		qb_ubyte operand = 0;
	};

	// A key off without envelope brings the volume to 0, so that a reset
	// to the sample's volume shows.
	const Cell KEY_OFF = {XModule::NOTE_OFF, 0};

	// One table row: the cells played from row 0 on, and what the channel and its voice show at
	// the end.
	struct Expectation
	{
		std::string what;
		std::vector<Cell> rows;
		// The sample the voice plays after the last row's first tick, or
		// NoSample for a silent voice.
		qb_sint32 sample;
		// Whether that row started the voice anew.
		bool restarted;
		// The channel's volume as TPlayerChannelInfo reports it, not the voice's mixed volume.
		qb_sint32 volume;
		// The instrument the channel reports; 0 where the player dropped it.
		qb_sint32 instrument;
		// -1: not checked.
		qb_sint32 note = -1;
	};

	// Each instrument gets its own volume and panning, so the volume that check reads tells which
	// instrument's defaults the channel took. The 8000 is the same length the wrapped
	// sample-offset case divides by.
	SongBuilder::SampleSpec sampleSpec(qb_ubyte volume, qb_ubyte panning, qb_sint32 step)
	{
		SongBuilder::SampleSpec spec = SongBuilder::loopedSquare(8000, (qb_uint32)step);
		spec.volume = volume;
		spec.panning = panning;
		return spec;
	}

	// Two channels and one 16-row pattern played once. The rows go into channel 0, the notes into
	// the first column and the effects into the second.
	struct NoteSong
	{
		SongBuilder song;

		explicit NoteSong(const std::vector<Cell>& rows) : song(2)
		{
			song.header().speed = SPEED;
			song.addPattern(16);
			song.setOrders({0});
			song.addInstrument(sampleSpec(200, 40, 64));
			song.addInstrument(sampleSpec(100, 220, 32));
			// No sample specs, and a 120-entry sample map of -1, so no key reaches a sample.
			song.addInstrument(std::vector<SongBuilder::SampleSpec>{}, std::vector<qb_sint32>(120, -1));
			// A default spec gives the sample with no data that InstrumentNoData stands for.
			song.addInstrument(SongBuilder::SampleSpec());
			SongBuilder::SampleSpec high = sampleSpec(150, 128, 16);
			high.relativeNote = 20;
			song.addInstrument(high);
			const qb_sint32 mapped = song.addInstrument(sampleSpec(120, 128, 8));
			TModuleInstrument& instrument = song.module().instruments[mapped - 1];
			// With the note-map flag set, an entry of 255 keeps the played note. noteMap is
			// indexed and valued from 0: key 49 reads index 48 and gets 59, which plays as note
			// 60.
			instrument.flags |= TModuleInstrument::FLAG_NOTE_MAP;
			std::fill(instrument.noteMap, instrument.noteMap + 120, 255);
			instrument.noteMap[48] = 59;
			SongBuilder::SampleSpec enveloped = sampleSpec(180, 128, 128);
			// The envelope falls from 256 to 128 over 10 ticks and sustains on its second point.
			// That makes key off on this instrument a release rather than a silence.
			enveloped.volumeEnvelope = song.addEnvelope(XModule::EnvelopeVolume, {{0, 256}, {10, 128}}, TEnvelope::TYPE_ON | TEnvelope::TYPE_SUSTAIN, 1);
			song.addInstrument(enveloped);
			for (size_t r = 0; r < rows.size(); r++)
			{
				const Cell& c = rows[r];
				song.note(0, (qb_sint32)r, 0, c.note, c.instrument);
				// Column 1 is the last effect column. The fine-offset check below writes column 0
				// separately.
				song.effect(0, (qb_sint32)r, 0, 1, c.effect, c.operand);
			}
		}
	};

	void check(PlayModeSettings::PlayModes mode, const Expectation& e)
	{
		// Each call builds a fresh song and player, so no state carries over between table rows.
		NoteSong s(e.rows);
		PlayerHarness h;
		h.player.setPlayMode(mode);
		h.start(s.song.module());
		// The cast makes the count unsigned, so an empty rows vector would wrap around here. Every
		// table gives at least one row.
		h.ticksN(SPEED * ((qb_uint32)e.rows.size() - 1) + 1);
		const ChannelMixer::TMixerChannel& voice = h.voice(0);
		const TPlayerChannelInfo info = h.info(0);
		if (e.sample == NoSample)
		{
			EXPECT_FALSE(voice.isPlaying()) << e.what;
		}
		else
		{
			EXPECT_TRUE(voice.isPlaying()) << e.what;
			// The sample is identified by its data pointer, which works because each added sample
			// has distinct data.
			EXPECT_EQ((const void*)voice.sampleData, (const void*)s.song.module().samples[e.sample].data) << e.what;
			// A voice started on this tick has advanced fewer than 100 frames. A voice kept from
			// an earlier row has played through at least SPEED ticks, and the check relies on that
			// being further.
			EXPECT_EQ(voice.position < 100, e.restarted) << e.what << " (position " << voice.position << ")";
		}
		EXPECT_EQ(info.volume, e.volume) << e.what;
		EXPECT_EQ(info.instrument, e.instrument) << e.what;
		if (e.note >= 0)
		{
			EXPECT_EQ(info.note, e.note) << e.what;
		}
	}
}

TEST(PlayerNote, FastTracker2)
{
	// A row with no note is entered as {XModule::NOTE_OFF, 0} or KEY_OFF. An instrument of 99 lies
	// beyond the seven instruments the song has.
	const Expectation table[] = {
		{"note and instrument start the sample", {{49, InstrumentA}}, SampleA, true, 200, InstrumentA, 49},
		{"a new note restarts", {{49, InstrumentA}, {49, 0}}, SampleA, true, 200, InstrumentA},
		{"instrument alone resets the volume", {{49, InstrumentA}, KEY_OFF, {0, InstrumentA}}, SampleA, false, 200, InstrumentA},
		{"instrument without samples stops the voice", {{49, InstrumentA}, {49, InstrumentEmpty}}, NoSample, false, 200, 0},
		{"sample without data stops the voice", {{49, InstrumentA}, {49, InstrumentNoData}}, NoSample, false, 200, 0},
		{"tone portamento keeps the sample, resets its volume",
			{{49, InstrumentA}, KEY_OFF, {61, InstrumentB, EffectTonePortamento, 0x10}}, SampleA, false, 200, InstrumentA},
		{"tone portamento without an instrument resets nothing", {{49, InstrumentA}, KEY_OFF, {61, 0, EffectTonePortamento, 0x10}}, SampleA,
			false, 0, InstrumentA},
		{"relative note out of range plays nothing", {{49, InstrumentA}, KEY_OFF, {110, InstrumentHigh}}, SampleA, false, 200, InstrumentA, 0},
		{"key off without envelope silences", {{49, InstrumentA}, {XModule::NOTE_OFF, 0}}, SampleA, false, 0, InstrumentA, 0},
		{"key off with envelope keeps the volume", {{49, InstrumentEnveloped}, {XModule::NOTE_OFF, 0}}, SampleEnveloped, false, 180,
			InstrumentEnveloped, 0},
		{"key off effect", {{49, InstrumentA}, {0, 0, EffectKeyOff, 0}}, SampleA, false, 0, InstrumentA},
		{"note cut without envelope stops", {{49, InstrumentA}, {XModule::NOTE_CUT, 0}}, NoSample, false, 0, InstrumentA},
		{"note cut with envelope is ignored", {{49, InstrumentEnveloped}, {XModule::NOTE_CUT, 0}}, SampleEnveloped, false, 180,
			InstrumentEnveloped},
		{"note map translates", {{49, InstrumentMapped}}, 4, true, 120, InstrumentMapped, 60},
		{"note map entry 255 keeps the note", {{50, InstrumentMapped}}, 4, true, 120, InstrumentMapped, 50},
		{"instrument number beyond the song", {{49, InstrumentA}, {49, 99}}, NoSample, false, 200, 0},
	};
	for (const Expectation& e : table)
		check(PlayModeSettings::PlayModeFastTracker2, e);
}

TEST(PlayerNote, ProTracker2)
{
	// Unlike FastTracker 2, a missing sample leaves the old voice playing but zeroes the reported
	// instrument and volume.
	const Expectation table[] = {
		{"note and instrument start the sample", {{49, InstrumentA}}, SampleA, true, 200, InstrumentA},
		{"missing sample zeroes instrument and volume", {{49, InstrumentA}, {49, InstrumentEmpty}}, SampleA, false, 0, 0},
		{"instrument alone swaps the sample in place", {{49, InstrumentA}, {0, InstrumentB}}, SampleB, false, 100, InstrumentB},
		{"instrument alone without samples zeroes", {{49, InstrumentA}, {0, InstrumentEmpty}}, SampleA, false, 0, 0},
		{"tone portamento swaps the sample in place", {{49, InstrumentA}, {61, InstrumentB, EffectTonePortamento, 0x10}}, SampleB, false,
			100, InstrumentB},
		{"key off", {{49, InstrumentA}, {XModule::NOTE_OFF, 0}}, SampleA, false, 0, InstrumentA},
	};
	for (const Expectation& e : table)
		check(PlayModeSettings::PlayModeProTracker2, e);

	// ProTracker 3 resets and starts like ProTracker 2 but never swaps.
	check(PlayModeSettings::PlayModeProTracker3,
		{"no swap in ProTracker 3", {{49, InstrumentA}, {0, InstrumentB}}, SampleA, false, 100, InstrumentB});
}

TEST(PlayerNote, ScreamTracker3)
{
	// KEY_OFF first brings the volume to 0, so a volume of 200 afterwards shows that the
	// instrument reset it.
	const Expectation table[] = {
		{"note and instrument start the sample", {{49, InstrumentA}}, SampleA, true, 200, InstrumentA},
		{"missing instrument is dropped for the row", {{49, InstrumentA}, KEY_OFF, {0, InstrumentEmpty}}, SampleA, false, 0, InstrumentA},
		{"instrument alone resets the volume", {{49, InstrumentA}, KEY_OFF, {0, InstrumentA}}, SampleA, false, 200, InstrumentA},
		{"a note with a missing sample plays the old instrument", {{49, InstrumentA}, {61, InstrumentEmpty}}, SampleA, true, 200,
			InstrumentA},
	};
	for (const Expectation& e : table)
		check(PlayModeSettings::PlayModeScreamTracker3, e);
}

// A note delay reads the cell on its tick; a delay not below the speed
// never reads it.
TEST(PlayerNote, NoteDelay)
{
	// At speed 3 the row's ticks are 0, 1 and 2. Delay 2 triggers on the last tick; delay 3 equals
	// SPEED, so the cell is never read.
	for (qb_ubyte delay : {2, 3})
	{
		NoteSong s({{49, InstrumentA, EffectNoteDelay, delay}});
		PlayerHarness h;
		h.start(s.song.module());
		std::vector<bool> playing;
		for (int i = 0; i < SPEED; i++)
		{
			h.tick();
			playing.push_back(h.voice(0).isPlaying());
		}
		EXPECT_EQ(playing, (std::vector<bool>{false, false, delay < SPEED})) << "delay " << (int)delay;
	}
}

TEST(PlayerNote, SampleOffsets)
{
	struct Case
	{
		std::string what;
		std::vector<Cell> rows;
		PlayModeSettings::PlayModes mode;
		bool playing;
		qb_sint32 from;
	};
	// from is where the voice should have started. The check allows 100 frames of play beyond it.
	const Case cases[] = {
		{"9xx", {{49, InstrumentA, EffectSampleOffset, 0x10}}, PlayModeSettings::PlayModeFastTracker2, true, 0x1000},
		{"9xx memory", {{49, InstrumentA, EffectSampleOffset, 0x10}, {49, 0, EffectSampleOffset, 0}}, PlayModeSettings::PlayModeFastTracker2, true,
			0x1000},
		{"x1024", {{49, InstrumentA, EffectSampleOffset1024, 5}}, PlayModeSettings::PlayModeFastTracker2, true, 5 * 1024},
		// Past the end of a looped sample: strict offsets stop the voice,
		// the others wrap into the loop.
		{"past the end, strict", {{49, InstrumentA, EffectSampleOffset, 0x40}}, PlayModeSettings::PlayModeFastTracker2, false, 0},
		{"past the end, wrapped", {{49, InstrumentA, EffectSampleOffset, 0x40}}, PlayModeSettings::PlayModeProTracker2, true, 0x4000 % 8000},
	};
	for (const Case& c : cases)
	{
		NoteSong s(c.rows);
		PlayerHarness h;
		h.player.setPlayMode(c.mode);
		h.start(s.song.module());
		h.ticksN(SPEED * ((qb_uint32)c.rows.size() - 1) + 1);
		EXPECT_EQ(h.voice(0).isPlaying(), c.playing) << c.what;
		if (c.playing)
		{
			EXPECT_GE(h.voice(0).position, c.from) << c.what;
			EXPECT_LT(h.voice(0).position, c.from + 100) << c.what;
		}
	}

	// The fine offset in the last column takes the first column's operand.
	NoteSong s({{49, InstrumentA, EffectFineSampleOffset, 1}});
	// Column 0 carries only the operand 0x10 under EffectNone. The expected start is (1 * 256 +
	// 0x10) * 4 = 1088, with the fine offset's operand 1 as the high byte.
	s.song.effect(0, 0, 0, 0, EffectNone, 0x10);
	PlayerHarness h;
	h.start(s.song.module());
	h.tick();
	EXPECT_GE(h.voice(0).position, (256 + 0x10) * 4);
	EXPECT_LT(h.voice(0).position, (256 + 0x10) * 4 + 100);
}

TEST(PlayerNote, LiveNotes)
{
	NoteSong s({});
	// With one song channel, live channel 1 lies outside the song, which is what the
	// centred-panning check needs.
	s.song.header().channelCount = 1;
	PlayerHarness h;
	h.player.startPlaying(&s.song.module(), false, 0, 0, 2);
	h.onTick = [&](size_t tick) {
		if (tick == 0)
		{
			// The fourth argument sets the note's volume, which the channel then reports as 60.
			h.player.playNote(1, 49, InstrumentB, 60);
			// Nothing for an instrument without samples.
			h.player.playNote(0, 49, InstrumentEmpty);
		}
		if (tick == 2)
			h.player.playNote(1, XModule::NOTE_OFF, InstrumentB);
	};
	h.tick();
	EXPECT_TRUE(h.voice(1).isPlaying());
	EXPECT_FALSE(h.voice(0).isPlaying());
	EXPECT_EQ(h.info(1).volume, 60);
	// A channel beyond the song's channels plays centred.
	EXPECT_EQ(h.info(1).panning, 128);
	h.ticksN(2);
	EXPECT_EQ(h.info(1).volume, 0);

	// Live notes look at the first 96 notes of an instrument only.
	TModuleInstrument& high = s.song.module().instruments[InstrumentB - 1];
	// Only entries 0 to 95 are cleared, so note 100 (index 99) still maps to a sample. The silence
	// that follows shows that the note is refused by range, not by a failed lookup.
	std::fill(high.sampleMap, high.sampleMap + 96, -1);
	// This replaces the earlier callback, so the notes from ticks 0 and 2 are not sent again.
	h.onTick = [&](size_t) { h.player.playNote(0, 100, InstrumentB); };
	h.tick();
	EXPECT_FALSE(h.voice(0).isPlaying());
}

// A sample's type bits become the voice's: loop kind, 16 bits, play once
// then loop, backwards.
TEST(PlayerNote, VoiceFlagsFromTheSample)
{
	typedef ChannelMixer::TMixerChannel Voice;
	struct Case
	{
		qb_ubyte type;
		bool sixteenBit;
		qb_uint32 flags;
	};
	const Case cases[] = {
		{1, false, Voice::FLAG_LOOP_FORWARD},
		{2, true, Voice::FLAG_LOOP_PINGPONG | Voice::FLAG_16BIT},
		{1 | TXMSample::TYPE_ONCE_THEN_LOOP, false, Voice::FLAG_ONCE_THEN_LOOP},
		{1 | TXMSample::TYPE_BACKWARD, false, Voice::FLAG_LOOP_FORWARD | Voice::FLAG_BACKWARD},
	};
	// The comparison is limited to the voice flags that come from the sample's type byte.
	const qb_uint32 mask = Voice::FLAG_LOOP_MASK | Voice::FLAG_16BIT | Voice::FLAG_ONCE_THEN_LOOP | Voice::FLAG_BACKWARD;
	for (const Case& c : cases)
	{
		SongBuilder song(1);
		song.addPattern(4);
		song.setOrders({0});
		// Length 4000 with a loop from 1000 over 2000 frames, so the loop lies wholly inside the
		// data for every loop kind.
		SongBuilder::SampleSpec sample = SongBuilder::loopedSquare(4000);
		sample.sixteenBit = c.sixteenBit;
		sample.loopStart = 1000;
		sample.loopLength = 2000;
		const qb_sint32 instrument = song.addInstrument(sample);
		// This adds the case's once-then-loop, backward and loop-kind bits to what loopedSquare
		// set.
		song.module().samples[0].type |= c.type & (TXMSample::TYPE_ONCE_THEN_LOOP | TXMSample::TYPE_BACKWARD | TXMSample::TYPE_LOOP_MASK);
		// This then clears any loop-kind bit that the case lacks, so the loop kind equals exactly
		// the one in c.type.
		song.module().samples[0].type &= (qb_ubyte)~(TXMSample::TYPE_LOOP_MASK & ~c.type);
		song.note(0, 0, 0, 49, (qb_ubyte)instrument);
		PlayerHarness h;
		h.start(song.module());
		h.tick();
		EXPECT_EQ(h.voice(0).loadFlags() & mask, c.flags) << "type " << (int)c.type;
	}
}
