// Effects as the mixer sees them: each case plays a few rows of one channel
// and compares, tick by tick, the voice record the mixer took at the start
// of the packet with the channel volume, panning or period the effect must
// give (converted by the replayer's documented voice formulas). One table
// per family.
#include "support/audio/PlayerHarness.h"
#include "support/formats/SongBuilder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
	typedef ChannelMixer::TMixerChannel Voice;
	typedef PlayModeSettings::PlayModes Mode;

	const Mode FT2 = PlayModeSettings::PlayModeFastTracker2;
	const Mode PT2 = PlayModeSettings::PlayModeProTracker2;
	const Mode PT3 = PlayModeSettings::PlayModeProTracker3;
	const Mode ST3 = PlayModeSettings::PlayModeScreamTracker3;
	const Mode AUTO = PlayModeSettings::PlayModeAuto;

	typedef TModuleHeader H;
	// The song flags most cases run with: FastTracker 2 rules, arpeggio held to 96.
	const qb_uint32 FT2_FLAGS = H::FLAG_FASTTRACKER2_RULES | H::FLAG_ARPEGGIO_NOTE_CAP;

	// Every tick of the song checked; -1 skips a tick.
	typedef std::vector<qb_sint32> Ticks;

	const qb_sint32 SKIP = -1;
	// The sample's volume, and the period of note 49 with linear periods.
	const qb_sint32 VOLUME = 128;
	const qb_sint32 C4 = 4608;
	const qb_sint32 SEMITONE = 64;

	// A cell of the one channel: note, instrument, the effect column (1)
	// and the volume column (0), which plays any effect code.
	struct Cell
	{
		qb_ubyte note = 0;
		qb_ubyte instrument = 0;
		qb_ubyte effect = 0;
		qb_ubyte operand = 0;
		qb_ubyte volumeEffect = 0;
		qb_ubyte volumeOperand = 0;
	};

	Cell fx(qb_ubyte effect, qb_ubyte operand)
	{
		Cell c;
		c.effect = effect;
		c.operand = operand;
		return c;
	}

	// Column 0's effect.
	Cell vfx(qb_ubyte effect, qb_ubyte operand, Cell c = Cell())
	{
		c.volumeEffect = effect;
		c.volumeOperand = operand;
		return c;
	}

	Cell play(qb_ubyte note, qb_ubyte effect = 0, qb_ubyte operand = 0)
	{
		Cell c = fx(effect, operand);
		c.note = note;
		c.instrument = 1;
		return c;
	}

	struct Conditions
	{
		Mode mode = FT2;
		qb_uint32 flags = FT2_FLAGS;
		qb_uword speed = 4;
		bool ptLimit = true;
		bool panning8xx = true;
		bool panningE8x = false;
		// A volume envelope on the sample.
		std::vector<TEnvelopePoint> envelope;
		qb_ubyte envelopeType = TEnvelope::TYPE_ON;
		qb_ubyte envelopeLoopEnd = 0;
		// The sample loops from here to its end (8000).
		qb_uint32 loopStart = 0;
	};

	struct Record
	{
		qb_sint32 volume;
		qb_sint32 panning;
		qb_sint32 step;
		qb_uint32 flags;
		qb_sint32 position;
		qb_sint32 loopEnd;
		qb_sint32 sampleLength;
	};

	struct Played
	{
		std::vector<Record> ticks;
		std::vector<qb_uint32> packetAtTick;
	};

	Played run(const std::vector<Cell>& rows, const Conditions& setup, size_t ticks)
	{
		SongBuilder song(1);
		song.header().speed = setup.speed;
		song.header().flags = setup.flags;
		song.addPattern((qb_uword)(rows.size() + 1));
		song.setOrders({0});
		SongBuilder::SampleSpec sample = SongBuilder::loopedSquare(8000, 64);
		sample.volume = VOLUME;
		sample.loopStart = setup.loopStart;
		sample.loopLength = 8000 - setup.loopStart;
		if (!setup.envelope.empty())
			sample.volumeEnvelope = song.addEnvelope(XModule::EnvelopeVolume, setup.envelope, setup.envelopeType, 0, 0, setup.envelopeLoopEnd);
		song.addInstrument(sample);
		for (size_t r = 0; r < rows.size(); r++)
		{
			const Cell& c = rows[r];
			song.note(0, (qb_sint32)r, 0, c.note, c.instrument);
			song.effect(0, (qb_sint32)r, 0, 0, c.volumeEffect, c.volumeOperand);
			song.effect(0, (qb_sint32)r, 0, 1, c.effect, c.operand);
		}
		PlayerHarness h;
		h.player.setPlayMode(setup.mode);
		h.player.enable(PlayModeSettings::PlayModeOptionForcePTPitchLimit, setup.ptLimit);
		h.player.enable(PlayModeSettings::PlayModeOptionPanning8xx, setup.panning8xx);
		h.player.enable(PlayModeSettings::PlayModeOptionPanningE8x, setup.panningE8x);
		h.start(song.module(), true);
		Played out;
		for (size_t t = 0; t < ticks; t++)
		{
			h.tick();
			const ChannelMixer::TMixerChannelRecord& r = h.voice(0).records[0];
			out.ticks.push_back({r.volPan & 0xFFFF, r.volPan >> 16, r.step, r.flags, r.position, r.loopEnd, r.sampleLength});
			out.packetAtTick.push_back(h.packets);
		}
		return out;
	}

	// The voice volume of a channel volume (no fade-out, full instrument
	// volume): main x ((255 x ((v x envelope) >> 7)) >> 8) >> 8.
	qb_sint32 voiceVolume(qb_sint32 volume, qb_sint32 mainVolume = 255, qb_sint32 envelope = 256, qb_sint32 instrumentVolume = 255)
	{
		return (mainVolume * ((instrumentVolume * ((volume * envelope) >> 7)) >> 8)) >> 8;
	}

	// The voice step of a linear period at 48 kHz.
	qb_sint32 stepOf(qb_sint32 period)
	{
		const qb_sint64 step = ((qb_sint64)PlayerSTD::getlinfreq(period * 256) * (0x7FFFFFFF / 48000)) >> 15;
		return (qb_sint32)std::min<qb_sint64>(step, ChannelMixer::MAX_STEP);
	}

	struct Case
	{
		std::string what;
		std::vector<Cell> rows;
		Ticks volumes = {};
		Ticks periods = {};
		Ticks pannings = {};
		Conditions setup = {};
	};

	void check(const Case& c)
	{
		const size_t ticks = std::max({c.volumes.size(), c.periods.size(), c.pannings.size()});
		const Played r = run(c.rows, c.setup, ticks);
		for (size_t t = 0; t < ticks; t++)
		{
			if (t < c.volumes.size() && c.volumes[t] != SKIP)
			{
				EXPECT_EQ(r.ticks[t].volume, voiceVolume(c.volumes[t])) << c.what << ", tick " << t << ": volume " << c.volumes[t];
			}
			if (t < c.periods.size() && c.periods[t] != SKIP)
			{
				EXPECT_EQ(r.ticks[t].step, stepOf(c.periods[t])) << c.what << ", tick " << t << ": period " << c.periods[t];
			}
			if (t < c.pannings.size() && c.pannings[t] != SKIP)
			{
				EXPECT_EQ(r.ticks[t].panning, c.pannings[t]) << c.what << ", tick " << t;
			}
		}
	}

	Conditions withFlags(qb_uint32 flags, Conditions s = Conditions())
	{
		s.flags = flags;
		return s;
	}

	Conditions withMode(Mode mode, Conditions s = Conditions())
	{
		s.mode = mode;
		return s;
	}

	Conditions withSpeed(qb_uword speed, Conditions s = Conditions())
	{
		s.speed = speed;
		return s;
	}

	// Semitone offsets from note 49 as periods.
	Ticks semitones(const Ticks& offsets)
	{
		Ticks out;
		for (qb_sint32 o : offsets)
			out.push_back(C4 - SEMITONE * o);
		return out;
	}

	// The ticks at which the voice started its sample: a start on a silent
	// voice fades in, a restart of a playing one is queued.
	std::vector<size_t> starts(const Played& r)
	{
		std::vector<size_t> out;
		bool wasPlaying = false;
		for (size_t t = 0; t < r.ticks.size(); t++)
		{
			const qb_uint32 flags = r.ticks[t].flags;
			if ((flags & Voice::FLAG_QUEUED) || ((flags & Voice::FLAG_FADE_IN) && !wasPlaying))
				out.push_back(t);
			wasPlaying = (flags & Voice::FLAG_PLAYING) != 0;
		}
		return out;
	}
}

// Volume slides: two nibbles (only the rise when both are set), operand 0
// takes the memory, which 0x05, 0x06, 0x0A, 0x45, 0x46 and 0x49 share per
// column; fine slides share theirs; header flag 0x01 slides on tick 0 too.
TEST(PlayerEffect, VolumeSlidesAndMemories)
{
	const Case cases[] = {
		{"A0x falls, A00 remembers, Ax0 rises, Axy rises only",
			{play(49, 0x0A, 0x04), fx(0x0A, 0), fx(0x0A, 0x20), fx(0x0A, 0x24)},
			{128, 112, 96, 80, 80, 64, 48, 32, 32, 40, 48, 56, 56, 64, 72, 80}},
		{"held to 0 and 255", {play(49, 0x0A, 0x0F), play(49, 0x0A, 0xF0)}, {128, 68, 8, 0, 128, 188, 248, 255}},
		{"header flag 0x01 slides on the first tick", {play(49, 0x0A, 0x04)}, {112, 96, 80, 64}, {}, {}, withFlags(FT2_FLAGS | H::FLAG_SLIDES_ON_FIRST_TICK)},
		{"0x05 and 0x06 take the volume slide memory", {play(49, 0x0A, 0x02), fx(0x05, 0), fx(0x06, 0)},
			{128, 120, 112, 104, 104, 96, 88, 80, 80, 72, 64, 56}},
		{"each column remembers its own", {vfx(0x0A, 0x02, play(49)), fx(0x0A, 0)}, {128, 120, 112, 104, 104, 104, 104, 104}},
		{"fine slides share one memory, 0x4B/0x4C unscaled",
			{play(49, 0x3A, 2), fx(0x3B, 0), fx(0x3B, 3), fx(0x4B, 5), fx(0x4C, 0)},
			{136, 136, 136, 136, 128, 128, 128, 128, 116, 116, 116, 116, 121, 121, 121, 121, 116}},
		{"0x45/0x46 fine forms on the row, plain forms on later ticks",
			{play(49, 0x45, 0xE3), fx(0x45, 0xF2), fx(0x46, 0x05), fx(0x46, 0), fx(0x0A, 0)},
			{131, 131, 131, 131, 139, 139, 139, 139, 139, 134, 129, 124, 124, 119, 114, 109, 109, 89, 69, 49}},
		{"0x49: xF and Fy fine, 0x0F and 0xF0 plain",
			{play(49, 0x49, 0x02), fx(0x49, 0x3F), fx(0x49, 0xF2), fx(0x49, 0), fx(0x49, 0xF0), fx(0x49, 0x0F)},
			{128, 120, 112, 104, 116, 116, 116, 116, 108, 108, 108, 108, 100, 100, 100, 100, 100, 160, 220, 255, 255, 195, 135, 75}},
		{"0x0C sets the volume", {play(49, 0x0C, 40)}, {40, 40}},
	};
	for (const Case& c : cases)
		check(c);
}

// Portamentos: 4 units a step, extra fine and no-scaling forms 1, the
// ScreamTracker forms; 0x01's memory is shared with 0x43, 0x44, 0x47,
// 0x48, 0x4D and 0x4E, the fine and extra fine slides keep their own.
TEST(PlayerEffect, PortamentosAndMemories)
{
	const Case cases[] = {
		{"1xx, 100, 2xx, 200", {play(49, 0x01, 8), fx(0x01, 0), fx(0x02, 4), fx(0x02, 0)}, {},
			{4608, 4576, 4544, 4512, 4512, 4480, 4448, 4416, 4416, 4432, 4448, 4464, 4464, 4480, 4496, 4512}},
		{"one memory for 0x01 and the ScreamTracker and unscaled forms",
			{play(49, 0x01, 8), fx(0x4D, 0), fx(0x4E, 0), fx(0x43, 0xE4), fx(0x44, 0xF1), fx(0x47, 0xE3), fx(0x48, 0xF2), fx(0x43, 0x02)}, {},
			{4608, 4576, 4544, 4512, 4512, 4504, 4496, 4488, 4488, 4496, 4504, 4512, 4510, 4510, 4510, 4510, 4514, 4514, 4514, 4514, 4511,
				4511, 4511, 4511, 4519, 4519, 4519, 4519, 4519, 4511, 4503, 4495}},
		{"fine and extra fine slides keep separate memories",
			{play(49, 0x31, 2), fx(0x31, 0), fx(0x32, 3), fx(0x41, 5), fx(0x42, 0)}, {},
			{4600, SKIP, SKIP, SKIP, 4592, SKIP, SKIP, SKIP, 4604, SKIP, SKIP, SKIP, 4599, SKIP, SKIP, SKIP, 4599}},
	};
	for (const Case& c : cases)
		check(c);

	// The target: a note under tone portamento.
	Cell towards61 = fx(0x03, 0x10);
	towards61.note = 61;
	check({"tone portamento and its memory", {play(49), towards61, fx(0x03, 0), fx(0x03, 0xFF)}, {},
		{SKIP, SKIP, SKIP, SKIP, 4608, 4544, 4480, 4416, 4416, 4352, 4288, 4224, 4224, 3840, 3840, 3840}});

	// With header flag 0x80 the volume column's tone portamento keeps its
	// speed in column 1's memory, where the effect column finds it.
	Cell volumeColumn = vfx(0x03, 0x20);
	volumeColumn.note = 61;
	check({"shared with column 1", {play(49), volumeColumn, fx(0x03, 0)}, {}, {SKIP, SKIP, SKIP, SKIP, 4608, 4480, 4352, 4224, 4224, 4096, 3968, 3840},
		{}, withFlags(FT2_FLAGS | H::FLAG_SHARE_COLUMN_1)});
	check({"separate without 0x80", {play(49), volumeColumn, fx(0x03, 0)}, {}, {SKIP, SKIP, SKIP, SKIP, 4608, 4480, 4352, 4224, 4224, 4224, 4224, 4224}});
	// 0x05 takes column 1's portamento memory from any column with 0x80.
	check({"0x05 in column 0", {play(49), towards61, vfx(0x05, 0x01)}, {SKIP, SKIP, SKIP, SKIP, SKIP, SKIP, SKIP, SKIP, 128, 124, 120, 116},
		{SKIP, SKIP, SKIP, SKIP, SKIP, SKIP, SKIP, SKIP, 4416, 4352, 4288, 4224}, {}, withFlags(FT2_FLAGS | H::FLAG_SHARE_COLUMN_1)});

	// 0x47 below period 1 stops the voice.
	// -892 a tick: 4608, 3716, 2824, 1932; 1932, 1040, 148, stop.
	const Played r = run({play(49, 0x47, 0xDF), fx(0x47, 0)}, Conditions(), 8);
	std::vector<bool> playing;
	for (const Record& t : r.ticks)
		playing.push_back((t.flags & Voice::FLAG_PLAYING) && !(t.flags & Voice::FLAG_STOP));
	EXPECT_EQ(playing, (std::vector<bool>{true, true, true, true, true, true, true, false}));
}

// The ProTracker range 452..3424 binds in the ProTracker modes (and in
// automatic mode with header flag 0x200) while the option is on; otherwise
// upward slides stop at 50 and downward slides go on.
TEST(PlayerEffect, ProTrackerPitchLimits)
{
	struct Limits
	{
		Mode mode;
		qb_uint32 flags;
		bool option;
		qb_sint32 highest;
		qb_sint32 lowest;
	};
	const Limits limits[] = {
		{PT2, FT2_FLAGS, true, 452, 3424},
		{PT3, FT2_FLAGS, true, 452, 3424},
		{AUTO, H::FLAG_PROTRACKER_RULES, true, 452, 3424},
		{PT2, FT2_FLAGS, false, 50, 4608 + 6 * 1020},
		{FT2, FT2_FLAGS, true, 50, 4608 + 6 * 1020},
		{ST3, FT2_FLAGS, true, 50, 4608 + 6 * 1020},
		{AUTO, FT2_FLAGS, true, 50, 4608 + 6 * 1020},
	};
	for (const Limits& l : limits)
	{
		Conditions s = withMode(l.mode, withFlags(l.flags));
		s.ptLimit = l.option;
		const std::string what = "mode " + std::to_string(l.mode) + (l.option ? " limited" : " free");
		check({what + ", up", {play(49, 0x01, 0xFF), fx(0x01, 0)}, {}, {SKIP, SKIP, SKIP, SKIP, SKIP, SKIP, SKIP, l.highest}, {}, s});
		check({what + ", down", {play(49, 0x02, 0xFF), fx(0x02, 0)}, {}, {SKIP, SKIP, SKIP, SKIP, SKIP, SKIP, SKIP, l.lowest}, {}, s});
	}
}

// Multi retrigger: each action applied twice to volume 128, held to
// 0..255; and when the retriggers come: a note in the cell counts one, and
// in FastTracker 2 mode a volume set in the row puts the first a tick later.
TEST(PlayerEffect, MultiRetrigger)
{
	const qb_sint32 once[16] = {128, 124, 120, 112, 96, 64, 85, 64, 128, 132, 136, 144, 160, 192, 192, 255};
	const qb_sint32 twice[16] = {128, 120, 112, 96, 64, 0, 56, 32, 128, 136, 144, 160, 192, 255, 255, 255};
	for (qb_ubyte action = 0; action < 16; action++)
	{
		const qb_sint32 a = once[action];
		check({"action " + std::to_string(action), {play(49, 0x1B, (qb_ubyte)(action << 4 | 3))}, {128, 128, a, a, a, twice[action]}, {}, {},
			withSpeed(6)});
	}

	struct Timing
	{
		std::string what;
		std::vector<Cell> rows;
		Mode mode;
		std::vector<size_t> starts;
	};
	Cell setVolume = vfx(0x0C, 128, play(49, 0x1B, 0x83));
	const Timing timings[] = {
		{"with a note", {play(49, 0x1B, 0x83)}, FT2, {0, 2, 5}},
		{"a volume set delays it", {setVolume}, FT2, {0, 3}},
		{"only in FastTracker 2 mode", {setVolume}, PT2, {0, 2, 5}},
		{"the count runs on into the next row", {play(49, 0x1B, 0x83), fx(0x1B, 0)}, FT2, {0, 2, 5, 8, 11}},
		{"without a note", {play(49), fx(0x1B, 0x83)}, FT2, {0, 9}},
	};
	for (const Timing& t : timings)
	{
		EXPECT_EQ(starts(run(t.rows, withMode(t.mode, withSpeed(6)), 6 * t.rows.size())), t.starts) << t.what;
	}
}

// Tremor: on for high nibble + 1 ticks, off for low nibble + 1, counting
// on from row to row; the last tick's volume stays.
TEST(PlayerEffect, Tremor)
{
	check({"T21", {play(49, 0x1D, 0x21), fx(0x1D, 0), Cell()}, {128, 128, 128, 128, 0, 0, 0, 128, 128, 128, 0, 0, 0, 0, 0}, {}, {},
		withSpeed(6)});
	check({"ends on", {play(49, 0x1D, 0x10), Cell()}, {128, 128, 128, 0, 128, 128, 128, 128}, {}, {}, withSpeed(5)});
}

// Tremolo around the volume it started from (vibtab x depth / 16), the
// last tick's volume kept until the volume is set; vibrato on the period
// (vibtab x depth / 32, a quarter of that for fine vibrato).
TEST(PlayerEffect, TremoloAndVibrato)
{
	check({"tremolo", {play(49, 0x07, 0x48), fx(0x07, 0), Cell(), vfx(0x0C, 64)},
		{128, 128, 176, 218, 218, 245, 255, 245, 245, 245, 245, 245, 64}});
	check({"tremolo's negative half", {play(49, 0x07, 0xF4), fx(0x07, 0)}, {128, 128, 191, 140, 140, 67, 104, 184}});

	const Ticks vibrato = {4608, 4608, 4632, 4653, 4666, 4666, 4671, 4666, 4608};
	check({"vibrato", {play(49, 0x04, 0x48), fx(0x04, 0), Cell()}, {}, vibrato});
	check({"fine vibrato", {play(49, 0x4A, 0x48)}, {}, {4608, 4608, 4614, 4619}});
	check({"vibrato and volume slide", {play(49, 0x04, 0x48), fx(0x06, 0x01)}, {128, 128, 128, 128, 128, 124, 120, 116}, vibrato});

	// Header flag 0x20: the volume column's vibrato leaves its offset in the
	// period; the effect column's does not.
	check({"0x20, column 0", {vfx(0x04, 0x48, play(49)), Cell()}, {}, {4608, 4608, 4632, 4653, 4653, 4653}, {}, withFlags(FT2_FLAGS | H::FLAG_VIBRATO_KEEPS_OFFSET)});
	check({"0x20, column 1", {play(49, 0x04, 0x48), Cell()}, {}, {4608, 4608, 4632, 4653, 4608, 4608}, {}, withFlags(FT2_FLAGS | H::FLAG_VIBRATO_KEEPS_OFFSET)});
	// Header flag 0x80: one vibrato state for both columns.
	check({"0x80 shares the state", {play(49, 0x04, 0x48), vfx(0x04, 0)}, {}, vibrato, {}, withFlags(FT2_FLAGS | H::FLAG_SHARE_COLUMN_1)});
	check({"each column its own", {play(49, 0x04, 0x48), vfx(0x04, 0)}, {}, {4608, 4608, 4632, 4653, 4608, 4608, 4608, 4608}});
}

// Arpeggio: base note, + high nibble, + low nibble by tick mod 3; in
// FastTracker 2 mode counted from the row's end (0, then (tick - speed)
// mod 3 chooses 0, +low, +high).
TEST(PlayerEffect, Arpeggio)
{
	struct Order
	{
		qb_uword speed;
		Mode mode;
		Ticks offsets;
	};
	const Order orders[] = {
		{3, FT2, {0, 7, 4}},
		{3, PT2, {0, 4, 7}},
		{6, FT2, {0, 7, 4, 0, 7, 4}},
		{6, PT2, {0, 4, 7, 0, 4, 7}},
		{7, FT2, {0, 0, 7, 4, 0, 7, 4}},
		{7, PT2, {0, 4, 7, 0, 4, 7, 0}},
		{7, ST3, {0, 4, 7, 0, 4, 7, 0}},
	};
	for (const Order& o : orders)
	{
		check({"speed " + std::to_string(o.speed) + " mode " + std::to_string(o.mode), {play(49, 0x20, 0x47), fx(0x20, 0)}, {},
			semitones(o.offsets), {}, withMode(o.mode, withSpeed(o.speed))});
	}

	// Header flag 0x40 holds notes past 96 at 97.
	check({"capped", {play(93, 0x20, 0x05)}, {}, {SKIP, SKIP, 7744 - 64 * 97}, {}, withMode(PT2, withFlags(H::FLAG_ARPEGGIO_NOTE_CAP))});
	check({"not capped", {play(93, 0x20, 0x05)}, {}, {SKIP, SKIP, 7744 - 64 * 98}, {}, withMode(PT2, withFlags(H::FLAG_FASTTRACKER2_RULES))});
	// Header flag 0x08 writes the arpeggio note's period, which stays.
	check({"0x08", {play(49, 0x20, 0x47), Cell()}, {}, semitones({0, 4, 7, 0, 0, 0}), {}, withMode(PT2, withFlags(H::FLAG_ARPEGGIO_SETS_PERIOD))});
	check({"without 0x08", {play(49, 0x20, 0x47), Cell()}, {}, semitones({0, 4, 7, 0, 0, 0}), {}, withMode(PT2)});
	check({"0x08 keeps the last note", {play(49, 0x20, 0x47), Cell()}, {}, semitones({0, 4, 7, 0, 4, 4}), {},
		withMode(PT2, withSpeed(5, withFlags(H::FLAG_ARPEGGIO_SETS_PERIOD)))});

	// The variants, by tick: -high, 0, +low / 0, +low, 0, -high / +low, +low, 0.
	check({"0x56", {play(49, 0x56, 0x23)}, {}, semitones({-2, 0, 3, -2, 0, 3}), {}, withSpeed(6)});
	check({"0x57", {play(49, 0x57, 0x23)}, {}, semitones({0, 3, 0, -2, 0, 3}), {}, withSpeed(6)});
	check({"0x58", {play(49, 0x58, 0x23)}, {}, semitones({3, 3, 0, 3, 3, 0}), {}, withSpeed(6)});
}

// ProTracker style pattern delay: each repeat of the row runs the row
// effects of the slides and retriggers again; FastTracker 2 mode only
// lengthens the row.
TEST(PlayerEffect, PatternDelay)
{
	const Cell fine = vfx(0x3E, 2, play(49, 0x3A, 2));
	check({"ProTracker", {fine, Cell()}, {136, 136, 136, 144, 144, 144, 152, 152, 152, 152}, {}, {}, withMode(PT2, withSpeed(3))});
	check({"FastTracker 2", {fine, Cell()}, {136, 136, 136, 136, 136, 136, 136, 136, 136, 136}, {}, {}, withSpeed(3)});
	const Cell finePitch = vfx(0x3E, 1, play(49, 0x31, 2));
	check({"fine portamento", {finePitch}, {}, {4600, 4600, 4600, 4592, 4592, 4592}, {}, withMode(PT2, withSpeed(3))});
	// Tick effects run on every tick of the longer row.
	const Cell slide = vfx(0x3E, 1, play(49, 0x0A, 2));
	check({"volume slide", {slide}, {128, 120, 112, 104, 96, 88}, {}, {}, withMode(PT2, withSpeed(3))});
}

// Main volume: set, slides of 4 a step, fine forms of 0x59, the 0x1E
// slides of 1 a step.
TEST(PlayerEffect, GlobalVolume)
{
	const std::vector<Cell> rows = {play(49, 0x10, 0x80), fx(0x11, 0x02), fx(0x11, 0), fx(0x11, 0x10), fx(0x59, 0x3F), fx(0x59, 0xF2),
		fx(0x59, 0x0F), fx(0x1E, 0xA5), fx(0x1E, 0xB2)};
	const Ticks mainVolumes = {128, 128, 128, 128, 128, 120, 112, 104, 104, 96, 88, 80, 80, 84, 88, 92, 104, 104, 104, 104, 96, 96, 96, 96, 96,
		36, 0, 0, 0, 5, 10, 15, 15, 13, 11, 9};
	const Played r = run(rows, Conditions(), mainVolumes.size());
	for (size_t t = 0; t < mainVolumes.size(); t++)
		EXPECT_EQ(r.ticks[t].volume, voiceVolume(VOLUME, mainVolumes[t])) << "tick " << t;
}

// Channel panning: 8xx and E8x as the options allow, slides of 1 a step.
TEST(PlayerEffect, Panning)
{
	Conditions no8xx;
	no8xx.panning8xx = false;
	Conditions e8x;
	e8x.panningE8x = true;
	const Case cases[] = {
		{"8xx", {play(49, 0x08, 0x30)}, {}, {}, {0x30}},
		{"8xx switched off", {play(49, 0x08, 0x30)}, {}, {}, {128}, no8xx},
		{"E8x switched off", {play(49, 0x38, 4)}, {}, {}, {128}},
		{"E8x", {play(49, 0x38, 4), fx(0x38, 15)}, {}, {}, {64, 64, 64, 64, 255}, e8x},
		{"slides", {vfx(0x08, 0x80, play(49, 0x19, 0x03)), fx(0x19, 0), fx(0x19, 0x20), fx(0x19, 0xF0)}, {}, {},
			{128, 125, 122, 119, 119, 116, 113, 110, 110, 112, 114, 116, 116, 131, 146, 161}},
		{"held at 255", {play(49, 0x08, 250), fx(0x19, 0x90)}, {}, {}, {250, 250, 250, 250, 250, 255}},
		{"held at 0", {play(49, 0x08, 5), fx(0x19, 0x09)}, {}, {}, {5, 5, 5, 5, 5, 0}},
		{"0x1E", {play(49, 0x1E, 0x13), fx(0x1E, 0x24)}, {}, {}, {128, 125, 122, 119, 119, 123, 127, 131}},
	};
	for (const Case& c : cases)
		check(c);
}

// Ticks per row and the tick clock: 0x16 (0 ignored), 0x52 (at least 32),
// 0x0F with a tempo, 0x1C.
TEST(PlayerEffect, TempoAndSpeed)
{
	struct Clock
	{
		std::string what;
		Cell cell;
		// Packets over ten ticks of the second row, once the clock runs at
		// the new rate.
		qb_uint32 packets;
	};
	// 625 / c packets a tick, c = tempo x scale x 256 / 32000.
	const Clock clocks[] = {
		{"0x16 0", fx(0x16, 0), 50},
		{"0x16 250", fx(0x16, 250), 25},
		{"0x0F 0x20", fx(0x0F, 0x20), 195},
		{"0x52 below 32", fx(0x52, 5), 195},
		{"0x52 250", fx(0x52, 250), 25},
	};
	for (const Clock& c : clocks)
	{
		const Played r = run({play(49), c.cell}, withSpeed(20), 35);
		EXPECT_NEAR((double)(r.packetAtTick[31] - r.packetAtTick[21]), c.packets, 1) << c.what;
	}

	// 0x1C sets the ticks of its own row.
	PlayerHarness h;
	SongBuilder song(1);
	song.addPattern(3);
	song.setOrders({0});
	song.effect(0, 1, 0, 1, EffectSetSpeed, 2);
	song.effect(0, 2, 0, 1, EffectSetSpeed, 0);
	h.player.setDisableMixing(true);
	h.start(song.module());
	h.runToHalt();
	EXPECT_EQ(h.ticks.size(), 6u + 2 + 2 + 1);
}

// Key offs, note cut, instrument volume, note slides, and the codes that
// do nothing.
TEST(PlayerEffect, NotesAndVolumes)
{
	const Case cases[] = {
		{"key off at tick 2", {play(49, 0x14, 2)}, {128, 128, 0, 0}},
		{"key off at tick 0", {play(49, 0x51, 0)}, {0, 0}},
		{"note cut at tick 2", {play(49, 0x3C, 2)}, {128, 128, 0, 0}},
		{"note cut at tick 0", {play(49, 0x3C, 0)}, {0, 0}},
		{"note cut at tick 0 ignored with 0x02", {play(49, 0x3C, 0)}, {128, 128}, {}, {}, withFlags(FT2_FLAGS | H::FLAG_NO_CUT_AT_FIRST_TICK)},
		{"note slide up, at most 72", {play(49, 0x55, 30), fx(0x55, 80)}, {},
			{7744 - 64 * 72, SKIP, SKIP, SKIP, 7744 - 64 * 72}},
		{"note slide down, at least 36", {play(49, 0x54, 10), fx(0x54, 20), fx(0x54, 99)}, {},
			{7744 - 64 * 39, SKIP, SKIP, SKIP, 7744 - 64 * 36, SKIP, SKIP, SKIP, 7744 - 64 * 36}},
	};
	for (const Case& c : cases)
		check(c);

	const Played instrumentVolume = run({play(49, 0x50, 0x40)}, Conditions(), 1);
	EXPECT_EQ(instrumentVolume.ticks[0].volume, voiceVolume(VOLUME, 255, 256, 0x40));

	// A key off with a volume envelope keeps the volume and releases the
	// sustain.
	Conditions sustained;
	sustained.envelope = {{0, 256}, {4, 128}};
	sustained.envelopeType = TEnvelope::TYPE_ON | TEnvelope::TYPE_SUSTAIN;
	const Played keyOff = run({play(49, 0x14, 2)}, sustained, 4);
	EXPECT_EQ(keyOff.ticks[2].volume, voiceVolume(VOLUME));
	EXPECT_EQ(keyOff.ticks[3].volume, voiceVolume(VOLUME, 255, 224));

	const Played quiet = run({play(49), fx(0x33, 1), fx(0x34, 1), fx(0x37, 1), fx(0x3F, 1), fx(0x0E, 0x11), fx(0x12, 0x11), fx(0x40, 1),
		fx(0x53, 1), fx(0x5A, 1)}, Conditions(), 40);
	for (size_t t = 1; t < quiet.ticks.size(); t++)
	{
		EXPECT_EQ(quiet.ticks[t].volume, quiet.ticks[0].volume) << "tick " << t;
		EXPECT_EQ(quiet.ticks[t].panning, quiet.ticks[0].panning) << "tick " << t;
		EXPECT_EQ(quiet.ticks[t].step, quiet.ticks[0].step) << "tick " << t;
	}
}

// The volume envelope's position (0x15): inside a segment, past the last
// point (held there), on the loop end (back to the loop start).
TEST(PlayerEffect, EnvelopePosition)
{
	struct Position
	{
		std::string what;
		qb_ubyte position;
		qb_ubyte type;
		Ticks envelope;
	};
	const Position positions[] = {
		{"in a segment", 4, TEnvelope::TYPE_ON, {128, 96, 64}},
		{"past the end", 20, TEnvelope::TYPE_ON, {64, 64, 64}},
		{"on the last point", 16, TEnvelope::TYPE_ON, {64, 64, 64}},
		{"on the loop end", 16, TEnvelope::TYPE_ON | TEnvelope::TYPE_LOOP, {256, 224, 192}},
	};
	for (const Position& p : positions)
	{
		Conditions s;
		s.envelope = {{0, 256}, {8, 0}, {16, 64}};
		s.envelopeType = p.type;
		s.envelopeLoopEnd = 2;
		const Played r = run({play(49, 0x15, p.position)}, s, p.envelope.size());
		for (size_t t = 0; t < p.envelope.size(); t++)
			EXPECT_EQ(r.ticks[t].volume, voiceVolume(VOLUME, 255, p.envelope[t])) << p.what << ", tick " << t;
	}
}

// Note retrigger: with a note every x ticks from the note; without one
// from the row's start; E90 without a note restarts at once.
TEST(PlayerEffect, NoteRetrigger)
{
	const Played r = run({play(49, 0x39, 2), fx(0x39, 2), fx(0x39, 0), Cell()}, withSpeed(6), 24);
	EXPECT_EQ(starts(r), (std::vector<size_t>{0, 2, 4, 9, 11, 12}));
}

// Loop control and play direction on the playing voice and on samples
// started in the row.
TEST(PlayerEffect, LoopAndDirection)
{
	Conditions s;
	s.loopStart = 4000;
	const Played r = run({play(49), fx(0x23, 0x20), fx(0x4F, 0), fx(0x23, 0x01), play(49, 0x4F, 2), fx(0x4F, 3), play(49, 0x23, 0xC2)}, s, 26);
	const qb_uint32 mask = Voice::FLAG_LOOP_MASK | Voice::FLAG_BACKWARD;
	// Turned backward before its loop: in at the loop end.
	EXPECT_EQ(r.ticks[4].flags & mask, Voice::FLAG_LOOP_FORWARD | Voice::FLAG_BACKWARD);
	EXPECT_EQ(r.ticks[4].position, 8000);
	// Forward again.
	EXPECT_EQ(r.ticks[8].flags & mask, Voice::FLAG_LOOP_FORWARD);
	// Loop off: the loop end becomes the sample's end.
	EXPECT_EQ(r.ticks[12].flags & mask, 0u);
	EXPECT_EQ(r.ticks[12].loopEnd, r.ticks[12].sampleLength);
	// A sample started with ping-pong asked for, then its loop switched off.
	EXPECT_EQ(r.ticks[17].flags & mask, Voice::FLAG_LOOP_PINGPONG);
	EXPECT_EQ(r.ticks[20].flags & mask, 0u);
	// Loop off and backward for the note of the row.
	EXPECT_EQ(r.ticks[25].flags & mask, Voice::FLAG_LOOP_FORWARD | Voice::FLAG_BACKWARD);
}

// The codes that read the next effect column read column 0 from the last
// one, as the subsong scan does for 0x2B.
TEST(PlayerEffect, NextColumnOfTheLastIsTheFirst)
{
	for (qb_sint32 jumpColumn : {0, 1})
	{
		SongBuilder song(1);
		for (int p = 0; p < 3; p++)
			song.addPattern(8);
		song.setOrders({0, 1, 2});
		song.header().speed = 1;
		song.effect(0, 0, 0, jumpColumn, EffectPositionJumpWithRow, 2);
		song.effect(0, 0, 0, 1 - jumpColumn, EffectNone, 5);
		PlayerHarness h;
		h.player.setDisableMixing(true);
		h.start(song.module());
		h.ticksN(2);
		EXPECT_EQ(h.rows()[1], std::make_pair(2, 5)) << "jump in column " << jumpColumn;
	}
}

// Each channel keeps its own pattern loop.
TEST(PlayerEffect, PatternLoopsPerChannel)
{
	SongBuilder song(2);
	song.addPattern(5);
	song.setOrders({0});
	song.header().speed = 1;
	song.effect(0, 0, 0, 1, EffectPatternLoop, 0);
	song.effect(0, 1, 0, 1, EffectPatternLoop, 1);
	song.effect(0, 2, 1, 1, EffectPatternLoop, 0);
	song.effect(0, 3, 1, 1, EffectPatternLoop, 2);
	PlayerHarness h;
	h.player.setDisableMixing(true);
	h.player.setPlayMode(PT3);
	h.start(song.module());
	ASSERT_TRUE(h.runToHalt(100));
	const std::vector<std::pair<qb_sint32, qb_sint32>> rows = h.rows();
	std::vector<qb_sint32> played;
	for (const auto& r : rows)
		played.push_back(r.second);
	EXPECT_EQ(played, (std::vector<qb_sint32>{0, 1, 0, 1, 2, 3, 2, 3, 2, 3, 4, 0}));
}

// A header that claims column 1's shared portamento memory on a song with
// one effect column (a malformed or hand-made song) keeps the memory per
// column instead of stopping the program.
TEST(PlayerEffect, SharedPortamentoMemoryWithOneColumn)
{
	SongBuilder song(1, 1);
	song.header().speed = 4;
	song.header().flags = FT2_FLAGS | H::FLAG_SHARE_COLUMN_1;
	song.addPattern(4);
	song.setOrders({0});
	song.addInstrument(SongBuilder::loopedSquare(8000, 64));
	song.note(0, 0, 0, 49, 1);
	song.note(0, 1, 0, 61, 0);
	song.effect(0, 1, 0, 0, 0x03, 0x10);
	song.effect(0, 2, 0, 0, 0x03, 0);
	PlayerHarness h;
	h.start(song.module(), true);
	for (int t = 0; t < 12; t++)
		h.tick();
	EXPECT_EQ(h.voice(0).records[0].step, stepOf(4608 - 6 * 64)) << "the operand 0 took the column's own memory";
}
