// Songs followed by a tail of 5 GiB that the file holds as a hole: every
// reader loads or refuses each song as it does without the tail, and reads
// and allocates what it does without it, give or take the blocks that a
// file cursor reads whole where the file's end cut them short; and with a
// size, count or offset field at its extremes, no more than a song can
// cost (counted, not timed; the benchmark times the loads).
#include "allocation/AllocationWatch.h"
#include "support/files/CountingFile.h"
#include "support/files/TempDirectory.h"
#include "support/formats/ReaderTestSupport.h"
#include "support/formats/SongEquality.h"
#include "support/formats/TailedSongs.h"

#include "quibbplay/core/FileCursor.h"
#include "quibbplay/core/XMFile.h"
#include "quibbplay/model/XModule.h"

#include <gtest/gtest.h>

namespace
{
	const qb_uint64 TAIL_BYTES = (qb_uint64)5 << 30;
	const qb_uint64 SLACK_BYTES = 2 * FileCursor::BLOCK_SIZE;
	// What one load may read and allocate whatever a field claims: the
	// longest sample a song holds, and room for the rest of the song.
	const qb_uint64 SONG_COST_BOUND = (qb_uint64)300 << 20;

	struct Load
	{
		qb_sint32 result;
		qb_uint64 bytesRead;
		size_t largestAllocation;
		qb_uint64 allocated;
	};

	Load load(const std::string& path, XModule& song)
	{
		CountingFile<XMFile> file(path.c_str());
		AllocationWatch watch;
		const qb_sint32 result = song.loadModule(file);
		return {result, file.bytesRead, watch.largest(), watch.total()};
	}
}

TEST(ReaderTail, ASongsTailCostsNothing)
{
	TempDirectory directory;
	const std::string path = directory.file("song");
	for (const std::string& format : tailedFormats())
	{
		const std::vector<ReaderFixture> fixtures = fixturesOf(format);
		ASSERT_FALSE(fixtures.empty()) << format;
		for (const ReaderFixture& fixture : fixtures)
		{
			SCOPED_TRACE(fixture.name);
			XModule expected;
			XModule song;
			ASSERT_TRUE(writeWithTail(path, fixture.bytes, 0));
			const Load plain = load(path, expected);
			ASSERT_TRUE(writeWithTail(path, fixture.bytes, TAIL_BYTES));
			const Load tailed = load(path, song);
			EXPECT_EQ(tailed.result, plain.result);
			EXPECT_LE(tailed.bytesRead, plain.bytesRead + SLACK_BYTES);
			EXPECT_LE(tailed.largestAllocation, plain.largestAllocation + SLACK_BYTES);
			if (plain.result == MODULE_LOAD_OK)
			{
				EXPECT_EQ(SongEquality::describe(expected, song), "");
			}
		}
	}
}

// The 32-bit sizes and offsets. The narrower fields are counts and short
// lengths, whose largest values a song may have: the robustness test sets
// them to their extremes without a tail, the benchmark times them with one.
TEST(ReaderTail, NoSizeFieldCostsMoreThanASong)
{
	TempDirectory directory;
	const std::string path = directory.file("song");
	for (const std::string& format : tailedFormats())
	{
		const ReaderFixture fixture = sizeFieldFixture(format);
		for (const FieldLocation& field : fixture.sizeFields)
		{
			if (field.width != 4)
				continue;
			for (uint32_t value : extremesOf(field))
			{
				SCOPED_TRACE(fixture.name + " " + field.name + " = " + std::to_string(value));
				std::vector<uint8_t> bytes = fixture.bytes;
				putField(bytes, field.offset, value, field.width, field.bigEndian);
				ASSERT_TRUE(writeWithTail(path, bytes, TAIL_BYTES));
				XModule song;
				const Load tailed = load(path, song);
				EXPECT_LE(tailed.bytesRead, SONG_COST_BOUND);
				EXPECT_LE(tailed.allocated, SONG_COST_BOUND);
				if (tailed.result == MODULE_LOAD_OK)
				{
					EXPECT_TRUE(songKeepsInvariants(song));
				}
				else
				{
					EXPECT_TRUE(tailed.result == MODULE_LOAD_MALFORMED || tailed.result == MODULE_LOAD_UNKNOWN_FORMAT) << tailed.result;
				}
			}
		}
	}
}
