// Rows and orders: the song end, pattern loops, breaks and jumps, speed
// changes, one-row play, pattern mode and idle mode, as (order, row) of
// every row start that the listener sees.
#include "support/audio/PlayerHarness.h"
#include "support/formats/SongBuilder.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace
{
	typedef std::vector<std::pair<qb_sint32, qb_sint32>> Rows;

	// orders.size() orders over patterns of `rows` rows each (pattern i for
	// order entry i unless given), speed 1, so each tick is a row.
	struct FlowSong
	{
		SongBuilder song;

		explicit FlowSong(std::vector<qb_ubyte> orders, qb_uword rows = 4, qb_sint32 patterns = -1, qb_uword channels = 2) : song(channels)
		{
			const qb_sint32 count = patterns >= 0 ? patterns : (qb_sint32)orders.size();
			for (qb_sint32 p = 0; p < count; p++)
				song.addPattern(rows);
			song.setOrders(orders);
			song.header().speed = 1;
			song.header().tempo = 255;
		}

		void fx(qb_sint32 pattern, qb_sint32 row, qb_sint32 channel, qb_ubyte effect, qb_ubyte operand)
		{
			song.effect(pattern, row, channel, 1, effect, operand);
		}
	};

	Rows play(FlowSong& s, PlayerHarness& h, qb_uint32 position = 0, qb_uint32 row = 0)
	{
		h.player.setDisableMixing(true);
		h.start(s.song.module(), false, position, row);
		EXPECT_TRUE(h.runToHalt(2000));
		return h.rows();
	}
}

TEST(PlayerRowFlow, SongEndsAtTheFirstRevisitedRow)
{
	FlowSong s({0, 1});
	PlayerHarness h;
	// The last row asked for is the restart position's first, already played.
	EXPECT_EQ(play(s, h), (Rows{{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 0}, {1, 1}, {1, 2}, {1, 3}, {0, 0}}));
	EXPECT_EQ(h.patternEnds, (std::vector<qb_sint32>{1, 2}));

	FlowSong restartAtOne({0, 1});
	restartAtOne.song.header().restartPosition = 1;
	PlayerHarness h2;
	EXPECT_EQ(play(restartAtOne, h2).back(), std::make_pair(1, 0));

	// A backward jump ends the song as well.
	FlowSong jumpBack({0, 1});
	jumpBack.fx(1, 1, 0, EffectPositionJump, 0);
	PlayerHarness h3;
	EXPECT_EQ(play(jumpBack, h3), (Rows{{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 0}, {1, 1}, {0, 0}}));
}

TEST(PlayerRowFlow, RunningPatternLoopRevisitsRows)
{
	FlowSong s({0});
	s.fx(0, 1, 1, EffectPatternLoop, 0);
	s.fx(0, 2, 1, EffectPatternLoop, 2);
	PlayerHarness h;
	// FastTracker 2 mode (the song's own) starts the next pattern at the
	// ended loop's start row, here the same order's row 1.
	EXPECT_EQ(play(s, h), (Rows{{0, 0}, {0, 1}, {0, 2}, {0, 1}, {0, 2}, {0, 1}, {0, 2}, {0, 3}, {0, 1}}));

	FlowSong next({0, 1});
	next.fx(0, 1, 0, EffectPatternLoop, 0);
	next.fx(0, 2, 0, EffectPatternLoop, 1);
	PlayerHarness h2;
	EXPECT_EQ(play(next, h2), (Rows{{0, 0}, {0, 1}, {0, 2}, {0, 1}, {0, 2}, {0, 3}, {1, 1}, {1, 2}, {1, 3}, {0, 0}}));
	PlayerHarness h3;
	h3.player.setPlayMode(PlayModeSettings::PlayModeProTracker3);
	EXPECT_EQ(play(next, h3), (Rows{{0, 0}, {0, 1}, {0, 2}, {0, 1}, {0, 2}, {0, 3}, {1, 0}, {1, 1}, {1, 2}, {1, 3}, {0, 0}}));
}

// Both slot orders of a break and a jump in one row: the order comes from
// the jump, the row from the effect in the later slot.
TEST(PlayerRowFlow, BreakAndJumpInOneRow)
{
	struct Case
	{
		qb_sint32 breakChannel;
		qb_sint32 jumpChannel;
		Rows rows;
		std::vector<qb_sint32> patternEnds;
	};
	const Case cases[] = {
		{0, 1, {{0, 0}, {2, 0}}, {1, 2}},
		{1, 0, {{0, 0}, {2, 2}}, {2}},
	};
	for (const Case& c : cases)
	{
		FlowSong s({0, 1, 2});
		s.fx(0, 0, c.breakChannel, EffectPatternBreak, 0x02);
		s.fx(0, 0, c.jumpChannel, EffectPositionJump, 2);
		PlayerHarness h;
		const Rows rows = play(s, h);
		EXPECT_EQ(Rows(rows.begin(), rows.begin() + 2), c.rows) << "break in channel " << c.breakChannel;
		EXPECT_EQ(std::vector<qb_sint32>(h.patternEnds.begin(), h.patternEnds.begin() + (qb_sint32)c.patternEnds.size()), c.patternEnds);
	}
}

// The break row is two decimal digits; rows above 63 become 0; a row past
// the next pattern's end skips that pattern; a jump past the orders goes to
// the restart position.
TEST(PlayerRowFlow, BreakRowsAndJumpTargets)
{
	struct Case
	{
		qb_ubyte effect;
		qb_ubyte operand;
		std::pair<qb_sint32, qb_sint32> next;
	};
	const Case cases[] = {
		{EffectPatternBreak, 0x00, {1, 0}},
		{EffectPatternBreak, 0x12, {1, 12}},
		{EffectPatternBreak, 0x63, {1, 63}},
		{EffectPatternBreak, 0x64, {1, 0}},
		{EffectPatternBreak, 0x99, {1, 0}},
		{EffectPositionJump, 2, {2, 0}},
		{EffectPositionJump, 9, {1, 0}},
	};
	for (const Case& c : cases)
	{
		FlowSong s({0, 1, 2}, 64);
		s.song.header().restartPosition = 1;
		s.fx(0, 0, 0, c.effect, c.operand);
		PlayerHarness h;
		h.player.setDisableMixing(true);
		h.start(s.song.module());
		h.ticksN(3);
		EXPECT_EQ(h.rows()[1], c.next) << "effect " << (int)c.effect << " operand " << (int)c.operand;
	}

	FlowSong past({0, 1, 2}, 4);
	past.fx(0, 0, 0, EffectPatternBreak, 0x05);
	PlayerHarness h;
	h.player.setDisableMixing(true);
	h.start(past.song.module());
	h.ticksN(3);
	EXPECT_EQ(h.rows(), (Rows{{0, 0}, {2, 0}, {2, 1}}));
}

TEST(PlayerRowFlow, SpeedTempoAndHalt)
{
	// F00 halts once its row has played all its ticks.
	FlowSong halt({0});
	halt.song.header().speed = 3;
	halt.fx(0, 1, 0, EffectSetSpeedOrTempo, 0x00);
	PlayerHarness h;
	play(halt, h);
	EXPECT_EQ(h.ticks, (std::vector<PlayerHarness::Position>{{0, 0, 0}, {0, 0, 1}, {0, 0, 2}, {0, 1, 0}, {0, 1, 1}, {0, 1, 2}}));

	// A speed of 1 to 31 applies to the row that carries it; 32 and more is
	// a tempo and leaves the speed.
	FlowSong speed({0});
	speed.song.header().speed = 4;
	speed.fx(0, 1, 0, EffectSetSpeedOrTempo, 0x02);
	speed.fx(0, 2, 1, EffectSetSpeedOrTempo, 0x20);
	PlayerHarness h2;
	play(speed, h2);
	std::vector<qb_sint32> ticksPerRow;
	for (const PlayerHarness::Position& p : h2.ticks)
	{
		if (std::get<2>(p) == 0)
			ticksPerRow.push_back(0);
		ticksPerRow.back()++;
	}
	EXPECT_EQ(ticksPerRow, (std::vector<qb_sint32>{4, 2, 2, 2, 1}));
	EXPECT_EQ(h2.player.getTempo(0), 32);

	// A pattern delay repeats its row: speed x (x + 1) ticks.
	FlowSong delay({0});
	delay.song.header().speed = 2;
	delay.fx(0, 0, 0, EffectPatternDelay, 2);
	PlayerHarness h3;
	const Rows rows = play(delay, h3);
	EXPECT_EQ(h3.ticks.size(), 6u + 2 + 2 + 2 + 1);
	EXPECT_EQ(rows.size(), 5u);
}

TEST(PlayerRowFlow, StartRowMarksEarlierRowsPlayed)
{
	FlowSong s({0, 1});
	PlayerHarness h;
	EXPECT_EQ(play(s, h, 1, 2), (Rows{{1, 2}, {1, 3}, {0, 0}}));
}

TEST(PlayerRowFlow, OneRowPlayStandsStillWithoutHalting)
{
	FlowSong s({0, 1});
	s.song.header().speed = 3;
	PlayerHarness h;
	h.player.setDisableMixing(true);
	h.start(s.song.module(), false, 1, 2, -1, true);
	for (int i = 0; i < 100; i++)
		h.packet();
	EXPECT_EQ(h.ticks, (std::vector<PlayerHarness::Position>{{1, 2, 0}, {1, 2, 1}, {1, 2, 2}}));
	EXPECT_FALSE(h.player.hasSongHalted());
}

TEST(PlayerRowFlow, PatternMode)
{
	FlowSong s({0, 1}, 3);
	s.fx(1, 1, 0, EffectPositionJump, 0);
	PlayerHarness once;
	once.player.setDisableMixing(true);
	once.start(s.song.module(), false, 0, 0, 0);
	EXPECT_TRUE(once.runToHalt(100));
	EXPECT_EQ(once.rows(), (Rows{{0, 0}, {0, 1}, {0, 2}}));

	// With repeat the pattern starts again; a jump restarts it at row 0.
	PlayerHarness repeated;
	repeated.player.setDisableMixing(true);
	repeated.start(s.song.module(), true, 0, 0, 1);
	repeated.ticksN(7);
	EXPECT_EQ(repeated.rows(), (Rows{{0, 0}, {0, 1}, {0, 0}, {0, 1}, {0, 0}, {0, 1}, {0, 0}}));
	EXPECT_EQ(repeated.patternEnds, (std::vector<qb_sint32>{0, 0, 0}));

	// The listener may switch the pattern at its end.
	PlayerHarness switched;
	switched.player.setDisableMixing(true);
	switched.redirect = [&](qb_sint32&) { switched.player.setPatternToPlay(1); };
	switched.start(s.song.module(), true, 0, 0, 0);
	switched.ticksN(6);
	EXPECT_EQ(switched.rows(), (Rows{{0, 0}, {0, 1}, {0, 2}, {0, 0}, {0, 1}, {0, 0}}));
}

TEST(PlayerRowFlow, ListenerChoosesTheNextOrder)
{
	FlowSong s({0, 1, 2});
	PlayerHarness h;
	h.redirect = [](qb_sint32& next) {
		if (next == 1)
			next = 2;
	};
	EXPECT_EQ(play(s, h), (Rows{{0, 0}, {0, 1}, {0, 2}, {0, 3}, {2, 0}, {2, 1}, {2, 2}, {2, 3}, {0, 0}}));
	EXPECT_EQ(h.player.getLastUnvisitedPosition(), 2);
}

TEST(PlayerRowFlow, TheListenerLeavesAPatternPlayedAloneForAnOrder)
{
	FlowSong s({0, 1, 2}, 2);
	PlayerHarness h;
	h.player.setDisableMixing(true);
	h.redirect = [&](qb_sint32& next) {
		h.player.setPatternToPlay(-1);
		next = 2;
	};
	h.start(s.song.module(), true, 0, 0, 1);
	h.ticksN(4);
	EXPECT_EQ(h.rows(), (Rows{{0, 0}, {0, 1}, {2, 0}, {2, 1}}));
}

TEST(PlayerRowFlow, IdleModeReadsNoRowsButPlaysLiveNotes)
{
	SongBuilder song(2);
	song.addPattern(4);
	song.setOrders({0});
	const qb_sint32 instrument = song.addInstrument(SongBuilder::loopedSquare());
	song.note(0, 0, 0, 49, (qb_ubyte)instrument);
	PlayerHarness h;
	h.onTick = [&](size_t tick) {
		if (tick == 3)
			h.player.playNote(1, 61, instrument);
	};
	h.start(song.module(), false, 0, 0, -1, false, true);
	h.ticksN(20);
	for (const PlayerHarness::Position& p : h.ticks)
		EXPECT_EQ(p, PlayerHarness::Position(0, 0, 0));
	EXPECT_FALSE(h.voice(0).isPlaying());
	EXPECT_TRUE(h.voice(1).isPlaying());
	EXPECT_GT(h.voice(1).volume, 0);
	ASSERT_NE(nullptr, h.player.getModuleChannel(1));
	EXPECT_EQ(instrument, h.player.getModuleChannel(1)->instrument);
	EXPECT_EQ(nullptr, h.player.getModuleChannel(2));

	// Panning set from outside is taken at the next tick; a channel left to
	// its caller keeps what the caller set.
	h.player.setPanning(1, 17);
	h.player.setChannelExternal(0, true);
	ChannelMixer::TMixerChannel& voice = h.player.getChannels()[0];
	voice.volume = 77;
	voice.panning = 99;
	h.tick();
	EXPECT_EQ(17, h.player.getModuleChannel(1)->panning);
	EXPECT_EQ(77, h.voice(0).volume);
	EXPECT_EQ(99, h.voice(0).panning);
	h.player.setChannelExternal(0, false);
	h.tick();
	EXPECT_NE(77, h.voice(0).volume);
	EXPECT_FALSE(h.player.isChannelExternal(0));

	// The UI thread's copies of the records.
	const ChannelMixer::TMixerChannelRecord record = h.player.readChannelRecord(1, 0);
	EXPECT_TRUE(record.flags & ChannelMixer::TMixerChannel::FLAG_PLAYING);
	EXPECT_NE(nullptr, record.sampleData);
	EXPECT_EQ(-1, h.player.readChannelRecord(1, 1000).position);
	EXPECT_EQ(-1, h.player.readChannelRecord(5000, 0).position);
}

// Two pattern loops and a break keep revisiting rows while one
// loop stays marked as running (its end row is never reached again), so
// the song has no end; only the render limit stops it.
TEST(PlayerRowFlow, NeverEndingSong)
{
	FlowSong s({0}, 5);
	s.fx(0, 0, 0, EffectPatternLoop, 1);
	s.fx(0, 1, 0, EffectPatternLoop, 0);
	s.fx(0, 1, 1, EffectPatternLoop, 1);
	s.fx(0, 2, 0, EffectPatternBreak, 0x01);
	s.fx(0, 2, 1, EffectPatternLoop, 0);
	PlayerHarness h;
	h.player.setDisableMixing(true);
	h.start(s.song.module());
	EXPECT_FALSE(h.runToHalt(5000));
	const Rows rows = h.rows();
	EXPECT_EQ(Rows(rows.end() - 4, rows.end()), (Rows{{0, 1}, {0, 2}, {0, 1}, {0, 2}}));
}
