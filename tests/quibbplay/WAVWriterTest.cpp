/*
 * Tests a WAV file writer that acts as an audio driver. Each test builds a MasterMixer over the
 * writer with a CountingDevice and advances the writer once per buffer. It then closes the device
 * and reads the file back to check the 44-byte header fields and sample frames. Failure cases
 * cover an unopenable path, a device that refuses every write, a file size limit over an existing
 * file, and a writer capped at 1000 data bytes.
 */
#include "MasterMixer.h"
#include "MixerTestSupport.h"
#include "WAVWriter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
	std::vector<unsigned char> readFile(const std::string& path)
	{
		std::ifstream in(path, std::ios::binary);
		return std::vector<unsigned char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
	}

	qb_uint32 dword(const std::vector<unsigned char>& b, size_t at)
	{
		// The top byte is widened to qb_uint32 before the shift. An unsigned char promoted to int
		// and shifted by 24 would overflow int once it is 0x80 or more.
		return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | ((qb_uint32)b[at + 3] << 24);
	}

	// Returns the 16-bit field unsigned; callers cast it to qb_sword to get a negative sample
	// back.
	qb_uint32 word(const std::vector<unsigned char>& b, size_t at) { return b[at] | (b[at + 1] << 8); }

	class TempDir
	{
	public:
		TempDir()
		{
			char pattern[] = "/tmp/quibbplay-wav-XXXXXX";
			path = mkdtemp(pattern);
		}
		~TempDir() { std::system(("rm -rf " + path).c_str()); }
		std::string file(const char* name) const { return path + "/" + name; }
		std::string path;
	};

	// Renders buffers of `frames` frames through a writer; the result of
	// closing the device.
	qb_sint32 render(WAVWriter& writer, qb_uint32 rate, qb_uint32 frames, qb_uint32 buffers, bool close = true)
	{
		MasterMixer mixer(rate, frames, 1, &writer);
		CountingDevice device;
		mixer.addDevice(&device);
		EXPECT_EQ(mixer.start(), 0);
		// Each advance pulls one buffer of `frames` frames through the mixer into the writer, so
		// the file ends up holding buffers × frames frames.
		for (qb_uint32 i = 0; i < buffers; i++)
			writer.advance();
		mixer.stop();
		return close ? mixer.closeAudioDevice() : 0;
	}

	void writeText(const std::string& path, const char* text)
	{
		std::ofstream out(path, std::ios::binary);
		out << text;
	}
}

TEST(WAVWriter, OneSecondAt44100)
{
	TempDir dir;
	const std::string path = dir.file("song.wav");
	{
		WAVWriter writer(path.c_str());
		ASSERT_TRUE(writer.hasFile());
		EXPECT_STREQ(writer.getDriverID(), "WAVWriter");
		EXPECT_EQ(render(writer, 44100, 441, 100), 0);
		EXPECT_EQ(writer.getNumPlayedSamples(), 44100);
	}
	std::vector<unsigned char> b = readFile(path);
	// 44100 frames of two 16-bit channels is 44100 × 4 = 176400 data bytes, and the 44-byte header
	// brings the file to 176444.
	ASSERT_EQ(b.size(), 176444u);
	EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
	// The RIFF size counts everything after its own 8 bytes: 176444 − 8 = 176436.
	EXPECT_EQ(dword(b, 4), 176436u);
	EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 16), "WAVEfmt ");
	EXPECT_EQ(dword(b, 16), 16u);
	EXPECT_EQ(word(b, 20), 1u);
	EXPECT_EQ(word(b, 22), 2u);
	EXPECT_EQ(dword(b, 24), 44100u);
	EXPECT_EQ(dword(b, 28), 176400u);
	EXPECT_EQ(word(b, 32), 4u);
	EXPECT_EQ(word(b, 34), 16u);
	EXPECT_EQ(std::string(b.begin() + 36, b.begin() + 40), "data");
	EXPECT_EQ(dword(b, 40), 176400u);
	// Checks every 997th frame: the left sample is the device's value for that frame and the right
	// sample is its negation.
	for (qb_uint32 n = 0; n < 44100; n += 997)
	{
		EXPECT_EQ((qb_sword)word(b, 44 + n * 4), CountingDevice::leftValue(n));
		EXPECT_EQ((qb_sword)word(b, 46 + n * 4), -CountingDevice::leftValue(n));
	}
}

TEST(WAVWriter, FinalHeaderCarriesTheRenderRate)
{
	TempDir dir;
	const std::string path = dir.file("song.wav");
	{
		WAVWriter writer(path.c_str());
		EXPECT_EQ(render(writer, 48000, 480, 10), 0);
	}
	std::vector<unsigned char> b = readFile(path);
	EXPECT_EQ(dword(b, 24), 48000u);
	EXPECT_EQ(dword(b, 28), 192000u);
	EXPECT_EQ(dword(b, 40), 4800u * 4);

	// Read back by an independent reader when one is installed.
	if (std::system("python3 -c 'import wave' 2>/dev/null") == 0)
	{
		// The command exits 0 only when Python's wave module reads back two channels, two-byte
		// samples, 48000 Hz and 4800 frames.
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
		// /dev/full opens but fails its writes, so 8 buffers of 4096 frames cannot reach it and
		// closing reports -1.
		EXPECT_EQ(render(writer, 44100, 4096, 8), -1);
	}
	struct stat after;
	ASSERT_EQ(stat("/dev/full", &after), 0);
	EXPECT_TRUE(S_ISCHR(after.st_mode)) << "a device is written, never replaced";
}

TEST(WAVWriter, ExistingFileSurvivesAFailedRender)
{
	TempDir dir;
	const std::string path = dir.file("keep.wav");
	writeText(path, "precious");
	// A writer that is never closed leaves the target alone.
	{
		WAVWriter writer(path.c_str());
		ASSERT_TRUE(writer.hasFile());
	}
	// So does one whose writes fail: here the file size limit stops them.
	{
		struct rlimit saved;
		getrlimit(RLIMIT_FSIZE, &saved);
		struct rlimit small = saved;
		// A soft limit of 2000 bytes is below the 44 + 441 × 3 × 4 = 5336 bytes this render needs,
		// so a write fails partway.
		small.rlim_cur = 2000;
		// Writing past RLIMIT_FSIZE raises SIGXFSZ, which by default ends the process. Ignoring it
		// first makes the write fail with an error instead. Both settings are put back after the
		// render.
		signal(SIGXFSZ, SIG_IGN);
		setrlimit(RLIMIT_FSIZE, &small);
		WAVWriter writer(path.c_str());
		EXPECT_EQ(render(writer, 44100, 441, 3), -1);
		setrlimit(RLIMIT_FSIZE, &saved);
		signal(SIGXFSZ, SIG_DFL);
	}
	std::vector<unsigned char> b = readFile(path);
	EXPECT_EQ(std::string(b.begin(), b.end()), "precious");
	EXPECT_EQ(std::system(("test $(ls -A " + dir.path + " | wc -l) -eq 1").c_str()), 0) << "no temporary file left";
	{
		WAVWriter writer(path.c_str());
		EXPECT_EQ(render(writer, 44100, 441, 3), 0);
		// render has already closed the device once, and this second close must report the same 0.
		EXPECT_EQ(writer.closeDevice(), 0) << "closing twice reports the same";
	}
	EXPECT_EQ(readFile(path).size(), 44u + 441 * 3 * 4);
}

TEST(WAVWriter, DataStopsAtTheSizeLimit)
{
	TempDir dir;
	const std::string path = dir.file("long.wav");
	EXPECT_EQ(WAVWriter::MAX_DATA_BYTES, 0xFFFFFFD8u);
	{
		WAVWriter writer(path.c_str(), 1000);
		// 5 buffers of 100 frames would be 2000 data bytes; the writer built with 1000 keeps only
		// 1000, giving a 1044-byte file and a RIFF size of 1036.
		EXPECT_EQ(render(writer, 44100, 100, 5), 0);
	}
	std::vector<unsigned char> b = readFile(path);
	ASSERT_EQ(b.size(), 1044u);
	EXPECT_EQ(dword(b, 4), 1036u);
	EXPECT_EQ(dword(b, 40), 1000u);
}
