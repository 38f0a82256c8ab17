// Chunked songs followed by a long run of zeros or of empty chunks: the
// readers load or refuse them as they do without the run, and a
// run of zeros ends their walk at once instead of being read as millions
// of empty chunks (counted in size() calls, not timed; the benchmark times
// the loads from disk).
#include "support/files/MemoryFile.h"
#include "support/formats/PaddedChunkFiles.h"
#include "support/formats/SongEquality.h"

#include "quibbplay/core/ChunkWalker.h"

#include <gtest/gtest.h>

namespace
{
	const size_t RUN_BYTES = 8 << 20;

	class MeasuredFile : public MemoryFile
	{
	public:
		using MemoryFile::MemoryFile;

		qb_uint64 size() override
		{
			sizeCalls++;
			return MemoryFile::size();
		}

		int sizeCalls = 0;
	};

	struct Loaded
	{
		qb_sint32 result;
		int sizeCalls;
	};

	Loaded load(XModule& song, const std::vector<uint8_t>& bytes)
	{
		MeasuredFile file(std::vector<qb_ubyte>(bytes.begin(), bytes.end()));
		const qb_sint32 result = song.loadModule(file);
		return {result, file.sizeCalls};
	}
}

// Runs shorter than a chunk head, of a few heads (a download padded to a
// block) and of megabytes.
TEST(ReaderPadding, ZeroRunsCostNothing)
{
	const std::vector<PaddedChunkFile> plain = paddedChunkFiles(Padding::Zeros, 0);
	for (size_t run : {(size_t)4, (size_t)16, RUN_BYTES})
	{
		const std::vector<PaddedChunkFile> padded = paddedChunkFiles(Padding::Zeros, run);
		ASSERT_EQ(plain.size(), padded.size());
		for (size_t i = 0; i < padded.size(); i++)
		{
			SCOPED_TRACE(padded[i].name + ", " + std::to_string(run) + " bytes");
			XModule expected;
			XModule song;
			const Loaded without = load(expected, plain[i].bytes);
			const Loaded with = load(song, padded[i].bytes);
			EXPECT_EQ(with.result, without.result);
			EXPECT_EQ(with.sizeCalls, without.sizeCalls);
			if (with.result == MODULE_LOAD_OK)
			{
				EXPECT_EQ(SongEquality::describe(expected, song), "");
			}
		}
	}
}

TEST(ReaderPadding, EmptyChunksAreWalked)
{
	const std::vector<PaddedChunkFile> plain = paddedChunkFiles(Padding::EmptyChunks, 0);
	const std::vector<PaddedChunkFile> padded = paddedChunkFiles(Padding::EmptyChunks, 1 << 16);
	for (size_t i = 0; i < padded.size(); i++)
	{
		SCOPED_TRACE(padded[i].name);
		XModule expected;
		XModule song;
		const Loaded without = load(expected, plain[i].bytes);
		EXPECT_EQ(load(song, padded[i].bytes).result, without.result);
		if (without.result == MODULE_LOAD_OK)
		{
			EXPECT_EQ(SongEquality::describe(expected, song), "");
		}
	}
}

// A walk measures its file once, however many chunks it passes; a blank
// header ends it.
TEST(ChunkWalker, MeasuresOnceAndStopsAtABlankHeader)
{
	std::vector<qb_ubyte> bytes;
	for (int i = 0; i < 1000; i++)
	{
		bytes.insert(bytes.end(), {'J', 'U', 'N', 'K', 0, 0, 0, (qb_ubyte)(i % 2)});
		bytes.resize(bytes.size() + i % 2, 0x55);
	}
	bytes.insert(bytes.end(), 8, 0);
	bytes.insert(bytes.end(), {'D', 'A', 'T', 'A', 0, 0, 0, 0});
	MeasuredFile file(bytes);
	ChunkWalker walker(file, true, false);
	int chunks = 0;
	while (walker.readHeader() && walker.skip())
		chunks++;
	EXPECT_EQ(chunks, 1000);
	EXPECT_EQ(file.sizeCalls, 1);
}
