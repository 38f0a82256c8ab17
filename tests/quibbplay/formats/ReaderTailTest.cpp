// Songs followed by a tail of 5 GiB that the file holds as a hole: every
// reader loads or refuses each song as it does without the tail, and reads
// and allocates what it does without it, give or take the blocks that a
// file cursor reads whole where the file's end cut them short (counted,
// not timed; the benchmark times the loads).
#include "allocation/AllocationWatch.h"
#include "support/files/CountingFile.h"
#include "support/files/TempDirectory.h"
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

	struct Load
	{
		qb_sint32 result;
		qb_uint64 bytesRead;
		size_t largestAllocation;
	};

	Load load(const std::string& path, XModule& song)
	{
		CountingFile<XMFile> file(path.c_str());
		AllocationWatch watch;
		const qb_sint32 result = song.loadModule(file);
		return {result, file.bytesRead, watch.largest()};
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
