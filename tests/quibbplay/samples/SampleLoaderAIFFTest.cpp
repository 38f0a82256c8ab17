/*
 * Tests the AIFF and AIFC sample loader by building files in memory and loading them through the
 * SampleFileTest fixture into song.samples[0]. The helpers build the parts in order: an
 * extended-precision rate, a COMM chunk, an SSND chunk, and finally a FORM container of type AIFF
 * or AIFC. The cases cover channel selection and mixing, 8- and 16-bit data, rate decoding and
 * clamping, and AIFC byte-order tags. They also cover malformed input that must leave the old
 * sample untouched, oversized declared sizes, and identification, including the fallback to raw
 * data.
 */
#include "support/formats/ChunkFileBuilder.h"
#include "support/formats/SampleFileTest.h"
#include "quibbplay/samples/SampleLoaderAIFF.h"
#include "quibbplay/samples/SampleLoaderGeneric.h"
#include "support/formats/SampleTesting.h"
#include "support/files/TempDirectory.h"
#include "quibbplay/model/XModule.h"

#include <gtest/gtest.h>

namespace
{
	// An 80-bit extended value: sign and exponent, then the mantissa.
	Bytes extended(qb_uword exponent, qb_uint32 mantissaHigh, qb_uint32 mantissaLow = 0)
	{
		// AIFF numbers are big-endian, and every AIFF and IFF builder in these tests is made with
		// true, while the WAV ones use false.
		ChunkFileBuilder value(true);
		value.u16(exponent).u32(mantissaHigh).u32(mantissaLow);
		return value.bytes();
	}

	// The exponent 0x400D is 14 above the bias 0x3FFF, so the top 32 mantissa bits shifted right
	// by 31 - 14 = 17 give 0xAC440000 >> 17 = 22050.
	const Bytes RATE_22050 = extended(0x400D, 0xAC440000);

	Bytes commonChunk(qb_uword channels, qb_uint32 frames, qb_uword bits, const Bytes& rate, const char* compression = nullptr)
	{
		ChunkFileBuilder comm(true);
		// COMM holds the channel count, frame count, bits per value and the 10-byte rate, which is
		// 18 bytes for plain AIFF.
		comm.u16(channels).u32(frames).u16(bits).append(rate);
		// AIFC adds a four-byte compression tag and an empty name (a zero count byte and a pad
		// byte), which makes 24 bytes.
		if (compression)
			comm.tag(compression).u8(0).u8(0);
		return comm.bytes();
	}

	Bytes soundChunk(const Bytes& data, qb_uint32 offset = 0)
	{
		ChunkFileBuilder ssnd(true);
		// SSND starts with an offset and a block size, and the offset is filled with 0xEE bytes so
		// that any of them read as values would show up in the results.
		ssnd.u32(offset).u32(0).append(Bytes(offset, 0xEE)).append(data);
		return ssnd.bytes();
	}

	Bytes aiffFile(const Bytes& comm, const Bytes& ssnd)
	{
		ChunkFileBuilder chunks(true);
		chunks.chunk("COMM", comm).chunk("SSND", ssnd);
		return chunks.container("FORM", "AIFF");
	}

	Bytes aifcFile(const char* compression, const Bytes& ssnd, bool withVersion = true)
	{
		ChunkFileBuilder chunks(true);
		// With withVersion false the file is an AIFC without FVER, which the loader must not
		// identify.
		if (withVersion)
			chunks.chunk("FVER", {0xA2, 0x80, 0x51, 0x40});
		chunks.chunk("COMM", commonChunk(1, 2, 16, RATE_22050, compression)).chunk("SSND", ssnd);
		return chunks.container("FORM", "AIFC");
	}

	class AIFFFiles : public SampleFileTest<SampleLoaderAIFF>
	{
	protected:
		// Every load uses the file name sample.aif, the preferred name pad and sample index 0, and
		// channel -1 asks for the mean of all channels.
		qb_sint32 load(const Bytes& file, qb_sint32 channel = -1) { return loadFile(file, "sample.aif", "pad", 0, channel); }
	};
}

TEST_F(AIFFFiles, StereoFramesLoadByChannelOrAsTheirMean)
{
	ChunkFileBuilder data(true);
	for (int frame = 0; frame < 1000; frame++)
		data.u16((qb_uword)(30000 - frame)).u16((qb_uword)(frame == 0 ? 30000 : -frame));
	const Bytes file = aiffFile(commonChunk(2, 1000, 16, RATE_22050), soundChunk(data.bytes()));
	const struct
	{
		qb_sint32 channel, first, last;
	} cases[] = {{0, 30000, 29001}, {1, 30000, -999}, {-1, 30000, 14001}};
	for (const auto& c : cases)
	{
		ASSERT_EQ(load(file, c.channel), 0);
		const Values values = valuesOf(song.samples[0]);
		ASSERT_EQ(values.size(), 1000u);
		EXPECT_EQ(values.front(), c.first) << "the mix is summed in 32 bits, not wrapped";
		EXPECT_EQ(values.back(), c.last);
	}
	const TXMSample& sample = song.samples[0];
	EXPECT_EQ(sample.type, TXMSample::TYPE_16BIT);
	qb_sbyte finetune, relativeNote;
	// The expected pitch comes from the model's own conversion of 22050, so only the loader's use
	// of the rate is checked.
	XModule::convertc4spd(22050, &finetune, &relativeNote);
	EXPECT_EQ(sample.relativeNote, relativeNote);
	EXPECT_EQ(sample.finetune, finetune);
	EXPECT_STREQ(sample.name, "pad");
}

TEST_F(AIFFFiles, EightBitValuesAreSignedAndFramesLimitedByTheData)
{
	// With offset 4, the SSND header is followed by four 0xEE bytes, and COMM claims 99 frames
	// while three values remain, so three load, read as signed.
	ASSERT_EQ(load(aiffFile(commonChunk(1, 99, 8, RATE_22050), soundChunk({0x80, 0x7F, 0x01}, 4))), 0);
	EXPECT_EQ(valuesOf(song.samples[0]), Values({-128, 127, 1})) << "frames start behind the offset";
	EXPECT_EQ(song.samples[0].type, 0);

	// Stereo 8-bit with two frames: (-128 + -127) / 2 yields -128, so the halving rounds down
	// here, and (10 + 20) / 2 yields 15, while the third frame in the data is ignored.
	ASSERT_EQ(load(aiffFile(commonChunk(2, 2, 8, RATE_22050), soundChunk({0x80, 0x81, 10, 20, 30, 40}))), 0);
	EXPECT_EQ(valuesOf(song.samples[0]), Values({-128, 15})) << "the COMM frame count limits the data";
}

TEST_F(AIFFFiles, SampleRatesComeFromTheExtendedValue)
{
	// Raising the exponent by one doubles 22050, and the sign bit of 0xC00E still gives 44100. An
	// all-ones value and exponent 0x4040 (2 to the 65th) clamp to MAX_SAMPLE_RATE, and a zero
	// exponent or zero mantissa clamps to MIN_SAMPLE_RATE.
	const struct
	{
		Bytes value;
		qb_uint32 rate;
	} cases[] = {
		{RATE_22050, 22050},
		{extended(0x400E, 0xAC440000), 44100},
		{extended(0xC00E, 0xAC440000), 44100},
		{extended(0x7FFF, 0xFFFFFFFF, 0xFFFFFFFF), SampleLoaderAIFF::MAX_SAMPLE_RATE},
		{extended(0x4040, 0x80000000), SampleLoaderAIFF::MAX_SAMPLE_RATE},
		{extended(0x0000, 0x80000000), SampleLoaderAIFF::MIN_SAMPLE_RATE},
		{extended(0x3FFF, 0), SampleLoaderAIFF::MIN_SAMPLE_RATE},
	};
	for (const auto& c : cases)
		EXPECT_EQ(SampleLoaderAIFF::extendedToRate(c.value.data()), c.rate);
}

TEST_F(AIFFFiles, CompressionTypesSelectTheByteOrderOrAreRefused)
{
	// sowt stores each 16-bit value little-endian, so 34 12 reads as 0x1234, while twos keeps
	// big-endian order, and NONE loads too.
	ASSERT_EQ(load(aifcFile("sowt", soundChunk({0x34, 0x12, 0xFF, 0x7F}))), 0);
	EXPECT_EQ(valuesOf(song.samples[0]), Values({0x1234, 0x7FFF}));
	ASSERT_EQ(load(aifcFile("twos", soundChunk({0x12, 0x34, 0x80, 0x00}))), 0);
	EXPECT_EQ(valuesOf(song.samples[0]), Values({0x1234, -32768}));
	ASSERT_EQ(load(aifcFile("NONE", soundChunk({0x12, 0x34, 0x80, 0x00}))), 0);

	// Each of these other compression types, whether compressed or floating point, is refused as
	// malformed.
	for (const char* compression : {"ulaw", "alaw", "fl32", "ima4"})
		EXPECT_EQ(load(aifcFile(compression, soundChunk({1, 2, 3, 4}))), MODULE_LOAD_MALFORMED) << compression;
}

TEST_F(AIFFFiles, MalformedFilesLeaveTheSampleAsItWas)
{
	// The sample is filled first and its data pointer kept, so each failed load below can be
	// checked for leaving both the block and its values alone.
	fillSample(song, 0, {9, 8, 7}, false);
	qb_ubyte* before = song.samples[0].data;
	ChunkFileBuilder shortAifcComm(true), wrapping(true), noSound(true);
	// This AIFC has an FVER chunk but a plain 18-byte COMM without the compression tag, four bytes
	// short of the 22 an AIFC COMM needs.
	shortAifcComm.chunk("FVER", Bytes(4, 0)).chunk("COMM", commonChunk(1, 2, 16, RATE_22050)).chunk("SSND", soundChunk({1, 2}));
	// JUNK with size 0xFFFFFFF8 plus its 8-byte header adds 2 to the 32nd, so the next-chunk
	// position wraps to the same header.
	wrapping.chunkWithSize("JUNK", 0xFFFFFFF8, {}).chunk("COMM", commonChunk(1, 2, 8, RATE_22050)).chunk("SSND", soundChunk({1, 2}));
	noSound.chunk("COMM", commonChunk(1, 2, 8, RATE_22050));
	ChunkFileBuilder farOffset(true);
	// An SSND body whose offset of 3 points past its two data bytes.
	farOffset.u32(3).u32(0).u8(1).u8(2);
	const struct
	{
		const char* what;
		Bytes file;
	} cases[] = {
		{"COMM under 18 bytes", aiffFile(Bytes(16, 0), soundChunk({1, 2}))},
		{"AIFC COMM under 22 bytes", shortAifcComm.container("FORM", "AIFC")},
		{"AIFC without FVER", aifcFile("NONE", soundChunk({1, 2}), false)},
		{"three channels", aiffFile(commonChunk(3, 2, 8, RATE_22050), soundChunk(Bytes(6, 1)))},
		{"12 bits", aiffFile(commonChunk(1, 2, 12, RATE_22050), soundChunk(Bytes(4, 1)))},
		{"SSND offset beyond the chunk", aiffFile(commonChunk(1, 2, 8, RATE_22050), farOffset.bytes())},
		{"SSND under 8 bytes", aiffFile(commonChunk(1, 2, 8, RATE_22050), Bytes(6, 0))},
		{"no SSND", noSound.container("FORM", "AIFF")},
		{"wrapping chunk size", wrapping.container("FORM", "AIFF")},
	};
	for (const auto& c : cases)
	{
		EXPECT_EQ(load(c.file), MODULE_LOAD_MALFORMED) << c.what;
		EXPECT_EQ(song.samples[0].data, before) << c.what;
		EXPECT_EQ(valuesOf(song.samples[0]), Values({9, 8, 7})) << c.what;
	}
}

TEST_F(AIFFFiles, HugeSizesLoadWhatTheFileHolds)
{
	ChunkFileBuilder chunks(true);
	// COMM claims 0xFFFFFFFF frames and SSND claims 0xFFFFFFF8 bytes, yet the file ends after four
	// data bytes, so exactly those four load.
	chunks.chunk("COMM", commonChunk(1, 0xFFFFFFFF, 8, RATE_22050)).chunkWithSize("SSND", 0xFFFFFFF8, soundChunk({1, 2, 3, 4}));
	ASSERT_EQ(load(chunks.container("FORM", "AIFF")), 0);
	EXPECT_EQ(valuesOf(song.samples[0]), Values({1, 2, 3, 4}));
}

TEST_F(AIFFFiles, IdentificationNeedsTheChunksAndReportsTheStatedChannels)
{
	std::string stereo = writeFileIn(dir, "stereo.aif", aiffFile(commonChunk(2, 1, 16, RATE_22050), soundChunk({0, 0, 0, 0})));
	std::string six = writeFileIn(dir, "six.aif", aiffFile(commonChunk(6, 1, 16, RATE_22050), soundChunk(Bytes(12, 0))));
	std::string unversioned = writeFileIn(dir, "plain.aifc", aifcFile("NONE", soundChunk({1, 2, 3, 4}), false));
	SampleLoaderAIFF stereoLoader(stereo.c_str(), song), sixLoader(six.c_str(), song), unversionedLoader(unversioned.c_str(), song);
	EXPECT_EQ(stereoLoader.getNumChannels(), 2);
	EXPECT_STREQ(stereoLoader.getChannelName(0), "Left");
	EXPECT_STREQ(stereoLoader.getChannelName(1), "Right");
	EXPECT_STREQ(stereoLoader.getChannelName(-1), "");
	EXPECT_EQ(sixLoader.getNumChannels(), 6);
	// getNumChannels reports the six channels stated in COMM, but loading accepts only one or two,
	// as the three-channel case above also shows.
	EXPECT_EQ(sixLoader.loadSample(0, -1), MODULE_LOAD_MALFORMED);
	EXPECT_FALSE(unversionedLoader.identifySample());

	// The generic loader loads this file with all its bytes, headers included, as raw 8-bit data.
	SampleLoaderGeneric generic(unversioned.c_str(), song);
	EXPECT_EQ(generic.loadSample(0, -1), 0);
	EXPECT_EQ(song.samples[0].length, readFileBytes(unversioned).size()) << "an AIFC without FVER loads as raw data";

	SampleLoaderGeneric saver(stereo.c_str(), song);
	std::string target = dir.file("never.aif");
	// Saving as AIFF reports success with result 0 but creates no file.
	EXPECT_EQ(saver.saveSample(target.c_str(), 0, SampleLoaderGeneric::OutputFiletypeAIFF), 0);
	EXPECT_FALSE(fileExists(target)) << "AIFF is never written";
}
