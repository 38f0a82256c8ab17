/*
 * Tests SampleLoaderGeneric and SampleLoaderALL. The generic loader uses the format a file's
 * current contents identify and otherwise falls back to raw signed bytes, and it also saves in
 * WAV, IFF or raw form. The cases cover the raw load, the raw size limit, choosing the save format
 * by type, and failed saves. Each test writes its files into the fixture's TempDirectory and loads
 * them into its XModule song.
 */
#include "support/formats/ChunkFileBuilder.h"
#include "quibbplay/samples/SampleLoaderAIFF.h"
#include "quibbplay/samples/SampleLoaderALL.h"
#include "quibbplay/samples/SampleLoaderGeneric.h"
#include "quibbplay/samples/SampleLoaderIFF.h"
#include "quibbplay/samples/SampleLoaderWAV.h"
#include "support/formats/SampleTesting.h"
#include "support/files/TempDirectory.h"
#include "quibbplay/model/XModule.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace
{
	// This fixture only supplies a scratch directory and a song, so each test builds its loaders
	// directly.
	class SampleFiles : public testing::Test
	{
	protected:
		TempDirectory dir;
		XModule song;
	};
}

TEST_F(SampleFiles, AnyOtherFileLoadsAsRawSignedBytes)
{
	std::string text = writeFileIn(dir, "notes.txt", {'h', 0x80, 0xFF});
	std::string empty = writeFileIn(dir, "empty", {});
	// Volume, relative note and the 16-bit and loop flags are set beforehand to show which fields
	// a raw load keeps and which it resets.
	song.samples[0].volume = 99;
	song.samples[0].relativeNote = 3;
	song.samples[0].type = TXMSample::TYPE_16BIT | TXMSample::TYPE_LOOP_FORWARD;

	SampleLoaderGeneric loader(text.c_str(), song);
	EXPECT_TRUE(loader.identifySample());
	EXPECT_EQ(loader.getNumChannels(), 1);
	EXPECT_STREQ(loader.getChannelName(0), "");
	const std::string longName(40, 'n');
	loader.setPreferredDefaultName(longName.c_str());
	ASSERT_EQ(loader.loadSample(0, -1), 0);
	const TXMSample& sample = song.samples[0];
	// Each byte is one signed 8-bit value: 0x80 is -128 and 0xFF is -1.
	EXPECT_EQ(valuesOf(sample), Values({'h', -128, -1}));
	EXPECT_EQ(sample.type, 0);
	EXPECT_EQ(sample.flags, 3);
	EXPECT_EQ(sample.volume, 99) << "raw data keep volume and pitch";
	EXPECT_EQ(sample.relativeNote, 3);
	// The 40-character preferred name is cut to the 32-byte name field, with no byte left for a
	// terminator.
	EXPECT_EQ(std::string(sample.name, 32), std::string(32, 'n')) << "a long name fills the whole field";

	// An empty file still loads, giving a zero-length sample.
	ASSERT_EQ(SampleLoaderGeneric(empty.c_str(), song).loadSample(0, -1), 0);
	EXPECT_EQ(sample.length, 0u);

	// A missing file is malformed for the generic loader, and none of the WAV, IFF or AIFF loaders
	// identifies it.
	EXPECT_EQ(SampleLoaderGeneric(dir.file("missing").c_str(), song).loadSample(0, -1), MODULE_LOAD_MALFORMED);
	EXPECT_FALSE(SampleLoaderWAV(dir.file("missing").c_str(), song).identifySample());
	EXPECT_FALSE(SampleLoaderIFF(dir.file("missing").c_str(), song).identifySample());
	EXPECT_FALSE(SampleLoaderAIFF(dir.file("missing").c_str(), song).identifySample());
}

TEST_F(SampleFiles, RawFilesAreCutAtTheirLimit)
{
	// A sparse file: large on paper, cheap on disk.
	std::string huge = dir.file("huge.raw");
	int fd = ::open(huge.c_str(), O_CREAT | O_WRONLY, 0600);
	ASSERT_GE(fd, 0);
	ASSERT_EQ(::ftruncate(fd, 200000000), 0);
	// A nonzero byte is written at the last position the limit keeps, while the rest of the file
	// reads as zeros.
	ASSERT_EQ(::pwrite(fd, "\x05", 1, SampleLoaderALL::MAX_RAW_SIZE - 1), 1);
	::close(fd);
	ASSERT_EQ(SampleLoaderALL(huge.c_str(), song).loadSample(0, -1), 0);
	// The 200000000-byte file is cut to 104857600 bytes, which is MAX_RAW_SIZE, since the byte
	// written above is the last value kept.
	ASSERT_EQ(song.samples[0].length, 104857600u);
	EXPECT_EQ(song.samples[0].getSampleValue(104857599), 5);
}

TEST_F(SampleFiles, SavingPicksTheFormatByType)
{
	fillSample(song, 0, {1, -1, 256}, true);
	SampleLoaderGeneric generic("unused", song);
	// Type 0 writes a RIFF file, 1 a FORM file, and 3 raw little-endian 16-bit values, so 1, -1
	// and 256 become 01 00, FF FF and 00 01.
	const struct
	{
		qb_sint32 type;
		const char* start;
	} cases[] = {{0, "RIFF"}, {1, "FORM"}, {3, "\x01\x00\xFF\xFF\x00\x01"}};
	for (const auto& c : cases)
	{
		std::string path = dir.file("saved" + std::to_string(c.type));
		ASSERT_EQ(generic.saveSample(path.c_str(), 0, (SampleLoaderGeneric::OutputFiletypes)c.type), 0);
		Bytes bytes = readFileBytes(path);
		// The raw prefix is six bytes and contains zero bytes, so it is built with an explicit
		// length rather than read as a C string.
		const std::string start(c.start, c.type == 3 ? 6 : 4);
		EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + (qb_sint32)start.size()), start) << c.type;
	}
	EXPECT_EQ(readFileBytes(dir.file("saved3")).size(), 6u) << "raw files hold the values and nothing else";

	std::string never = dir.file("never");
	// An output type outside these, here 4, returns -9999 and creates nothing.
	EXPECT_EQ(generic.saveSample(never.c_str(), 0, (SampleLoaderGeneric::OutputFiletypes)4), -9999);
	EXPECT_FALSE(fileExists(never));
}

TEST_F(SampleFiles, FailedSavesLeaveExistingFilesAlone)
{
	fillSample(song, 0, {1, 2, 3}, false);
	const std::string target = writeFileIn(dir, "keep.wav", {'o', 'l', 'd'});
	SampleLoaderGeneric generic("unused", song);
	{
		// While diskFull exists, each of the three formats must report a failed save, and
		// afterwards the old file's bytes are checked as unchanged.
		FileSizeLimit diskFull(2);
		for (qb_sint32 type : {0, 1, 3})
			EXPECT_NE(generic.saveSample(target.c_str(), 0, (SampleLoaderGeneric::OutputFiletypes)type), 0) << type;
	}
	EXPECT_EQ(readFileBytes(target), Bytes({'o', 'l', 'd'}));
	// A target in a directory that does not exist also fails.
	EXPECT_NE(generic.saveSample(dir.file("no/such/dir.wav").c_str(), 0, SampleLoaderGeneric::OutputFiletypeWAV), 0);
}

TEST_F(SampleFiles, EveryCallChoosesTheFormatAnew)
{
	ChunkFileBuilder wav(false);
	wav.chunk("fmt ", ChunkFileBuilder(false).u16(1).u16(2).u32(8000).u32(32000).u16(4).u16(16).bytes()).chunk("data", Bytes(8, 0));
	std::string path = writeFileIn(dir, "changing", wav.container("RIFF", "WAVE"));
	// The same loader object answers from the file's current contents: a stereo WAV gives two
	// channels, and once the file is overwritten with three raw bytes, one channel with no name.
	SampleLoaderGeneric generic(path.c_str(), song);
	EXPECT_EQ(generic.getNumChannels(), 2);
	EXPECT_STREQ(generic.getChannelName(1), "Right");
	writeFileIn(dir, "changing", {1, 2, 3});
	EXPECT_EQ(generic.getNumChannels(), 1);
	EXPECT_STREQ(generic.getChannelName(1), "");
}
