// The player base: the tick clock, the time records and the control
// operations (start, stop, pause, position, tempo and speed).
#include "support/audio/PlayerHarness.h"
#include "support/formats/SongBuilder.h"

#include <gtest/gtest.h>

namespace
{
	// One order of a 64-row pattern; every row of channel 0 holds a note.
	struct ClockSong
	{
		SongBuilder song;

		explicit ClockSong(qb_uword tempo = 125, qb_uword speed = 6, qb_uword channels = 2) : song(channels)
		{
			song.addPattern(64);
			song.addPattern(64);
			song.setOrders({0, 1});
			song.header().tempo = tempo;
			song.header().speed = speed;
		}
	};

	// The 0-based packets in which ticks came, over `packets` packets.
	std::vector<qb_uint32> tickPackets(PlayerHarness& h, qb_uint32 packets)
	{
		std::vector<qb_uint32> out;
		h.onTick = [&](size_t) { out.push_back(h.packets); };
		for (qb_uint32 i = 0; i < packets; i++)
			h.packet();
		h.onTick = nullptr;
		return out;
	}
}

TEST(PlayerBase, TickAdder)
{
	EXPECT_EQ(PlayerBase::tickAdder(125, 125), 0x33333333u);
	// c = tempo x scale x 256 / 32000 of 0 ticks as c = 1.
	EXPECT_EQ(PlayerBase::tickAdder(1, 124), 0x68DB8Bu);
	EXPECT_EQ(PlayerBase::tickAdder(1, 125), 0x68DB8Bu);
	EXPECT_EQ(PlayerBase::tickAdder(255, 125), (qb_uint32)((255ull << 32) / 625));
	EXPECT_EQ(PlayerBase::tickAdder(125, 250), (qb_uint32)((250ull << 32) / 625));
	// More than a tick per packet is impossible; the adder saturates.
	EXPECT_EQ(PlayerBase::tickAdder(700, 125), 0xFFFFFFFFu);
	EXPECT_EQ(PlayerBase::tickAdder(65535, 255), 0xFFFFFFFFu);
}

TEST(PlayerBase, FiftyTicksASecondAt125BPM)
{
	ClockSong s;
	PlayerHarness h;
	h.player.setDisableMixing(true);
	h.start(s.song.module(), true);
	// A fresh player's first tick comes with the sixth packet.
	const std::vector<qb_uint32> first = tickPackets(h, 6);
	EXPECT_EQ(first, std::vector<qb_uint32>{5});
	EXPECT_EQ(tickPackets(h, 25000).size(), 5000u);
}

TEST(PlayerBase, ClockRunsOnAcrossRestarts)
{
	ClockSong s;
	PlayerHarness h;
	h.player.setDisableMixing(true);
	h.start(s.song.module(), true);
	tickPackets(h, 3);
	h.player.restart(0, 0);
	EXPECT_EQ(tickPackets(h, 3), std::vector<qb_uint32>{5});

	// A tempo of 0 ticks as slowly as c = 1: 0.4 ticks a second.
	ClockSong slow(0);
	PlayerHarness h2;
	h2.player.setDisableMixing(true);
	h2.start(slow.song.module(), true);
	EXPECT_EQ(tickPackets(h2, 630), std::vector<qb_uint32>{625});
}

TEST(PlayerBase, TimeRecordsHoldTheStateBeforeEachPacket)
{
	ClockSong s(125, 1);
	s.song.header().mainVolume = 200;
	s.song.effect(1, 8, 0, 1, EffectSetSpeedOrTempo, 80);
	PlayerHarness h;
	h.player.setDisableMixing(true);
	h.start(s.song.module(), true, 1, 7);
	h.tick();
	qb_sint32 order, row, tick;
	// The packet of the tick was recorded before the tick.
	h.player.getPosition(order, row, tick, 0);
	EXPECT_EQ(std::make_tuple(order, row, tick), std::make_tuple(1, 7, 0));
	h.packet();
	h.player.getPosition(order, row, tick, 0);
	EXPECT_EQ(std::make_tuple(order, row, tick), std::make_tuple(1, 8, 0));
	// The packet still sounds row 7's tick.
	h.player.getHeardPosition(order, row, tick, 0);
	EXPECT_EQ(std::make_tuple(order, row, tick), std::make_tuple(1, 7, 0));
	EXPECT_EQ(h.player.getOrder(0), 1);
	EXPECT_EQ(h.player.getRow(0), 8);
	EXPECT_EQ(h.player.getSpeed(0), 1);
	EXPECT_EQ(h.player.getMainVolume(0), 200);
	EXPECT_EQ(h.player.getSyncCount(), 1);

	// Row 8 sets tempo 80 in the packet of its tick, recorded at 125; idle
	// or stopped, the live value is read.
	h.tick();
	h.player.getHeardPosition(order, row, tick, 0);
	EXPECT_EQ(std::make_tuple(order, row, tick), std::make_tuple(1, 8, 0));
	EXPECT_EQ(h.player.getTempo(0), 125);
	h.player.setIdle(true);
	EXPECT_EQ(h.player.getTempo(0), 80);
	h.player.setIdle(false);
	h.player.stopPlaying();
	EXPECT_EQ(h.player.getTempo(0), 80);
	EXPECT_EQ(h.player.getModule(), nullptr);
}

TEST(PlayerBase, SetSpeedRestartsTheRowOnlyWhenNeeded)
{
	ClockSong s(125, 6);
	PlayerHarness h;
	h.player.setDisableMixing(true);
	h.start(s.song.module(), true);
	h.ticksN(4);
	qb_sint32 order, row, tick;
	h.player.getLivePosition(order, row, tick);
	ASSERT_EQ(tick, 4);
	h.player.setSpeed(6);
	h.player.getLivePosition(order, row, tick);
	EXPECT_EQ(tick, 4);
	h.player.setSpeed(8);
	h.player.getLivePosition(order, row, tick);
	EXPECT_EQ(tick, 4);
	h.player.setSpeed(3);
	h.player.getLivePosition(order, row, tick);
	EXPECT_EQ(tick, 0);
	EXPECT_EQ(h.player.getSpeed(0), 3);
}

TEST(PlayerBase, PositionOperations)
{
	ClockSong s(125, 1);
	PlayerHarness h;
	h.player.setDisableMixing(true);
	h.start(s.song.module(), true);
	h.ticksN(3);

	h.player.lastPattern();
	EXPECT_EQ(h.player.getLastUnvisitedPosition(), 0);
	h.player.nextPattern();
	h.player.nextPattern();
	qb_sint32 order, row, tick;
	h.player.getLivePosition(order, row, tick);
	EXPECT_EQ(std::make_pair(order, row), std::make_pair(1, 0));
	h.player.setPatternPos(2, 5, true, true);
	h.player.getLivePosition(order, row, tick);
	EXPECT_EQ(order, 1);

	h.player.pausePlaying();
	h.player.setPatternPos(0, 5, true, true);
	h.player.lastPattern();
	h.player.getLivePosition(order, row, tick);
	EXPECT_EQ(std::make_pair(order, row), std::make_pair(1, 0));
	// Paused: no packet moves the song on.
	const size_t ticks = h.ticks.size();
	for (int i = 0; i < 20; i++)
		h.packet();
	EXPECT_EQ(h.ticks.size(), ticks);
	// Starting the device again leaves it paused.
	h.player.resumePlaying(false);
	EXPECT_TRUE(h.player.isPlayerPaused());
	h.player.resumePlaying(true);
	EXPECT_FALSE(h.player.isPlayerPaused());

	// A row beyond the pattern moves to the next order without playing.
	h.player.setPatternPos(0, 70, false, true);
	h.ticks.clear();
	h.ticksN(2);
	EXPECT_EQ(h.ticks, (std::vector<PlayerHarness::Position>{{0, 70, 0}, {1, 0, 0}}));
}

TEST(PlayerBase, ChannelsPlayed)
{
	SongBuilder song(8);
	song.addPattern(4);
	song.setOrders({0});
	const qb_sint32 instrument = song.addInstrument(SongBuilder::loopedSquare());
	for (qb_sint32 ch = 0; ch < 8; ch++)
		song.note(0, 0, ch, 49, (qb_ubyte)instrument);

	PlayerHarness all;
	all.start(song.module());
	EXPECT_EQ(all.player.getPlayerNumChannels(), 8u);

	// Fewer channels than the song has: the rest of each row is not read.
	PlayerHarness two;
	two.player.startPlaying(&song.module(), false, 0, 0, 2);
	two.tick();
	two.packet();
	EXPECT_EQ(two.player.getPlayerNumChannels(), 2u);
	EXPECT_EQ(two.player.getNumActiveChannels(), 2);

	EXPECT_EQ(two.player.startPlaying(nullptr), -1);
}

TEST(PlayerBase, HaltCanResetTheVoicesKeepingMutes)
{
	SongBuilder song(2);
	song.addPattern(2);
	song.setOrders({0});
	song.header().speed = 1;
	const qb_sint32 instrument = song.addInstrument(SongBuilder::loopedSquare());
	song.note(0, 0, 0, 49, (qb_ubyte)instrument);
	song.note(0, 0, 1, 49, (qb_ubyte)instrument);
	for (bool reset : {false, true})
	{
		PlayerHarness h;
		h.player.setResetOnStop(reset);
		h.start(song.module());
		h.player.muteChannel(1, true);
		EXPECT_TRUE(h.runToHalt(10));
		EXPECT_EQ(h.voice(0).isPlaying(), !reset);
		EXPECT_TRUE(h.player.isChannelMuted(1));
	}
}

TEST(PlayerBaseDeathTest, OptionIndexIsChecked)
{
	PlayerSTD player(48000);
	EXPECT_TRUE(player.isEnabled(PlayModeSettings::PlayModeOptionPanning8xx));
	EXPECT_FALSE(player.isEnabled(PlayModeSettings::PlayModeOptionPanningE8x));
	EXPECT_TRUE(player.isEnabled(PlayModeSettings::PlayModeOptionForcePTPitchLimit));
	EXPECT_DEATH(player.isEnabled(PlayModeSettings::PlayModeOptionLast), "option>=PlayModeOptionFirst && option<PlayModeOptionLast");
	EXPECT_DEATH(player.enable((PlayModeSettings::PlayModeOptions)7, true), "option>=PlayModeOptionFirst");
}
