/*
 * Tests ModuleServices rendering a built song to WAV files and to 16-bit buffers, per-channel
 * multitrack export and the names of its files, the split of a path into base and extension,
 * resampler lookup, and song length estimates. fourChannelSong puts one note per channel at rows
 * 0, 4, 8 and 12 of a single pattern, and parameters() renders at 48 kHz with resampler index 1.
 * The multitrack test checks that the channel files, with the muted channel rendered alone, add up
 * to the mix within rounding.
 */
#include "support/formats/SongBuilder.h"
#include "support/files/TempDirectory.h"
#include "support/audio/WAVData.h"

#include "editing/ModuleServices.h"
#include "editing/ResamplerHelper.h"
#include "editing/SongLengthEstimator.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>
#include <memory>

namespace
{
// Four channels, one note each at its own row, quiet enough that the sum
// never clips.
std::unique_ptr<SongBuilder> fourChannelSong(qb_uword rows = 32)
{
	std::unique_ptr<SongBuilder> song(new SongBuilder(4));
	SongBuilder::SampleSpec square = SongBuilder::loopedSquare();
	square.volume = 40;
	const qb_sint32 instrument = song->addInstrument(square);
	const qb_sint32 pattern = song->addPattern(rows);
	for (int channel = 0; channel < 4; channel++)
		song->note(pattern, channel * 4, channel, (qb_ubyte)(49 + channel * 5), (qb_ubyte)instrument);
	song->setOrders({(qb_ubyte)pattern});
	return song;
}

ModuleServices::WAVWriterParameters parameters()
{
	ModuleServices::WAVWriterParameters p;
	p.sampleRate = 48000;
	// Index 1 without ramping; the name test shows that the ramping flag selects a different type
	// for the same index.
	p.resamplerType = ResamplerHelper::getResamplerType(1, false);
	p.playMode = 4;
	return p;
}
}

TEST(ResamplerHelperTest, NamesAndKinds)
{
	// Ten resamplers, indexes 0 to 9; index 3 maps to type 6, or to 7 with ramping.
	EXPECT_EQ(10u, ResamplerHelper::getNumResamplers());
	EXPECT_STREQ("No interpolation", ResamplerHelper::getResamplerName(0, false));
	EXPECT_STREQ("A1200LED", ResamplerHelper::getResamplerName(9, true));
	EXPECT_EQ(nullptr, ResamplerHelper::getResamplerName(10, false));
	EXPECT_EQ(7, ResamplerHelper::getResamplerType(3, true));
	EXPECT_EQ(6, ResamplerHelper::getResamplerType(3, false));
	for (unsigned index = 0; index < 10; index++)
	{
		std::unique_ptr<ChannelMixer::ResamplerBase> resampler(ResamplerHelper::createResamplerFromIndex(index));
		ASSERT_NE(nullptr, resampler) << index;
		EXPECT_FALSE(resampler->isRamping()) << index;
	}
	// Index 11 is past the list, so nothing is created.
	EXPECT_EQ(nullptr, ResamplerHelper::createResamplerFromIndex(11));
}

TEST(ModuleServicesTest, ChannelFilesAreNamedAfterTheirChannelsAndSumToTheMix)
{
	std::unique_ptr<SongBuilder> song = fourChannelSong();
	ModuleServices services(&song->module());
	TempDirectory directory;
	ModuleServices::WAVWriterParameters p = parameters();
	const int frames = services.exportToWAV(directory.file("song.wav").c_str(), p);
	ASSERT_GT(frames, 0);

	// A nonzero entry mutes a channel; here channel 3 is muted.
	const qb_ubyte mutes[4] = {0, 0, 7, 0};
	p.muting = mutes;
	p.multiTrack = true;
	EXPECT_EQ(frames, services.exportToWAV(directory.file("song.wav").c_str(), p));
	// The mix file is written together with one file per unmuted channel, numbered from 01; the
	// muted channel 3 gets no file.
	EXPECT_EQ((std::vector<std::string>{"song.wav", "song_01.wav", "song_02.wav", "song_04.wav"}), directory.entries());

	const std::vector<qb_sword> mix = readWAVValues(directory.file("song.wav"));
	ASSERT_EQ((size_t)frames * 2, mix.size());
	std::vector<int> sum(mix.size(), 0);
	for (const char* name : {"song_01.wav", "song_02.wav", "song_03.wav", "song_04.wav"})
	{
		std::vector<qb_sword> channel = readWAVValues(directory.file(name));
		// song_03.wav was never written, so reading it yields nothing and channel 3 is rendered
		// separately.
		if (channel.empty())
		{
			// The muted channel's part of the mix, rendered alone.
			p.muting = nullptr;
			p.multiTrack = false;
			// Muting every channel but the third renders its share of the mix into an ordinary
			// stereo file.
			const qb_ubyte only3[4] = {1, 1, 0, 1};
			p.muting = only3;
			services.exportToWAV(directory.file("third.wav").c_str(), p);
			channel = readWAVValues(directory.file("third.wav"));
		}
		ASSERT_EQ(mix.size(), channel.size()) << name;
		for (size_t i = 0; i < mix.size(); i++)
			sum[i] += channel[i];
	}
	// Each file rounds its own output shift.
	for (size_t i = 0; i < mix.size(); i++)
		ASSERT_LE(std::abs(sum[i] - mix[i]), 4) << i;
}

TEST(ModuleServicesTest, MultiTrackNamesAndFailures)
{
	std::unique_ptr<SongBuilder> song = fourChannelSong(16);
	ModuleServices services(&song->module());
	TempDirectory directory;
	ModuleServices::WAVWriterParameters p = parameters();
	p.multiTrack = true;
	const qb_ubyte all[4] = {1, 1, 1, 1};
	p.muting = all;
	// With every channel muted the export returns 0 and creates no files.
	EXPECT_EQ(0, services.exportToWAV(directory.file("none.wav").c_str(), p));
	EXPECT_TRUE(directory.entries().empty());

	const qb_ubyte two[4] = {1, 0, 1, 0};
	p.muting = two;
	// A dot before the last separator is no extension.
	ASSERT_EQ(0, mkdir(directory.file("d.v2").c_str(), 0700));
	// "take" has no extension, so the channel files are take_02 and take_04 with nothing appended.
	EXPECT_GT(services.exportToWAV(directory.file("d.v2/take").c_str(), p), 0);
	EXPECT_TRUE(fileExists(directory.file("d.v2/take_02")));
	EXPECT_TRUE(fileExists(directory.file("d.v2/take_04")));
	EXPECT_FALSE(fileExists(directory.file("d.v2/take_01")));

	// A file that cannot be written (here a directory of that name) fails
	// the export; the other channels still get theirs.
	ASSERT_EQ(0, mkdir(directory.file("x_03.wav").c_str(), 0700));
	p.muting = nullptr;
	// Creating x_03.wav fails because a directory has that name, so the export returns -1, while
	// channels 1, 2 and 4 are still written.
	EXPECT_EQ(-1, services.exportToWAV(directory.file("x.wav").c_str(), p));
	for (const char* name : {"x_01.wav", "x_02.wav", "x_04.wav"})
		EXPECT_FALSE(readFileBytes(directory.file(name)).empty()) << name;
}

TEST(ModuleServicesTest, NamesSplitAtTheLastDotOfTheLastPart)
{
	struct Case
	{
		const char* name;
		const char* base;
		const char* extension;
	} cases[] = {
		{"song.wav", "song", ".wav"},
		{"song", "song", ""},
		{"a.b/c", "a.b/c", ""},
		{"a.b\\c", "a.b\\c", ""},
		{".wav", ".wav", ""},
		{"dir/.wav", "dir/", ".wav"},
		{"x.tar.wav", "x.tar", ".wav"},
	};
	// The split happens at the last dot after the last '/' or '\'; a name whose only dot is its
	// first character stays whole, while "dir/.wav" splits into "dir/" and ".wav".
	for (const Case& c : cases)
	{
		UxString base, extension;
		ModuleServices::splitExtension(c.name, base, extension);
		EXPECT_STREQ(c.base, base.getStrBuffer()) << c.name;
		EXPECT_STREQ(c.extension, extension.getStrBuffer()) << c.name;
	}
}

TEST(ModuleServicesTest, BufferRenderMatchesTheWAVData)
{
	std::unique_ptr<SongBuilder> song = fourChannelSong(16);
	ModuleServices services(&song->module());
	TempDirectory directory;
	ModuleServices::WAVWriterParameters p = parameters();
	const int frames = services.exportToWAV(directory.file("a.wav").c_str(), p);
	const std::vector<qb_sword> wav = readWAVValues(directory.file("a.wav"));

	// The extra ten values are filled with 0x5555 to show that nothing is written past the given
	// count.
	std::vector<qb_sword> stereo((size_t)frames * 2 + 10, 0x5555);
	EXPECT_EQ(frames, services.exportToBuffer16Bit(p, stereo.data(), (unsigned)frames * 2, false));
	EXPECT_EQ(wav, std::vector<qb_sword>(stereo.begin(), stereo.begin() + frames * 2));
	EXPECT_EQ(0x5555, stereo[(size_t)frames * 2]);

	std::vector<qb_sword> mono((size_t)frames, 0);
	// Mono output is the left and right sum shifted right by one, compared frame by frame.
	EXPECT_EQ(frames, services.exportToBuffer16Bit(p, mono.data(), (unsigned)frames, true));
	for (int i = 0; i < frames; i++)
		ASSERT_EQ((wav[2 * i] + wav[2 * i + 1]) >> 1, mono[i]) << i;
	// A short target takes what fits.
	std::vector<qb_sword> shortTarget(100, 0);
	// Only 100 values are written, yet the return is still the full frame count.
	EXPECT_EQ(frames, services.exportToBuffer16Bit(p, shortTarget.data(), 100, false));
	EXPECT_EQ(std::vector<qb_sword>(wav.begin(), wav.begin() + 100), shortTarget);

	EXPECT_EQ(frames, services.estimateWaveLengthInSamples(p));
	int length = 0;
	// The volume estimate stays within 1 to 256 and also reports the length in frames.
	const int volume = services.estimateMixerVolume(p, &length);
	EXPECT_EQ(frames, length);
	EXPECT_GT(volume, 0);
	EXPECT_LE(volume, 256);
}

TEST(ModuleServicesTest, SongLengthIsWholeSecondsRoundedDown)
{
	// Speed 5 at 125 BPM: 0.1 s a row.
	for (const auto& c : {std::make_pair(100, 10), std::make_pair(109, 10), std::make_pair(120, 12)})
	{
		SongBuilder song(4);
		song.header().speed = 5;
		song.header().tempo = 125;
		song.setOrders({(qb_ubyte)song.addPattern((qb_uword)c.first)});
		ModuleServices services(&song.module());
		// -1 until estimateSongLength has run.
		EXPECT_EQ(-1, services.getEstimatedSongLength());
		services.estimateSongLength();
		// 100 rows is 10 s, 109 rows is 10.9 s rounded down to 10, and 120 rows is 12 s.
		EXPECT_EQ(c.second, services.getEstimatedSongLength()) << c.first;
		SongLengthEstimator estimator(&song.module());
		// A copy-constructed estimator gives the same result as one built directly.
		SongLengthEstimator copy(estimator);
		EXPECT_EQ(c.second, copy.estimateSongLengthInSeconds());
	}
}
