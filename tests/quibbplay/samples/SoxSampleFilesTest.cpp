// Sample files made by sox load with the values sox itself decodes from
// them, and files we write are read back by sox. Skipped without sox.
#include "quibbplay/samples/SampleLoaderGeneric.h"
#include "support/formats/SampleTesting.h"
#include "support/files/TempDirectory.h"
#include "quibbplay/model/XModule.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace
{
	// The order of these kinds must match rawFormats, which soxValues indexes by kind.
	enum RawKinds
	{
		RawUnsigned8,
		RawSigned8,
		RawSigned16,
		RawSigned24,
		RawSigned32,
		RawFloat32
	};

	struct RawFormat
	{
		const char* soxOptions;
		size_t bytes;
	};

	// The sox options that write each kind as raw data, little-endian where wider than a byte,
	// with the width in bytes of one value; soxValues steps through the raw file by that width.
	const RawFormat rawFormats[] = {
		{"-e unsigned-integer -b 8", 1},
		{"-e signed-integer -b 8", 1},
		{"-e signed-integer -b 16 -L", 2},
		{"-e signed-integer -b 24 -L", 3},
		{"-e signed-integer -b 32 -L", 4},
		{"-e floating-point -b 32 -L", 4},
	};

	// What our loader makes of one raw little-endian value of that kind.
	qb_sint32 convertRaw(RawKinds kind, const qb_ubyte* bytes)
	{
		// Wider integers keep only their top two bytes as a 16-bit value, so no integer kind
		// yields more than 16 bits. For a 24-bit value with bytes 0x34, 0x12, 0xFF only 0x12 and
		// 0xFF count, giving 0xFF12, which is −238.
		switch (kind)
		{
			case RawUnsigned8: return (qb_sbyte)(bytes[0] ^ 0x7F);
			case RawSigned8: return (qb_sbyte)bytes[0];
			case RawSigned16: return (qb_sword)(bytes[0] | (bytes[1] << 8));
			case RawSigned24: return (qb_sword)(bytes[1] | (bytes[2] << 8));
			case RawSigned32: return (qb_sword)(bytes[2] | (bytes[3] << 8));
			default:
			{
				float value;
				std::memcpy(&value, bytes, sizeof(value));
				// Truncates toward zero: 0.5 gives 16383, not 16384.
				return (qb_sint32)(value * 32767.0f);
			}
		}
	}

	class SoxSampleFiles : public testing::Test
	{
	protected:
		TempDirectory dir;
		XModule song;

		void SetUp() override
		{
			// Skipping here stops each test before it runs any sox command.
			if (!soxAvailable())
				GTEST_SKIP() << "sox is not installed";
		}

		// The values our loader should give for the file and channel, from
		// sox's own decoding of it.
		Values soxValues(const std::string& path, RawKinds kind, int channels, qb_sint32 channel)
		{
			// The raw copy is written beside the file, under the same name with .raw added.
			std::string raw = path + ".raw";
			EXPECT_TRUE(runQuietly("sox '" + path + "' -t raw " + rawFormats[kind].soxOptions + " '" + raw + "'"));
			Bytes bytes = readFileBytes(raw);
			const size_t width = rawFormats[kind].bytes;
			Values values;
			// Only whole frames are read, and a trailing partial frame is dropped; a frame holds
			// one value per channel, so 2 channels of 16-bit data step 4 bytes at a time.
			for (size_t at = 0; at + width * channels <= bytes.size(); at += width * channels)
			{
				const qb_sint32 left = convertRaw(kind, &bytes[at]);
				// Mono files ignore channel; in stereo, 0 takes the left value, 1 the right, and
				// any other value, such as −1, the mix of both.
				if (channels == 1 || channel == 0)
					values.push_back(left);
				else
				{
					const qb_sint32 right = convertRaw(kind, &bytes[at + width]);
					// Floats divide, truncating toward zero, while integers shift, rounding down,
					// so left −3 and right 0 give −1 as floats but −2 as integers.
					values.push_back(channel == 1 ? right : kind == RawFloat32 ? (left + right) / 2 : (left + right) >> 1);
				}
			}
			return values;
		}
	};
}

TEST_F(SoxSampleFiles, FilesMadeBySoxLoadWithSoxsValues)
{
	const struct
	{
		const char* what;
		const char* name;
		const char* soxOutput;
		RawKinds kind;
		int channels;
		qb_uint32 rate;
		qb_sint32 channel;
		bool sixteenBit;
	} cases[] = {
		{"8-bit unsigned mono WAV", "u8.wav", "-e unsigned-integer -b 8 -c 1", RawUnsigned8, 1, 8000, -1, false},
		{"16-bit stereo WAV, right", "s16.wav", "-e signed-integer -b 16 -c 2", RawSigned16, 2, 44100, 1, true},
		{"16-bit stereo WAV, mix", "s16.wav", "-e signed-integer -b 16 -c 2", RawSigned16, 2, 44100, -1, true},
		{"24-bit WAV", "s24.wav", "-t wavpcm -e signed-integer -b 24 -c 1", RawSigned24, 1, 22050, -1, true},
		{"24-bit stereo WAV, mix", "s24s.wav", "-t wavpcm -e signed-integer -b 24 -c 2", RawSigned24, 2, 22050, -1, true},
		{"32-bit integer WAV", "s32.wav", "-t wavpcm -e signed-integer -b 32 -c 1", RawSigned32, 1, 16000, -1, true},
		{"32-bit float WAV, left", "f32.wav", "-t wavpcm -e floating-point -b 32 -c 2", RawFloat32, 2, 48000, 0, true},
		{"32-bit float WAV, mix", "f32.wav", "-t wavpcm -e floating-point -b 32 -c 2", RawFloat32, 2, 48000, -1, true},
		// sox writes these in the extensible form by default.
		{"24-bit extensible WAV", "x24.wav", "-e signed-integer -b 24 -c 1", RawSigned24, 1, 22050, -1, true},
		{"32-bit float extensible WAV, mix", "xf32.wav", "-e floating-point -b 32 -c 2", RawFloat32, 2, 48000, -1, true},
		{"8SVX", "a.8svx", "-e signed-integer -b 8 -c 1", RawSigned8, 1, 8363, -1, false},
		{"16-bit stereo AIFF, left", "a.aiff", "-e signed-integer -b 16 -c 2", RawSigned16, 2, 22050, 0, true},
		{"16-bit stereo AIFF, mix", "a.aiff", "-e signed-integer -b 16 -c 2", RawSigned16, 2, 22050, -1, true},
		{"8-bit AIFF", "b.aiff", "-e signed-integer -b 8 -c 1", RawSigned8, 1, 11025, -1, false},
		{"AIFC", "c.aifc", "-e signed-integer -b 16 -c 1", RawSigned16, 1, 32000, -1, true},
	};
	// Each case makes a fresh 0.02-second tone with sox, takes sox's decoding of it as the
	// expected values, and loads it into sample slot 5; at 8000 Hz that is 160 frames.
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		const std::string path = dir.file(c.name);
		const std::string make = "sox -n -r " + std::to_string(c.rate) + " " + c.soxOutput + " '" + path +
			"' synth 0.02 sine 440 square 660 vol 0.95";
		ASSERT_TRUE(runQuietly(make));
		const Values expected = soxValues(path, c.kind, c.channels, c.channel);
		ASSERT_FALSE(expected.empty());

		SampleLoaderGeneric loader(path.c_str(), song);
		EXPECT_EQ(loader.getNumChannels(), c.channels);
		ASSERT_EQ(loader.loadSample(5, c.channel), 0);
		const TXMSample& sample = song.samples[5];
		EXPECT_EQ(valuesOf(sample), expected);
		EXPECT_EQ(sample.is16Bit(), c.sixteenBit);
		qb_sbyte finetune, relativeNote;
		// The rate is expected to come out as the relative note and finetune that convertc4spd
		// gives for it.
		XModule::convertc4spd(c.rate, &finetune, &relativeNote);
		EXPECT_EQ(sample.relativeNote, relativeNote);
		EXPECT_EQ(sample.finetune, finetune);
	}
}

TEST_F(SoxSampleFiles, FilesWeWriteAreReadBySox)
{
	// A 16-bit sine of amplitude 30000 and the same curve cut to 8 bits by a shift of 8, so both
	// samples hold 333 values.
	Values values(333);
	for (size_t i = 0; i < values.size(); i++)
		values[i] = (qb_sint32)(std::sin((double)i * 0.1) * 30000.0);
	fillSample(song, 0, values, true);
	Values bytes(values.size());
	for (size_t i = 0; i < values.size(); i++)
		bytes[i] = values[i] >> 8;
	fillSample(song, 1, bytes, false);
	// Sample 0 gets a ping-pong loop and sample 1 a relative note of 12; the cases expect sample 1
	// written at 16726 Hz, twice the 8363 Hz of sample 0.
	song.samples[0].type |= TXMSample::TYPE_LOOP_PINGPONG;
	song.samples[0].loopStart = 10;
	song.samples[0].loopLength = 100;
	song.samples[1].relativeNote = 12;

	const struct
	{
		const char* name;
		qb_sint32 index;
		SampleLoaderGeneric::OutputFiletypes type;
		const char* soxType;
		const char* rate;
		RawKinds kind;
	} cases[] = {
		{"loop16.wav", 0, SampleLoaderGeneric::OutputFiletypeWAV, "wav", "8363", RawSigned16},
		{"plain8.wav", 1, SampleLoaderGeneric::OutputFiletypeWAV, "wav", "16726", RawUnsigned8},
		{"plain8.8svx", 1, SampleLoaderGeneric::OutputFiletypeIFF, "8svx", "16726", RawSigned8},
	};
	SampleLoaderGeneric saver("unused", song);
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.name);
		const std::string path = dir.file(c.name);
		// soxi must report type, sample count and rate, each followed by a newline, and the values
		// must survive the round trip: the 8-bit WAV as unsigned bytes, the 8SVX as signed.
		ASSERT_EQ(saver.saveSample(path.c_str(), c.index, c.type), 0);
		EXPECT_EQ(commandOutput("soxi -t '" + path + "'"), std::string(c.soxType) + "\n");
		EXPECT_EQ(commandOutput("soxi -s '" + path + "'"), std::to_string(values.size()) + "\n");
		EXPECT_EQ(commandOutput("soxi -r '" + path + "'"), std::string(c.rate) + "\n");
		EXPECT_EQ(soxValues(path, c.kind, 1, -1), c.index == 0 ? values : bytes);
	}
}
