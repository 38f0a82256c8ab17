/*
 * Tests the IFF 8SVX and 16SV sample loader and saver. Helpers build a VHDR voice header and place
 * it with a BODY chunk in a FORM container, and the IFFFiles fixture either loads those bytes into
 * a song sample or saves a sample and returns the written file. The cases cover loop and one-shot
 * lengths, volume and pitch mapping, and the two delta-compressed encodings. They also cover the
 * priority of name chunks, a 16-bit save and reload, volume rounding across round trips, and
 * malformed or oversized input.
 */
#include "support/formats/ChunkFileBuilder.h"
#include "support/formats/SampleFileTest.h"
#include "quibbplay/samples/SampleLoaderIFF.h"
#include "support/formats/SampleTesting.h"
#include "support/files/TempDirectory.h"
#include "quibbplay/model/XModule.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
	Bytes voiceHeader(qb_uint32 oneShot, qb_uint32 repeat, qb_uint32 cycle, qb_uword rate, qb_ubyte compression, qb_uint32 volume)
	{
		ChunkFileBuilder vhdr(true);
		// VHDR holds the one-shot count, loop start (repeat), loop length (cycle), rate, an octave
		// count fixed at 1, the compression byte and a volume where 0x10000 is full, 20 bytes in
		// all.
		vhdr.u32(oneShot).u32(repeat).u32(cycle).u16(rate).u8(1).u8(compression).u32(volume);
		return vhdr.bytes();
	}

	Bytes svxFile(const Bytes& vhdr, const Bytes& body, const char* formType = "8SVX")
	{
		ChunkFileBuilder chunks(true);
		chunks.chunk("VHDR", vhdr).chunk("BODY", body);
		return chunks.container("FORM", formType);
	}

	class IFFFiles : public SampleFileTest<SampleLoaderIFF>
	{
	protected:
		// Loads always use the file name sample.iff, the preferred name from file name and channel
		// -1, while index picks the song slot.
		qb_sint32 load(const Bytes& file, qb_sint32 index = 0) { return loadFile(file, "sample.iff", "from file name", index, -1); }

		Bytes save(qb_sint32 index = 0) { return saveFile("saved.iff", index); }
	};
}

TEST_F(IFFFiles, PlainBodyLoadsWithLoopAndOneShotPadding)
{
	Bytes body(1000);
	for (size_t i = 0; i < body.size(); i++)
		body[i] = (qb_ubyte)(i * 7);
	// A rate of 16726, twice 8363, maps to relative note 12, an octave up, and the full volume
	// 0x10000 maps to 255.
	ASSERT_EQ(load(svxFile(voiceHeader(0, 200, 300, 16726, 0, 0x10000), body)), 0);
	const TXMSample& sample = song.samples[0];
	ASSERT_EQ(sample.length, 1000u);
	EXPECT_EQ(sample.getSampleValue(999), (qb_sbyte)(999 * 7));
	EXPECT_EQ(sample.loopStart, 200u);
	EXPECT_EQ(sample.loopLength, 300u);
	EXPECT_EQ(sample.type, TXMSample::TYPE_LOOP_FORWARD);
	EXPECT_EQ(sample.volume, 255);
	EXPECT_EQ(sample.panning, 0x80);
	EXPECT_EQ(sample.relativeNote, 12);
	EXPECT_EQ(sample.finetune, 0);
	EXPECT_STREQ(sample.name, "from file name");

	// A one-shot count of 1200 over a 1000-byte body pads the sample with zeros up to 1200, and
	// volume 0x8000 maps to 127.
	ASSERT_EQ(load(svxFile(voiceHeader(1200, 0, 0, 8363, 0, 0x8000), body)), 0);
	ASSERT_EQ(sample.length, 1200u) << "the one-shot count is the least data size";
	EXPECT_EQ(sample.getSampleValue(999), (qb_sbyte)(999 * 7));
	EXPECT_EQ(sample.getSampleValue(1000), 0);
	EXPECT_EQ(sample.getSampleValue(1199), 0);
	EXPECT_EQ(sample.type, 0) << "no loop without a loop length";
	EXPECT_EQ(sample.volume, 127);
}

TEST_F(IFFFiles, DeltaCompressedBodiesDecodeTwoValuesAByte)
{
	// The second byte, 0x10, sets the start value 16, which is not itself stored. Each later byte
	// gives two values as steps from the last, high nibble first: 0x88 adds 0 twice, 0x9F adds 1
	// then 21, 0x70 adds -1 then -34, and 0xF8 adds 21 then 0.
	ASSERT_EQ(load(svxFile(voiceHeader(0, 0, 0, 8363, 1, 0x10000), {0x00, 0x10, 0x88, 0x9F, 0x70, 0xF8})), 0);
	EXPECT_EQ(valuesOf(song.samples[0]), Values({16, 16, 17, 38, 37, 3, 24, 24}));

	// With compression 2, nibble F adds 64 and nibble 0 subtracts 128, giving 64 and -64. Then -64
	// - 128 = -192 wraps to 64, and nibble 7 subtracts 1 to give 63.
	ASSERT_EQ(load(svxFile(voiceHeader(0, 0, 0, 8363, 2, 0x10000), {0x00, 0x00, 0xF0, 0x07})), 0);
	EXPECT_EQ(valuesOf(song.samples[0]), Values({64, -64, 64, 63})) << "exponential steps wrap at 8 bits";

	ASSERT_EQ(load(svxFile(voiceHeader(0, 0, 0, 8363, 1, 0x10000), {0x00, 0x05})), 0);
	EXPECT_EQ(song.samples[0].length, 0u) << "a two-byte BODY holds only the start value";
}

TEST_F(IFFFiles, NameComesFromNameThenAnnotationThenPreferredName)
{
	const Bytes vhdr = voiceHeader(0, 0, 0, 8363, 0, 0x10000);
	ChunkFileBuilder both(true), annotated(true);
	// A NAME chunk wins over an earlier ANNO chunk, and ANNO alone, cut to 32 bytes, wins over the
	// preferred name.
	both.chunk("ANNO", {'a', 'n', 'n', 'o'}).chunk("NAME", {'s', 'n', 'a', 'r', 'e'}).chunk("VHDR", vhdr).chunk("BODY", {1});
	annotated.chunk("ANNO", Bytes(40, 'z')).chunk("VHDR", vhdr).chunk("BODY", {1});
	ASSERT_EQ(load(both.container("FORM", "8SVX")), 0);
	EXPECT_STREQ(song.samples[0].name, "snare");
	ASSERT_EQ(load(annotated.container("FORM", "8SVX")), 0);
	EXPECT_EQ(std::string(song.samples[0].name, 32), std::string(32, 'z'));
}

TEST_F(IFFFiles, SixteenBitSamplesRoundTripWithTheirLoop)
{
	Values values(1000);
	for (size_t i = 0; i < values.size(); i++)
		values[i] = (qb_sint32)(i * 61) - 30000;
	fillSample(song, 0, values, true);
	TXMSample& sample = song.samples[0];
	sample.type |= TXMSample::TYPE_LOOP_FORWARD;
	sample.loopStart = 100;
	sample.loopLength = 50;
	sample.volume = 255;
	std::memcpy(sample.name, "bass", 5);

	const Bytes saved = save();
	// 2078 bytes: 12 for the FORM header, 30 for NAME, 28 for VHDR and 2008 for BODY with two
	// bytes per value, so the FORM size is 2078 - 8 = 2070.
	ASSERT_EQ(saved.size(), 2078u);
	ChunkFileBuilder expectedHeader(true);
	// The name is written as a 22-byte NAME chunk, bass followed by zero padding.
	expectedHeader.tag("FORM").u32(2070).tag("16SV").tag("NAME").u32(22).tag("bass").u8(0).u8(0);
	// VHDR counts bytes, so the 1000 values, loop start 100 and loop length 50 become 2000, 200
	// and 100.
	expectedHeader.append(Bytes(16, 0)).chunk("VHDR", voiceHeader(2000, 200, 100, 8363, 0, 0x10000)).tag("BODY").u32(2000);
	EXPECT_EQ(Bytes(saved.begin(), saved.begin() + 78), expectedHeader.bytes());
	EXPECT_EQ(saved[78], (qb_ubyte)(values[0] & 0xFF)) << "16SV data are little-endian";

	ASSERT_EQ(load(saved, 1), 0);
	const TXMSample& loaded = song.samples[1];
	EXPECT_EQ(valuesOf(loaded), values);
	EXPECT_EQ(loaded.loopStart, 100u);
	EXPECT_EQ(loaded.loopLength, 50u);
	EXPECT_EQ(loaded.type, TXMSample::TYPE_16BIT | TXMSample::TYPE_LOOP_FORWARD);
	EXPECT_STREQ(loaded.name, "bass");
}

TEST_F(IFFFiles, VolumeLosesAStepPerRoundTrip)
{
	fillSample(song, 0, {1, 2, 3}, false);
	// Volume 255 is written as 0x10000 and 0 as 0, but 128 is written as 32896 and read back as
	// 127, so an in-between volume drops by one with each save and load.
	const struct
	{
		qb_ubyte volume;
		qb_uint32 written;
		qb_ubyte readBack;
	} cases[] = {{255, 0x10000, 255}, {128, 32896, 127}, {0, 0, 0}};
	for (const auto& c : cases)
	{
		song.samples[0].volume = c.volume;
		const Bytes saved = save();
		// The volume sits at byte 66 after 12 bytes of FORM header, 30 of NAME, 8 of VHDR header
		// and 16 of earlier VHDR fields, and it is read big-endian.
		const qb_uint32 written = (saved[66] << 24) | (saved[67] << 16) | (saved[68] << 8) | saved[69];
		EXPECT_EQ(written, c.written);
		// 81 bytes are the same 78 header bytes plus three 8-bit values.
		EXPECT_EQ(saved.size(), 81u) << "no pad byte behind odd data";
		ASSERT_EQ(load(saved, 1), 0);
		EXPECT_EQ(song.samples[1].volume, c.readBack);
		EXPECT_EQ(valuesOf(song.samples[1]), Values({1, 2, 3}));
	}
}

TEST_F(IFFFiles, UnreadableFilesLeaveTheSampleAsItWas)
{
	fillSample(song, 0, {4, 5}, false);
	qb_ubyte* before = song.samples[0].data;
	const Bytes vhdr = voiceHeader(0, 0, 0, 8363, 0, 0x10000);
	ChunkFileBuilder bodyFirst(true), shortHeader(true), wrapping(true), hugeBody(true);
	// The cases are BODY before VHDR, an 18-byte VHDR two short of 20, a compressed BODY without
	// its two leading bytes, compression on 16SV, compression 3, a non-8SVX form, a wrapping chunk
	// size, and a compressed BODY claiming more than the file holds.
	bodyFirst.chunk("BODY", {1, 2}).chunk("VHDR", vhdr);
	shortHeader.chunk("VHDR", Bytes(18, 0)).chunk("BODY", {1, 2});
	wrapping.chunkWithSize("JUNK", 0xFFFFFFF8, {}).chunk("VHDR", vhdr).chunk("BODY", {1});
	hugeBody.chunk("VHDR", voiceHeader(0, 0, 0, 8363, 1, 0)).chunkWithSize("BODY", 0xFFFFFFF8, {});

	const struct
	{
		const char* what;
		Bytes file;
	} cases[] = {
		{"BODY before VHDR", bodyFirst.container("FORM", "8SVX")},
		{"short VHDR", shortHeader.container("FORM", "8SVX")},
		{"compressed BODY under 2 bytes", svxFile(voiceHeader(0, 0, 0, 8363, 1, 0), {7})},
		{"compressed 16-bit BODY", svxFile(voiceHeader(0, 0, 0, 8363, 1, 0), {7, 7, 7}, "16SV")},
		{"unknown compression", svxFile(voiceHeader(0, 0, 0, 8363, 3, 0), {7, 7, 7})},
		{"other form type", svxFile(vhdr, {1}, "AIFF")},
		{"wrapping chunk size", wrapping.container("FORM", "8SVX")},
		{"huge compressed BODY", hugeBody.container("FORM", "8SVX")},
	};
	for (const auto& c : cases)
	{
		EXPECT_EQ(load(c.file), MODULE_LOAD_MALFORMED) << c.what;
		EXPECT_EQ(song.samples[0].data, before) << c.what;
		EXPECT_EQ(valuesOf(song.samples[0]), Values({4, 5})) << c.what;
	}
}

TEST_F(IFFFiles, HostileSizesLoadOnlyWhatTheFileHolds)
{
	ChunkFileBuilder hugeBody(true);
	// Uncompressed, a BODY claiming 0xFFFFFFF8 bytes loads only the four bytes present, while the
	// compressed one above is refused.
	hugeBody.chunk("VHDR", voiceHeader(0, 0, 0, 8363, 0, 0)).chunkWithSize("BODY", 0xFFFFFFF8, {1, 2, 3, 4});
	ASSERT_EQ(load(hugeBody.container("FORM", "8SVX")), 0);
	EXPECT_EQ(valuesOf(song.samples[0]), Values({1, 2, 3, 4}));

	std::string path = writeFileIn(dir, "name.iff", hugeBody.container("FORM", "8SVX"));
	EXPECT_EQ(SampleLoaderIFF(path.c_str(), song).getNumChannels(), 1);
	// Six bytes end inside the FORM header, so no channel is reported.
	path = writeFileIn(dir, "truncated.iff", Bytes({'F', 'O', 'R', 'M', 0, 0}));
	EXPECT_EQ(SampleLoaderIFF(path.c_str(), song).getNumChannels(), 0);
}
