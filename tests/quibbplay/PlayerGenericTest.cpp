// The playback facade: its defaults and settings, buffer sizes, live
// playing through a driver, and offline rendering with order ranges,
// timestamps, muting, the peak and the render limit.
#include "quibbplay/audio/AudioDriver_NULL.h"
#include "support/audio/CaptureDriver.h"
#include "support/audio/FakeAudioDriver.h"
#include "quibbplay/PlayerGeneric.h"
#include "support/formats/SongBuilder.h"
#include "support/files/TempDirectory.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
	const qb_uint32 RATE = 48000;

	// orders over one 4-row pattern each, speed 1 and tempo 250 so that a
	// row takes two and a half packets; a note in channel 1 of row 0.
	struct RenderSong
	{
		SongBuilder song;

		explicit RenderSong(qb_uint32 orders) : song(2)
		{
			std::vector<qb_ubyte> list;
			const qb_sint32 instrument = song.addInstrument(SongBuilder::loopedSquare());
			for (qb_uint32 i = 0; i < orders; i++)
			{
				song.addPattern(4);
				song.note((qb_sint32)i, 0, 1, 49, (qb_ubyte)instrument);
				list.push_back((qb_ubyte)i);
			}
			song.setOrders(list);
			song.header().speed = 1;
			song.header().tempo = 250;
		}
	};

	struct Render
	{
		qb_sint32 frames;
		std::vector<qb_sint32> timestamps;
		std::vector<qb_sword> values;
	};

	Render render(PlayerGeneric& facade, XModule& module, qb_sint32 start, qb_sint32 end, const qb_ubyte* muting = nullptr,
		qb_uint32 mutingChannels = 0)
	{
		CaptureDriver driver;
		Render r;
		r.timestamps.assign(module.header.orderCount, 7);
		r.frames = facade.exportToWAV(nullptr, &module, start, end, muting, mutingChannels, nullptr, &driver, r.timestamps.data());
		r.values = driver.values;
		return r;
	}

	bool silent(const std::vector<qb_sword>& values)
	{
		for (qb_sword v : values)
		{
			if (v)
				return false;
		}
		return true;
	}

}

TEST(PlayerGeneric, Defaults)
{
	PlayerGeneric facade(44100);
	EXPECT_TRUE(facade.isEnabled(PlayModeSettings::PlayModeOptionPanning8xx));
	EXPECT_FALSE(facade.isEnabled(PlayModeSettings::PlayModeOptionPanningE8x));
	EXPECT_TRUE(facade.isEnabled(PlayModeSettings::PlayModeOptionForcePTPitchLimit));
	EXPECT_EQ(facade.getPlayMode(), PlayModeSettings::PlayModeAuto);
	EXPECT_EQ(facade.getMasterVolume(), 256);
	EXPECT_EQ(facade.getPanningSeparation(), 256);
	EXPECT_EQ(facade.getNumMaxVirChannels(), 256);
	EXPECT_EQ(facade.getResamplerType(), MixerSettings::ResamplerNearest);
	EXPECT_EQ(facade.getMixFrequency(), 44100);
	EXPECT_STREQ(facade.getCurrentAudioDriverName(), "SDLAudio");
	EXPECT_FALSE(facade.setCurrentAudioDriverByName("nonsense"));
	EXPECT_FALSE(facade.setCurrentAudioDriverByName(nullptr));
	EXPECT_TRUE(facade.hasSongHalted());
	EXPECT_EQ(facade.getSongMainVolume(), 255);
	EXPECT_FALSE(facade.isPlaying());
	EXPECT_EQ(facade.wasRenderTruncated(), false);
	EXPECT_EQ(facade.getRenderLimit(), 60u * 60 * 1000);

	// Without a player the facade reports the rate the mixer will use.
	EXPECT_EQ(PlayerGeneric(0).getMixFrequency(), 8000);
	EXPECT_EQ(PlayerGeneric(500000).getMixFrequency(), 96000);

	const MixerSettings::ResamplerTypes kinds[] = {MixerSettings::ResamplerNearest, MixerSettings::ResamplerNearestRamping,
		MixerSettings::ResamplerLinear, MixerSettings::ResamplerLinearRamping};
	for (int k = 0; k < 4; k++)
	{
		facade.setResamplerType((k & 2) != 0, (k & 1) != 0);
		EXPECT_EQ(facade.getResamplerType(), kinds[k]);
	}
	EXPECT_EQ(facade.beatPacketsToBufferSize(10), 10u * 176);
}

TEST(PlayerGenericDeathTest, OptionIndexIsCheckedWithTheSameText)
{
	PlayerGeneric facade(44100);
	EXPECT_DEATH(facade.isEnabled(PlayModeSettings::PlayModeOptionLast), "option>=PlayModeOptionFirst && option<PlayModeOptionLast");
	EXPECT_DEATH(facade.enable((PlayModeSettings::PlayModeOptions)7, true), "option>=PlayModeOptionFirst && option<PlayModeOptionLast");
}

TEST(PlayerGeneric, BufferSizes)
{
	RenderSong s(1);
	AudioDriver_NULL driver;
	PlayerGeneric facade((qb_sint32)RATE, &driver);
	// Without a mixer the flag does not change.
	facade.setPowerOfTwoCompensationFlag(true);
	EXPECT_FALSE(facade.getPowerOfTwoCompensationFlag());
	facade.setBufferSize(1000);
	ASSERT_EQ(facade.startPlaying(&s.song.module()), 0);
	ASSERT_NE(facade.getPlayer(), nullptr);
	EXPECT_EQ(facade.getPlayer()->getBufferSize(), 1000u);

	facade.setPowerOfTwoCompensationFlag(true);
	EXPECT_TRUE(facade.getPowerOfTwoCompensationFlag());
	EXPECT_EQ(facade.getPlayer()->getBufferSize(), 1024u);
	EXPECT_EQ(facade.getBufferSize(), 1000u);
	facade.setBufferSize(40000);
	EXPECT_EQ(facade.getPlayer()->getBufferSize(), 40000u);
	facade.adjustBufferSize(10);
	EXPECT_EQ(facade.getPlayer()->getBufferSize(), 2048u);
}

// A driver that grants another buffer size than asked for closes the
// player's device while the song starts; the song must play nevertheless.
TEST(PlayerGeneric, LivePlayingSurvivesAGrantedBufferSize)
{
	RenderSong s(1);
	FakeAudioDriver driver;
	driver.grantedValues = 1024;
	PlayerGeneric facade((qb_sint32)RATE, &driver);
	facade.setBufferSize(1024);
	ASSERT_EQ(facade.startPlaying(&s.song.module(), true), 0);
	EXPECT_EQ(facade.getPlayer()->getBufferSize(), 512u);
	EXPECT_TRUE(facade.getPlayer()->isPlaying());
	std::vector<qb_sword> output(2048);
	for (int i = 0; i < 20; i++)
		driver.callback(output.data());
	EXPECT_FALSE(silent(output));
	EXPECT_EQ(facade.getOrder(), 0);
	EXPECT_FALSE(facade.hasSongHalted());

	facade.pausePlaying();
	EXPECT_TRUE(facade.isPaused());
	EXPECT_EQ(facade.resumePlaying(), 0);
	EXPECT_FALSE(facade.isPaused());
	facade.stopPlaying();
	EXPECT_FALSE(facade.isPlaying());
}

TEST(PlayerGeneric, RenderRanges)
{
	RenderSong s(6);
	PlayerGeneric facade((qb_sint32)RATE);
	facade.setBufferSize(500);

	const Render all = render(facade, s.song.module(), 0, -1);
	ASSERT_GT(all.frames, 0);
	EXPECT_EQ((size_t)all.frames * 2, all.values.size());
	EXPECT_EQ(all.timestamps[0], 0);
	for (size_t i = 1; i < 6; i++)
		EXPECT_GT(all.timestamps[i], all.timestamps[i - 1]) << i;
	EXPECT_FALSE(facade.wasRenderTruncated());

	// Beyond the last order, or an end before the start: to the end.
	EXPECT_EQ(render(facade, s.song.module(), 0, 99).frames, all.frames);
	const Render tail = render(facade, s.song.module(), 5, 3);
	// Orders 1 to 4 are never reached; order 0 is, where the song ends.
	EXPECT_EQ(std::vector<qb_sint32>(tail.timestamps.begin() + 1, tail.timestamps.end()), (std::vector<qb_sint32>{-1, -1, -1, -1, 0}));
	EXPECT_EQ(tail.timestamps[0], tail.frames);
	EXPECT_LT(tail.frames, all.frames / 4);

	// An end order stops once a later order is heard.
	const Render part = render(facade, s.song.module(), 0, 2);
	EXPECT_EQ(std::vector<qb_sint32>(part.timestamps.begin(), part.timestamps.begin() + 3),
		std::vector<qb_sint32>(all.timestamps.begin(), all.timestamps.begin() + 3));
	EXPECT_EQ(part.timestamps[4], -1);
	EXPECT_LT(part.frames, all.frames);

	// A song that ends in the middle of the range ends the render there.
	s.song.effect(2, 1, 0, 1, EffectPositionJump, 0);
	const Render halted = render(facade, s.song.module(), 0, -1);
	EXPECT_EQ(std::vector<qb_sint32>(halted.timestamps.begin() + 3, halted.timestamps.end()), (std::vector<qb_sint32>{-1, -1, -1}));
	EXPECT_LT(halted.frames, part.frames);
}

TEST(PlayerGeneric, RenderRejects)
{
	RenderSong s(2);
	PlayerGeneric facade((qb_sint32)RATE);
	CaptureDriver driver;
	// No buffer size: a device-less driver would never advance.
	EXPECT_EQ(facade.exportToWAV(nullptr, &s.song.module(), 0, -1, nullptr, 0, nullptr, &driver), -1);
	facade.setBufferSize(512);
	EXPECT_EQ(facade.exportToWAV(nullptr, nullptr, 0, -1, nullptr, 0, nullptr, &driver), -1);
	TempDirectory dir;
	const std::string path = dir.file("rejected.wav");
	for (qb_sint32 start : {-1, 2, 300})
	{
		EXPECT_EQ(facade.exportToWAV(path.c_str(), &s.song.module(), start), -1) << start;
		EXPECT_FALSE(fileExists(path));
	}
	EXPECT_EQ(facade.exportToWAV("/nonexistent-directory/x.wav", &s.song.module()), -1);
	// A file that could not be written completely is a failure, not a count.
	EXPECT_EQ(facade.exportToWAV("/dev/full", &s.song.module()), -1);

	const std::string good = dir.file("good.wav");
	const qb_sint32 frames = facade.exportToWAV(good.c_str(), &s.song.module());
	ASSERT_GT(frames, 0);
	struct stat st;
	ASSERT_EQ(stat(good.c_str(), &st), 0);
	EXPECT_EQ(st.st_size, 44 + (off_t)frames * 4);
}

TEST(PlayerGeneric, Muting)
{
	RenderSong s(1);
	PlayerGeneric facade((qb_sint32)RATE);
	facade.setBufferSize(512);
	const qb_ubyte muteSecond[] = {0, 1};
	const qb_ubyte muteFirst[] = {1, 0};
	EXPECT_TRUE(silent(render(facade, s.song.module(), 0, -1, muteSecond, 2).values));
	EXPECT_FALSE(silent(render(facade, s.song.module(), 0, -1, muteFirst, 2).values));
	// A muting list longer than the song's channels is ignored.
	const qb_ubyte tooLong[] = {1, 1, 1};
	EXPECT_FALSE(silent(render(facade, s.song.module(), 0, -1, tooLong, 3).values));

	// Channels beyond the mixer's first 32 voices can be muted too.
	SongBuilder wide(40);
	wide.addPattern(4);
	wide.setOrders({0});
	wide.note(0, 0, 39, 49, (qb_ubyte)wide.addInstrument(SongBuilder::loopedSquare()));
	std::vector<qb_ubyte> muteLast(40, 0);
	muteLast[39] = 1;
	EXPECT_TRUE(silent(render(facade, wide.module(), 0, -1, muteLast.data(), 40).values));
}

TEST(PlayerGeneric, PeakProposesAMasterVolume)
{
	EXPECT_EQ(PlayerGeneric::masterVolumeForPeak(65536, 1), 256);
	EXPECT_EQ(PlayerGeneric::masterVolumeForPeak(131072, 1), 128);
	EXPECT_EQ(PlayerGeneric::masterVolumeForPeak(65536, 0), 128);
	EXPECT_EQ(PlayerGeneric::masterVolumeForPeak(1000, 0), 256);
	EXPECT_EQ(PlayerGeneric::masterVolumeForPeak(0, 0), 256);

	RenderSong s(1);
	PlayerGeneric facade((qb_sint32)RATE);
	facade.setBufferSize(512);
	facade.setMasterVolume(100);
	render(facade, s.song.module(), 0, -1);
	// Without peak measurement the master volume returns to 256.
	EXPECT_EQ(facade.getMasterVolume(), 256);

	// Eight loud voices in one channel pair overflow 16 bits.
	SongBuilder loud(8);
	loud.addPattern(8);
	loud.setOrders({0});
	SongBuilder::SampleSpec square = SongBuilder::loopedSquare(1024, 64);
	for (qb_sint32& v : square.values)
		v = v > 0 ? 127 : -128;
	const qb_sint32 instrument = loud.addInstrument(square);
	for (qb_sint32 ch = 0; ch < 8; ch++)
		loud.note(0, 0, ch, 49, (qb_ubyte)instrument);
	facade.setPeakAutoAdjust(true);
	render(facade, loud.module(), 0, -1);
	EXPECT_LT(facade.getMasterVolume(), 256);
	EXPECT_GT(facade.getMasterVolume(), 0);
}

// A song that never ends stops at the render limit and is
// reported as truncated; the file holds exactly what was rendered.
TEST(PlayerGeneric, RenderLimit)
{
	SongBuilder song(2);
	song.addPattern(5);
	song.setOrders({0});
	song.header().speed = 1;
	song.effect(0, 0, 0, 1, EffectPatternLoop, 1);
	song.effect(0, 1, 0, 1, EffectPatternLoop, 0);
	song.effect(0, 1, 1, 1, EffectPatternLoop, 1);
	song.effect(0, 2, 0, 1, EffectPatternBreak, 0x01);
	song.effect(0, 2, 1, 1, EffectPatternLoop, 0);
	song.note(0, 1, 0, 49, (qb_ubyte)song.addInstrument(SongBuilder::loopedSquare()));

	PlayerGeneric facade((qb_sint32)RATE);
	facade.setBufferSize(1000);
	facade.setRenderLimit(1500);
	TempDirectory dir;
	const std::string path = dir.file("limit.wav");
	const qb_sint32 frames = facade.exportToWAV(path.c_str(), &song.module());
	EXPECT_TRUE(facade.wasRenderTruncated());
	EXPECT_LE(frames, (qb_sint32)(RATE * 3 / 2));
	EXPECT_GT(frames, (qb_sint32)(RATE * 3 / 2) - 1000);
	struct stat st;
	ASSERT_EQ(stat(path.c_str(), &st), 0);
	EXPECT_EQ(st.st_size, 44 + (off_t)frames * 4);

	RenderSong ends(1);
	EXPECT_GT(facade.exportToWAV(path.c_str(), &ends.song.module()), 0);
	EXPECT_FALSE(facade.wasRenderTruncated());
}
