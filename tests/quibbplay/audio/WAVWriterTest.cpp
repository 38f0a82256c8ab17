/*
 * Tests WAVWriter as an audio driver using shared support helpers. render builds a MasterMixer
 * with a CountingDevice over the writer, advances the writer once per buffer and closes it. The
 * tests then read the file with readFileBytes and le16At/le32At to check header fields and
 * samples. Failure cases cover an unopenable path, /dev/full, a FileSizeLimit under which an
 * existing file must survive untouched, and a writer capped at 1000 data bytes.
 */
#include "support/formats/ByteWriter.h"
#include "quibbplay/audio/MasterMixer.h"
#include "support/audio/MixerTestSupport.h"
#include "support/files/TempDirectory.h"
#include "quibbplay/audio/WAVWriter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
	// Renders buffers of `frames` frames through a writer; the result of
	// closing the device.
	qb_sint32 render(WAVWriter& writer, qb_uint32 rate, qb_uint32 frames, qb_uint32 buffers, bool close = true)
	{
		MasterMixer mixer(rate, frames, 1, &writer);
		CountingDevice device;
		mixer.addDevice(&device);
		EXPECT_EQ(mixer.start(), 0);
		for (qb_uint32 i = 0; i < buffers; i++)
			writer.advance();
		mixer.stop();
		return close ? mixer.closeAudioDevice() : 0;
	}
}

TEST(WAVWriter, OneSecondAt44100)
{
	TempDirectory dir;
	const std::string path = dir.file("song.wav");
	{
		WAVWriter writer(path.c_str());
		ASSERT_TRUE(writer.hasFile());
		EXPECT_STREQ(writer.getDriverID(), "WAVWriter");
		EXPECT_EQ(render(writer, 44100, 441, 100), 0);
		EXPECT_EQ(writer.getNumPlayedSamples(), 44100);
	}
	const std::vector<qb_ubyte> b = readFileBytes(path);
	// 44100 frames × 4 bytes = 176400 data bytes. With the 44-byte header the file is 176444
	// bytes, and the RIFF size is that minus 8, or 176436.
	ASSERT_EQ(b.size(), 176444u);
	EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
	EXPECT_EQ(le32At(b, 4), 176436u);
	EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 16), "WAVEfmt ");
	EXPECT_EQ(le32At(b, 16), 16u);
	EXPECT_EQ(le16At(b, 20), 1u);
	EXPECT_EQ(le16At(b, 22), 2u);
	EXPECT_EQ(le32At(b, 24), 44100u);
	EXPECT_EQ(le32At(b, 28), 176400u);
	EXPECT_EQ(le16At(b, 32), 4u);
	EXPECT_EQ(le16At(b, 34), 16u);
	EXPECT_EQ(std::string(b.begin() + 36, b.begin() + 40), "data");
	EXPECT_EQ(le32At(b, 40), 176400u);
	for (qb_uint32 n = 0; n < 44100; n += 997)
	{
		// Every 997th frame: the left sample is the device's value for that frame and the right
		// sample is its negation, each cast to qb_sword for the sign.
		EXPECT_EQ((qb_sword)le16At(b, 44 + n * 4), CountingDevice::leftValue(n));
		EXPECT_EQ((qb_sword)le16At(b, 46 + n * 4), -CountingDevice::leftValue(n));
	}
}

TEST(WAVWriter, FinalHeaderCarriesTheRenderRate)
{
	TempDirectory dir;
	const std::string path = dir.file("song.wav");
	{
		WAVWriter writer(path.c_str());
		EXPECT_EQ(render(writer, 48000, 480, 10), 0);
	}
	const std::vector<qb_ubyte> b = readFileBytes(path);
	EXPECT_EQ(le32At(b, 24), 48000u);
	// 48000 × 4 = 192000 bytes per second, and 10 buffers of 480 frames make 4800 frames.
	EXPECT_EQ(le32At(b, 28), 192000u);
	EXPECT_EQ(le32At(b, 40), 4800u * 4);

	// Read back by an independent reader when one is installed.
	if (std::system("python3 -c 'import wave' 2>/dev/null") == 0)
	{
		std::string check = "python3 -c \"import wave,sys; w=wave.open('" + path +
			"'); sys.exit(0 if (w.getnchannels(),w.getsampwidth(),w.getframerate(),w.getnframes())==(2,2,48000,4800) else 1)\"";
		EXPECT_EQ(std::system(check.c_str()), 0);
	}
	if (std::system("command -v soxi >/dev/null 2>&1") == 0)
	{
		EXPECT_EQ(std::system(("test \"$(soxi -s " + path + " 2>/dev/null)\" = 4800").c_str()), 0);
	}
}

TEST(WAVWriter, UnopenablePathLeavesNoFile)
{
	WAVWriter writer("/nonexistent-directory/song.wav");
	EXPECT_FALSE(writer.hasFile());
	EXPECT_STREQ(writer.getDriverID(), "WAVWriter");
	EXPECT_EQ(writer.closeDevice(), -1);
}

TEST(WAVWriter, WriteErrorsAreReported)
{
	struct stat before;
	ASSERT_EQ(stat("/dev/full", &before), 0);
	ASSERT_TRUE(S_ISCHR(before.st_mode));
	{
		WAVWriter writer("/dev/full");
		ASSERT_TRUE(writer.hasFile());
		// 8 buffers of 4096 frames cannot be written to /dev/full, so closing returns -1.
		EXPECT_EQ(render(writer, 44100, 4096, 8), -1);
	}
	struct stat after;
	ASSERT_EQ(stat("/dev/full", &after), 0);
	EXPECT_TRUE(S_ISCHR(after.st_mode)) << "a device is written, never replaced";
}

TEST(WAVWriter, ExistingFileSurvivesAFailedRender)
{
	TempDirectory dir;
	const std::string path = dir.file("keep.wav");
	TempDirectory::writeFile(path, {'p', 'r', 'e', 'c', 'i', 'o', 'u', 's'});
	// A writer that is never closed leaves the target alone.
	{
		WAVWriter writer(path.c_str());
		ASSERT_TRUE(writer.hasFile());
	}
	// So does one whose writes fail: here the file size limit stops them.
	{
		// 2000 bytes is less than the 44 + 441 × 3 × 4 = 5336 bytes this render needs, so the
		// writes fail before close.
		FileSizeLimit limit(2000);
		WAVWriter writer(path.c_str());
		EXPECT_EQ(render(writer, 44100, 441, 3), -1);
	}
	const std::vector<qb_ubyte> b = readFileBytes(path);
	EXPECT_EQ(std::string(b.begin(), b.end()), "precious");
	// Only keep.wav may remain, which shows the failed render left no other file.
	EXPECT_EQ(dir.entries(), std::vector<std::string>{"keep.wav"}) << "no temporary file left";
	{
		WAVWriter writer(path.c_str());
		EXPECT_EQ(render(writer, 44100, 441, 3), 0);
		// render has already closed once, and closing again must report the same 0.
		EXPECT_EQ(writer.closeDevice(), 0) << "closing twice reports the same";
	}
	EXPECT_EQ(readFileBytes(path).size(), 44u + 441 * 3 * 4);
}

TEST(WAVWriter, DataStopsAtTheSizeLimit)
{
	TempDirectory dir;
	const std::string path = dir.file("long.wav");
	EXPECT_EQ(WAVWriter::MAX_DATA_BYTES, 0xFFFFFFD8u);
	{
		WAVWriter writer(path.c_str(), 1000);
		// 5 buffers of 100 frames would give 2000 data bytes. The cap keeps 1000, so the file is
		// 1044 bytes and the RIFF size is 1036.
		EXPECT_EQ(render(writer, 44100, 100, 5), 0);
	}
	const std::vector<qb_ubyte> b = readFileBytes(path);
	ASSERT_EQ(b.size(), 1044u);
	EXPECT_EQ(le32At(b, 4), 1036u);
	EXPECT_EQ(le32At(b, 40), 1000u);
}
