// The facade's operations on a live player: every setting must reach the
// player that is playing (and one created later), heard in what the driver
// gets, and the position operations must move the song that plays.
#include "quibbplay/PlayerGeneric.h"
#include "support/audio/FakeAudioDriver.h"
#include "support/formats/SongBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
	const qb_uint32 RATE = 48000;
	// One tick at 125 BPM.
	const qb_uint32 FRAMES = 960;
	const qb_uint32 ORDERS = 4;
	const qb_uword ROWS = 8;
	// Speed 2: a row lasts two buffers, an order sixteen.
	const qb_uint32 BUFFERS_PER_ORDER = ROWS * 2;

	// Four orders of an 8-row pattern each; a looped square note starts in
	// channel 0 at row 0 of every pattern, with instrument 1 + pattern.
	struct LiveSong
	{
		SongBuilder song;

		LiveSong() : song(2)
		{
			std::vector<qb_ubyte> orders;
			for (qb_uint32 p = 0; p < ORDERS; p++)
			{
				const qb_sint32 instrument = song.addInstrument(SongBuilder::loopedSquare());
				song.addPattern(ROWS);
				song.note((qb_sint32)p, 0, 0, 49, (qb_ubyte)instrument);
				orders.push_back((qb_ubyte)p);
			}
			song.setOrders(orders);
			song.header().speed = 2;
		}
	};

	struct Live
	{
		FakeAudioDriver driver;
		PlayerGeneric facade;
		std::vector<qb_sword> out;

		Live() : facade((qb_sint32)RATE, &driver), out(FRAMES * 2)
		{
			facade.setBufferSize(FRAMES);
		}

		// Runs buffers device buffers; the last one stays in out.
		void run(qb_uint32 buffers = 1)
		{
			for (qb_uint32 i = 0; i < buffers; i++)
				driver.callback(out.data());
		}

		// Root mean square of one side (0 left, 1 right) of the last buffer.
		double level(int side) const
		{
			double sum = 0;
			for (size_t i = (size_t)side; i < out.size(); i += 2)
				sum += (double)out[i] * out[i];
			return std::sqrt(sum / (double)(out.size() / 2));
		}
		double level() const { return level(0) + level(1); }
	};
}

// Every setting given before the player exists or while it plays ends up
// in the player.
TEST(PlayerGenericLive, SettingsReachThePlayerBeforeAndDuringPlay)
{
	for (bool beforeStart : {true, false})
	{
		LiveSong s;
		Live live;
		if (!beforeStart)
		{
			ASSERT_EQ(live.facade.startPlaying(&s.song.module(), true), 0);
		}
		live.facade.setResamplerType(MixerSettings::ResamplerLinearRamping);
		live.facade.setPlayMode(PlayModeSettings::PlayModeProTracker2);
		live.facade.enable(PlayModeSettings::PlayModeOptionPanningE8x, true);
		live.facade.enable(PlayModeSettings::PlayModeOptionPanning8xx, false);
		live.facade.setAllowFilters(true);
		live.facade.setMasterVolume(200);
		live.facade.setPanningSeparation(100);
		live.facade.setSampleShift(2);
		if (beforeStart)
		{
			ASSERT_EQ(live.facade.startPlaying(&s.song.module(), true), 0);
		}

		const PlayerBase* player = live.facade.getPlayer();
		ASSERT_NE(player, nullptr);
		const char* when = beforeStart ? "set before the start" : "set while playing";
		EXPECT_EQ(player->getResamplerType(), MixerSettings::ResamplerLinearRamping) << when;
		EXPECT_EQ(player->getPlayMode(), PlayModeSettings::PlayModeProTracker2) << when;
		EXPECT_TRUE(player->isEnabled(PlayModeSettings::PlayModeOptionPanningE8x)) << when;
		EXPECT_FALSE(player->isEnabled(PlayModeSettings::PlayModeOptionPanning8xx)) << when;
		EXPECT_TRUE(player->getAllowFilters()) << when;
		EXPECT_EQ(player->getMasterVolume(), 200) << when;
		EXPECT_EQ(player->getPanningSeparation(), 100) << when;
		EXPECT_EQ(live.facade.getSampleShift(), 2) << when;
		EXPECT_TRUE(player->isRepeating()) << when;
		EXPECT_TRUE(live.facade.isInitialized()) << when;
	}
}

// Volume, mixing, output shift, panning and separation, and each resampler
// kind, changed while playing, change what is heard from the next buffer.
TEST(PlayerGenericLive, MixerSettingsAreHeardAtOnce)
{
	LiveSong s;
	Live live;
	ASSERT_EQ(live.facade.startPlaying(&s.song.module(), true), 0);
	live.run(2);
	const double loud = live.level();
	ASSERT_GT(loud, 100);

	live.facade.setMasterVolume(0);
	live.run();
	EXPECT_EQ(live.level(), 0);
	live.facade.setMasterVolume(256);
	live.run();
	EXPECT_NEAR(live.level(), loud, loud * 0.05);

	// Without mixing the song goes on, silently.
	live.facade.setDisableMixing(true);
	live.run(BUFFERS_PER_ORDER);
	EXPECT_EQ(live.level(), 0);
	EXPECT_EQ(live.facade.getOrder(), 1);
	live.facade.setDisableMixing(false);
	live.run();
	EXPECT_NEAR(live.level(), loud, loud * 0.05);

	// One more bit of output shift halves the output.
	live.facade.setSampleShift(live.facade.getSampleShift() + 1);
	live.run();
	EXPECT_NEAR(live.level(), loud / 2, loud * 0.05);
	live.facade.setSampleShift(live.facade.getSampleShift() - 1);

	// A channel panned hard left is heard left only at full separation and
	// in the middle without separation.
	live.facade.setPanning(0, 0);
	live.run(2);
	EXPECT_GT(live.level(0), 50);
	EXPECT_LT(live.level(1), live.level(0) * 0.05);
	live.facade.setPanningSeparation(0);
	live.run(2);
	EXPECT_NEAR(live.level(1), live.level(0), live.level(0) * 0.02);
	live.facade.setPanningSeparation(256);

	for (qb_sint32 kind = 0; kind < 4; kind++)
	{
		live.facade.setResamplerType((MixerSettings::ResamplerTypes)kind);
		EXPECT_EQ(live.facade.getResamplerType(), (MixerSettings::ResamplerTypes)kind);
		live.run(2);
		EXPECT_GT(live.level(0), 50) << "resampler kind " << kind;
	}
}

// Idle holds the song where it stands; repeat decides whether the song's
// end halts it; reset on stop silences the voices when it halts.
TEST(PlayerGenericLive, IdleRepeatAndResetOnStop)
{
	LiveSong s;
	Live live;
	ASSERT_EQ(live.facade.startPlaying(&s.song.module(), true), 0);
	live.run(3);
	live.facade.setIdle(true);
	EXPECT_TRUE(live.facade.isIdle());
	live.run();
	const qb_sint32 row = live.facade.getRow();
	live.run(BUFFERS_PER_ORDER);
	EXPECT_EQ(live.facade.getRow(), row);
	EXPECT_EQ(live.facade.getOrder(), 0);
	live.facade.setIdle(false);
	live.run(4);
	EXPECT_GT(live.facade.getRow(), row);

	// Repeating: past the end the song starts again.
	live.run(ORDERS * BUFFERS_PER_ORDER);
	EXPECT_FALSE(live.facade.hasSongHalted());
	EXPECT_TRUE(live.facade.isRepeating());

	// Not repeating: the song halts at its end; the last note rings on
	// unless reset on stop is set.
	for (bool reset : {false, true})
	{
		live.facade.resetOnStop(reset);
		live.facade.setRepeat(false);
		EXPECT_FALSE(live.facade.isRepeating());
		live.facade.setPatternPos(ORDERS - 1, 0);
		live.run(BUFFERS_PER_ORDER + 4);
		EXPECT_TRUE(live.facade.hasSongHalted()) << "reset on stop " << reset;
		EXPECT_EQ(live.level() > 100, !reset) << "reset on stop " << reset;
		live.facade.setRepeat(true);
		live.facade.restart();
		live.run(2);
	}
}

// Moving the song: position set, next and previous pattern, restart, one
// pattern alone, and the readers of what is heard.
TEST(PlayerGenericLive, PositionOperations)
{
	LiveSong s;
	Live live;
	ASSERT_EQ(live.facade.startPlaying(&s.song.module(), true), 0);
	live.run(2);
	TPlayerChannelInfo info;
	ASSERT_TRUE(live.facade.grabChannelInfo(0, info));
	EXPECT_EQ(info.note, 49);
	EXPECT_EQ(info.instrument, 1);
	EXPECT_GE(live.facade.getNumActiveChannels(), 1);
	EXPECT_EQ(live.facade.getNumAllocatedChannels(), 2u);
	EXPECT_EQ(live.facade.getSpeed(), 2);
	EXPECT_EQ(live.facade.getTempo(), 125);
	EXPECT_EQ(live.facade.getSampleCounter(), (qb_sint64)FRAMES * 2);

	live.facade.setPatternPos(2, 4);
	live.run();
	qb_sint32 order, row, tick;
	live.facade.getPosition(order, row, tick);
	EXPECT_EQ(order, 2);
	EXPECT_EQ(row, 4);
	EXPECT_EQ(live.facade.getLastUnvisitedPosition(), 2);

	live.facade.nextPattern();
	live.run();
	EXPECT_EQ(live.facade.getOrder(), 3);
	EXPECT_EQ(live.facade.getRow(), 0);
	live.facade.lastPattern();
	live.facade.lastPattern();
	live.run();
	EXPECT_EQ(live.facade.getOrder(), 1);
	ASSERT_TRUE(live.facade.grabChannelInfo(0, info));
	EXPECT_EQ(info.instrument, 2);

	live.facade.restart(0, 6);
	live.run();
	live.facade.getPosition(order, row);
	EXPECT_EQ(order, 0);
	EXPECT_EQ(row, 6);

	// Pattern 3 alone, over and over.
	live.facade.setPatternToPlay(3);
	live.facade.setPatternPos(0, 0);
	live.run(BUFFERS_PER_ORDER * 2 + 1);
	ASSERT_TRUE(live.facade.grabChannelInfo(0, info));
	EXPECT_EQ(info.instrument, 4);
	EXPECT_EQ(live.facade.getOrder(), 0);
	live.facade.setPatternToPlay(-1);

	// Cleared voices are silent until the next note.
	live.facade.resetChannels();
	live.run();
	EXPECT_EQ(live.level(), 0);
	EXPECT_EQ(live.facade.getNumActiveChannels(), 0);

	live.facade.resetSampleCounter();
	EXPECT_EQ(live.facade.getSampleCounter(), 0);
}

// The main volume a song set survives a new start only when asked to.
TEST(PlayerGenericLive, MainVolumeOnStart)
{
	LiveSong s;
	s.song.effect(0, 0, 1, 1, EffectSetGlobalVolume, 0x20);
	for (bool reset : {true, false})
	{
		Live live;
		live.facade.resetMainVolumeOnStartPlay(reset);
		ASSERT_EQ(live.facade.startPlaying(&s.song.module(), true), 0);
		// What is heard lags the first tick by a buffer.
		live.run(3);
		const qb_sint32 lowered = live.facade.getSongMainVolume();
		EXPECT_LT(lowered, 255);
		live.facade.stopPlaying();
		ASSERT_EQ(live.facade.startPlaying(&s.song.module(), true, 1), 0);
		live.run();
		EXPECT_EQ(live.facade.getSongMainVolume(), reset ? 255 : lowered) << "reset " << reset;
	}
}

// A new rate closes the device while playing; resumed, the song goes on
// from where it was, mixed at the new rate.
TEST(PlayerGenericLive, NewRateKeepsTheSong)
{
	LiveSong s;
	Live live;
	ASSERT_EQ(live.facade.startPlaying(&s.song.module(), true), 0);
	live.run(BUFFERS_PER_ORDER + 2);
	ASSERT_EQ(live.facade.getOrder(), 1);
	EXPECT_EQ(live.facade.adjustFrequency(44100), 0);
	EXPECT_EQ(live.facade.getMixFrequency(), 44100);
	EXPECT_EQ(live.facade.getPlayer()->getMixFrequency(), 44100);
	EXPECT_EQ(live.facade.beatPacketsToBufferSize(1), 176u);
	EXPECT_EQ(live.facade.resumePlaying(), 0);
	EXPECT_EQ(live.driver.getMixFrequency(), 44100u);
	live.run();
	EXPECT_EQ(live.facade.getOrder(), 1);
	// The reopened device starts without voices; the next note sounds.
	live.run(BUFFERS_PER_ORDER);
	EXPECT_EQ(live.facade.getOrder(), 2);
	EXPECT_GT(live.level(), 100);
}
