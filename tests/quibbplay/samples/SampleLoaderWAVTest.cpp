/*
 * Tests the WAV loader and saver by building little-endian RIFF files in memory from fmt, data and
 * smpl chunks and loading them through the WAVFiles fixture into a song sample. The cases cover
 * channel selection and mixing, the 8-bit byte mapping in both directions, and 24-bit, 32-bit and
 * float values reduced to 16 bits. They also cover loops from the sampler chunk, the sizes and
 * fields of written files, malformed or truncated files that must leave the old sample untouched,
 * oversized data sizes, odd-chunk padding, and the generic loader's fallback to raw data.
 */
#include "support/formats/ChunkFileBuilder.h"
#include "support/formats/SampleFileTest.h"
#include "quibbplay/samples/SampleLoaderGeneric.h"
#include "quibbplay/samples/SampleLoaderWAV.h"
#include "support/formats/SampleTesting.h"
#include "support/files/TempDirectory.h"
#include "quibbplay/model/XModule.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
	ChunkFileBuilder::Bytes formatChunk(qb_uword format, qb_uword channels, qb_uint32 rate, qb_uword bits)
	{
		ChunkFileBuilder fmt(false);
		// Block align is the bytes per frame, for example 2 channels of 16 bits give 4, and the
		// byte rate is the rate times that.
		const qb_uword blockAlign = (qb_uword)(channels * bits / 8);
		fmt.u16(format).u16(channels).u32(rate).u32(rate * blockAlign).u16(blockAlign).u16(bits);
		return fmt.bytes();
	}

	ChunkFileBuilder::Bytes samplerChunk(qb_uint32 loopType, qb_uint32 start, qb_uint32 end)
	{
		ChunkFileBuilder smpl(false);
		// These are the sampler header's nine fields: the fourth, 60, is the MIDI unity note and
		// the eighth, 1, is the loop count.
		for (qb_uint32 value : {0u, 0u, 0u, 60u, 0u, 0u, 0u, 1u, 0u})
			smpl.u32(value);
		// One loop record: identifier, type, start, end, fraction and play count.
		for (qb_uint32 value : {0u, loopType, start, end, 0u, 0u})
			smpl.u32(value);
		return smpl.bytes();
	}

	Bytes wavFile(qb_uword format, qb_uword channels, qb_uint32 rate, qb_uword bits, const Bytes& data)
	{
		ChunkFileBuilder chunks(false);
		chunks.chunk("fmt ", formatChunk(format, channels, rate, bits)).chunk("data", data);
		return chunks.container("RIFF", "WAVE");
	}

	// Each float's IEEE bits are stored low byte first, as in a WAV file.
	Bytes floatBytes(std::initializer_list<float> values)
	{
		Bytes bytes;
		for (float value : values)
		{
			qb_uint32 raw;
			std::memcpy(&raw, &value, sizeof(raw));
			for (int shift = 0; shift < 32; shift += 8)
				bytes.push_back((qb_ubyte)(raw >> shift));
		}
		return bytes;
	}

	class WAVFiles : public SampleFileTest<SampleLoaderWAV>
	{
	protected:
		// Loads name the file sample.wav with the preferred name kick.wav, and channel -1 mixes
		// the channels.
		qb_sint32 load(const Bytes& file, qb_sint32 channel = -1, qb_sint32 index = 0)
		{
			return loadFile(file, "sample.wav", "kick.wav", index, channel);
		}

		Bytes save(qb_sint32 index = 0) { return saveFile("saved.wav", index); }
	};
}

TEST_F(WAVFiles, StereoSixteenBitLoadsOneChannelOrTheMix)
{
	Bytes data;
	for (int frame = 0; frame < 1000; frame++)
	{
		// Frame 0 pairs 30000 with 29999, so the mix turns the odd sum 59999 into 29999.
		const qb_sint32 left = 30000 - frame, right = frame == 0 ? 29999 : -frame;
		for (qb_sint32 value : {left, right})
		{
			data.push_back((qb_ubyte)value);
			data.push_back((qb_ubyte)(value >> 8));
		}
	}
	ASSERT_EQ(data.size(), 4000u);
	const Bytes file = wavFile(SampleLoaderWAV::FORMAT_PCM, 2, 44100, 16, data);

	// The last frame mixes to (29001 + -999) / 2 = 14001.
	const struct
	{
		qb_sint32 channel;
		qb_sint32 first, last;
	} cases[] = {{0, 30000, 29001}, {1, 29999, -999}, {-1, 29999, 14001}};
	for (const auto& c : cases)
	{
		ASSERT_EQ(load(file, c.channel), 0) << c.channel;
		const TXMSample& sample = song.samples[0];
		ASSERT_EQ(sample.length, 1000u);
		Values values = valuesOf(sample);
		EXPECT_EQ(values.front(), c.first) << "the mix of two large values is summed in 32 bits";
		EXPECT_EQ(values.back(), c.last) << c.channel;
		EXPECT_EQ(sample.type, TXMSample::TYPE_16BIT);
	}
	const TXMSample& sample = song.samples[0];
	// A 44100 rate maps to relative note 29 with finetune -28.
	EXPECT_EQ(sample.relativeNote, 29);
	EXPECT_EQ(sample.finetune, -28);
	EXPECT_EQ(sample.flags, 3);
	EXPECT_EQ(sample.volume, 255);
	EXPECT_EQ(sample.panning, 128);
	EXPECT_STREQ(sample.name, "kick.wav");
	EXPECT_EQ(song.getSamplePoolCount(), 1u) << "each load replaces the block of the one before";
}

TEST_F(WAVFiles, EightBitUnsignedDataRoundTripsThroughTheQuirkyXor)
{
	// Unsigned bytes map as if XORed with 0x7F: 0x80 becomes 0xFF (-1), 0xFF becomes 0x80 (-128)
	// and 0x00 becomes 0x7F (127).
	ASSERT_EQ(load(wavFile(SampleLoaderWAV::FORMAT_PCM, 1, 8363, 8, {0x80, 0xFF, 0x00})), 0);
	EXPECT_EQ(valuesOf(song.samples[0]), Values({-1, -128, 127}));
	EXPECT_EQ(song.samples[0].type, 0);

	ChunkFileBuilder chunks(false);
	// Saving maps the values back, so the file matches the built one byte for byte: 4 bytes of
	// WAVE, 24 of fmt and 11 of data make the RIFF size 39.
	chunks.chunk("fmt ", formatChunk(SampleLoaderWAV::FORMAT_PCM, 1, 8363, 8)).chunk("data", {0x80, 0xFF, 0x00}, false);
	EXPECT_EQ(save(), chunks.container("RIFF", "WAVE")) << "RIFF size 39, no pad byte behind the odd data chunk";
}

TEST_F(WAVFiles, WideAndFloatValuesKeepTheirUpperSixteenBits)
{
	// 24-bit 0x123456 and 32-bit 0x12345678 both keep 0x1234, 0x800000 gives -32768, 0xFFFFFFFF
	// gives -1, and the 24-bit pair 0x400000 and 0xC00000 mixes to 0. Floats scale by 32767 and
	// clamp, so 0.5 gives 16383, -2.0 gives -32768, 3.0 gives 32767, and 0.25 on the right gives
	// 8191.
	const struct
	{
		const char* what;
		qb_uword format, channels, bits;
		Bytes data;
		qb_sint32 channel;
		Values expected;
	} cases[] = {
		{"24-bit", 1, 1, 24, {0x56, 0x34, 0x12, 0x00, 0x00, 0x80}, -1, {0x1234, -32768}},
		{"32-bit", 1, 1, 32, {0x78, 0x56, 0x34, 0x12, 0xFF, 0xFF, 0xFF, 0xFF}, -1, {0x1234, -1}},
		{"24-bit stereo mix", 1, 2, 24, {0, 0, 0x40, 0, 0, 0xC0}, -1, {0}},
		{"float", 3, 1, 32, floatBytes({0.5f, -0.5f, 1.0f, -2.0f, 3.0f}), -1, {16383, -16383, 32767, -32768, 32767}},
		// The float mix divides the converted values; a shift would give -16384.
		{"float stereo mix", 3, 2, 32, floatBytes({-1.0f, 0.0f}), -1, {-16383}},
		{"float right", 3, 2, 32, floatBytes({-1.0f, 0.25f}), 1, {8191}},
	};
	for (const auto& c : cases)
	{
		ASSERT_EQ(load(wavFile(c.format, c.channels, 22050, c.bits, c.data), c.channel), 0) << c.what;
		EXPECT_EQ(valuesOf(song.samples[0]), c.expected) << c.what;
		EXPECT_EQ(song.samples[0].type, TXMSample::TYPE_16BIT) << c.what;
	}
}

TEST_F(WAVFiles, SamplerLoopEndIsExclusiveAndClippedToTheSample)
{
	// Loop end is exclusive, so 100 to 300 gives length 200, and an end of 5000 is clipped to the
	// 1000 values, giving length 900. Type 1 is ping-pong, type 7 sets no loop, and an empty range
	// leaves start and length at 0.
	const struct
	{
		qb_uint32 type, start, end;
		bool samplerFirst;
		qb_uint32 loopStart, loopLength;
		qb_ubyte loopBits;
	} cases[] = {
		{0, 100, 300, false, 100, 200, TXMSample::TYPE_LOOP_FORWARD},
		{0, 100, 5000, true, 100, 900, TXMSample::TYPE_LOOP_FORWARD},
		{1, 10, 20, false, 10, 10, TXMSample::TYPE_LOOP_PINGPONG},
		{7, 10, 20, false, 10, 10, 0},
		{0, 300, 300, false, 0, 0, 0},
	};
	for (const auto& c : cases)
	{
		ChunkFileBuilder chunks(false);
		chunks.chunk("fmt ", formatChunk(SampleLoaderWAV::FORMAT_PCM, 1, 8363, 8));
		// The smpl chunk goes before or after data to show the loop is applied either way.
		if (c.samplerFirst)
			chunks.chunk("smpl", samplerChunk(c.type, c.start, c.end));
		chunks.chunk("data", Bytes(1000, 0x80));
		if (!c.samplerFirst)
			chunks.chunk("smpl", samplerChunk(c.type, c.start, c.end));
		ASSERT_EQ(load(chunks.container("RIFF", "WAVE")), 0);
		const TXMSample& sample = song.samples[0];
		EXPECT_EQ(sample.loopStart, c.loopStart) << c.start << "-" << c.end;
		EXPECT_EQ(sample.loopLength, c.loopLength) << c.start << "-" << c.end;
		EXPECT_EQ(sample.type & TXMSample::TYPE_LOOP_MASK, c.loopBits) << c.start << "-" << c.end;
	}
}

TEST_F(WAVFiles, WrittenFilesCarryRateSamplerChunkAndSizes)
{
	Values values(100);
	for (size_t i = 0; i < values.size(); i++)
		values[i] = (qb_sint32)i * 300 - 15000;
	fillSample(song, 0, values, true);
	Bytes plain = save();
	// 244 bytes: 12 of RIFF header, 24 of fmt, 8 of data header and 200 for 100 16-bit values.
	ASSERT_EQ(plain.size(), 244u);
	EXPECT_EQ(plain[4], 236) << "RIFF size: data + 36";
	EXPECT_EQ(plain[40], 200) << "data size";

	TXMSample& sample = song.samples[0];
	sample.type |= TXMSample::TYPE_LOOP_FORWARD;
	sample.loopStart = 0;
	sample.loopLength = 50;
	Bytes looped = save();
	// The loop adds a 68-byte smpl chunk (8 of header, 36 of sampler fields and 24 for one loop),
	// written before data at byte 36.
	ASSERT_EQ(looped.size(), 312u);
	EXPECT_EQ(looped[4], 304 & 0xFF) << "RIFF size with the sampler chunk";
	EXPECT_EQ(looped[5], 304 >> 8);
	EXPECT_EQ(std::string(looped.begin() + 36, looped.begin() + 40), "smpl");
	// The rate sits at byte 24 of the fmt body that starts at 20. The sampler body starts at 44,
	// so its period is at 52, the loop count at 72, and the loop start and end at 88 and 92.
	EXPECT_EQ(looped[24] | (looped[25] << 8), 8363) << "the C-4 rate of relative note 0, finetune 0";
	const qb_uint32 period = looped[52] | (looped[53] << 8) | (looped[54] << 16) | (looped[55] << 24);
	EXPECT_EQ(period, 119574u) << "1e9 / 8363";
	EXPECT_EQ(looped[72], 1) << "one loop";
	EXPECT_EQ(looped[88], 0) << "loop start";
	EXPECT_EQ(looped[92], 50) << "loop end = start + length";

	// Loading the saved file into slot 1 brings back the values and the loop, with end 50 read as
	// exclusive.
	ASSERT_EQ(load(looped, -1, 1), 0);
	EXPECT_EQ(valuesOf(song.samples[1]), values);
	EXPECT_EQ(song.samples[1].loopLength, 50u);
	EXPECT_EQ(song.samples[1].type, TXMSample::TYPE_16BIT | TXMSample::TYPE_LOOP_FORWARD);
}

TEST_F(WAVFiles, UnreadableFilesLeaveTheSampleAsItWas)
{
	fillSample(song, 0, {1, 2, 3}, false);
	qb_ubyte* before = song.samples[0].data;

	ChunkFileBuilder emptyData(false);
	// A zero-length data chunk is refused even with a valid sampler loop behind it.
	emptyData.chunk("fmt ", formatChunk(SampleLoaderWAV::FORMAT_PCM, 1, 8363, 8)).chunk("data", {}).chunk("smpl", samplerChunk(0, 0, 2));
	ChunkFileBuilder noData(false);
	noData.chunk("fmt ", formatChunk(SampleLoaderWAV::FORMAT_PCM, 1, 8363, 8));
	ChunkFileBuilder shortFormat(false);
	// A 14-byte fmt is two bytes short of the 16 that include the bit depth.
	shortFormat.chunk("fmt ", Bytes(14, 1)).chunk("data", {1, 2});
	// A size that wraps a 32-bit position back onto this chunk's header.
	ChunkFileBuilder wrapping(false);
	wrapping.chunkWithSize("JUNK", 0xFFFFFFF8, {}).chunk("fmt ", formatChunk(1, 1, 8363, 8)).chunk("data", {1});
	ChunkFileBuilder wrappingAfterFormat(false);
	wrappingAfterFormat.chunk("fmt ", formatChunk(1, 1, 8363, 8)).chunkWithSize("JUNK", 0xFFFFFFF8, {}).chunk("data", {1});
	// Cutting the 16-bit file to 45 bytes keeps the 44-byte header and one byte of the first
	// value, so no whole value remains.
	Bytes truncated = wavFile(1, 1, 8363, 16, Bytes(100, 0));
	truncated.resize(45);

	const struct
	{
		const char* what;
		Bytes file;
	} cases[] = {
		{"empty data chunk", emptyData.container("RIFF", "WAVE")},
		{"no data chunk", noData.container("RIFF", "WAVE")},
		{"short format chunk", shortFormat.container("RIFF", "WAVE")},
		{"six channels", wavFile(1, 6, 8363, 16, Bytes(24, 0))},
		{"12 bits", wavFile(1, 1, 8363, 12, Bytes(24, 0))},
		{"format 2", wavFile(2, 1, 8363, 16, Bytes(24, 0))},
		{"not WAVE", noData.container("RIFF", "AVI ")},
		{"wrapping chunk size", wrapping.container("RIFF", "WAVE")},
		{"wrapping chunk size after the format", wrappingAfterFormat.container("RIFF", "WAVE")},
		{"truncated inside the first value", truncated},
	};
	for (const auto& c : cases)
	{
		EXPECT_EQ(load(c.file), MODULE_LOAD_MALFORMED) << c.what;
		EXPECT_EQ(song.samples[0].data, before) << c.what;
		EXPECT_EQ(valuesOf(song.samples[0]), Values({1, 2, 3})) << c.what;
	}
	const std::string missingPath = dir.file("missing.wav");
	SampleLoaderWAV missing(missingPath.c_str(), song);
	// A missing file reports no channels and fails to load.
	EXPECT_EQ(missing.getNumChannels(), 0);
	EXPECT_EQ(missing.loadSample(0, -1), MODULE_LOAD_MALFORMED);
}

TEST_F(WAVFiles, AHugeDataSizeLoadsWhatTheFileHolds)
{
	ChunkFileBuilder chunks(false);
	// Stereo 16-bit data claiming 0xFFFFFFF8 bytes holds nine: the frames (1, 2) and (3, 4) plus
	// one byte that is dropped, so the right channel gives 2 and 4.
	chunks.chunk("fmt ", formatChunk(1, 2, 8363, 16)).chunkWithSize("data", 0xFFFFFFF8, {1, 0, 2, 0, 3, 0, 4, 0, 5});
	ASSERT_EQ(load(chunks.container("RIFF", "WAVE"), 1), 0);
	EXPECT_EQ(valuesOf(song.samples[0]), Values({2, 4})) << "whole frames only";
}

TEST_F(WAVFiles, OddChunksArePaddedAsRiffRequires)
{
	ChunkFileBuilder chunks(false);
	// LIST holds five bytes and is followed by one pad byte, which must be skipped to find fmt,
	// after which 0x80 and 0x81 map to -1 and -2.
	chunks.chunk("LIST", Bytes(5, 'x')).chunk("fmt ", formatChunk(1, 1, 8363, 8)).chunk("data", {0x80, 0x81});
	ASSERT_EQ(load(chunks.container("RIFF", "WAVE")), 0);
	EXPECT_EQ(valuesOf(song.samples[0]), Values({-1, -2}));
}

TEST_F(WAVFiles, ChannelsAndNamesFollowTheFormatChunk)
{
	std::string stereo = writeFileIn(dir, "stereo.wav", wavFile(1, 2, 8363, 16, Bytes(8, 0)));
	std::string mono = writeFileIn(dir, "mono.wav", wavFile(1, 1, 8363, 16, Bytes(8, 0)));
	std::string six = writeFileIn(dir, "six.wav", wavFile(1, 6, 8363, 16, Bytes(24, 0)));
	SampleLoaderWAV stereoLoader(stereo.c_str(), song), monoLoader(mono.c_str(), song), sixLoader(six.c_str(), song);
	EXPECT_EQ(stereoLoader.getNumChannels(), 2);
	EXPECT_EQ(monoLoader.getNumChannels(), 1);
	// Channel 0 is named Left even for mono, and a channel past the last has an empty name.
	EXPECT_STREQ(monoLoader.getChannelName(0), "Left");
	EXPECT_STREQ(stereoLoader.getChannelName(1), "Right");
	EXPECT_STREQ(stereoLoader.getChannelName(2), "");
	// Unlike the AIFF loader, the WAV loader does not identify a six-channel file at all.
	EXPECT_FALSE(sixLoader.identifySample());

	SampleLoaderGeneric generic(six.c_str(), song);
	EXPECT_EQ(generic.getNumChannels(), 1) << "six channels fall through to raw data";
	ASSERT_EQ(generic.loadSample(0, -1), 0);
	// The raw length equals the whole file size, headers included.
	EXPECT_EQ(song.samples[0].length, readFileBytes(six).size());
}
