// Memory running out inside a reader: each allocation a load makes fails
// in turn (operator new throws, its nothrow form gives null), for the
// fixture songs of every reader. The load answers out of memory, or, when
// the reader could do without what it did not get, loads the song as it
// does with memory enough; it never ends the program (nor leaks what it
// had, which the sanitized run checks).
#include "allocation/FailingAllocations.h"
#include "support/files/MemoryFile.h"
#include "support/files/TempDirectory.h"
#include "support/formats/ReaderFixtures.h"
#include "support/formats/SongEquality.h"
#include "support/formats/TailedSongs.h"

#include "quibbplay/core/XMFile.h"
#include "quibbplay/model/XModule.h"

#include <gtest/gtest.h>

#include <algorithm>

TEST(ReaderOutOfMemory, EachAllocationOfEveryReaderFailsTheLoadOrNothing)
{
	XModule song;
	for (const ReaderFixture& fixture : readerFixtures())
	{
		SCOPED_TRACE(fixture.name);
		XModule expected;
		{
			MemoryFile file(fixture.bytes);
			ASSERT_EQ(MODULE_LOAD_OK, expected.loadModule(file));
		}
		for (qb_uint64 n = 1;; n++)
		{
			MemoryFile file(fixture.bytes);
			qb_sint32 result;
			qb_uint64 made;
			{
				const FailingAllocations failing(n);
				result = song.loadModule(file);
				made = failing.made();
			}
			if (result == MODULE_LOAD_OK)
			{
				EXPECT_EQ("", SongEquality::describe(expected, song)) << "allocation " << n;
			}
			else
			{
				EXPECT_EQ(MODULE_LOAD_OUT_OF_MEMORY, result) << "allocation " << n;
			}
			if (made < n)
			{
				EXPECT_EQ(MODULE_LOAD_OK, result);
				break;
			}
		}
	}
}

// The files that ended the program: a chunk claiming 4 GiB, and the file
// holding them (a 5 GiB tail, a hole on disk). Whatever the reader asks
// for, an allocation that fails is a failed load; allocations beyond
// 256 MiB fail as well, so that no load reads gigabytes.
TEST(ReaderOutOfMemory, AChunkClaimingFourGigabytesFailsTheLoadWhenMemoryRunsOut)
{
	const size_t LARGEST_KEPT = (size_t)256 << 20;
	const struct
	{
		const char* fixture;
		const char* tag;
	} cases[] = {{"PSMv2", "TITL"}, {"OKT", "PBOD"}};
	TempDirectory directory;
	const std::string path = directory.file("song");
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.tag);
		std::vector<uint8_t> bytes = readerFixtureBytes(c.fixture);
		const auto chunk = std::search(bytes.begin(), bytes.end(), c.tag, c.tag + 4);
		ASSERT_NE(bytes.end(), chunk);
		std::fill_n(chunk + 4, 4, 0xFF);
		ASSERT_TRUE(writeWithTail(path, bytes, (qb_uint64)5 << 30));
		XModule song;
		for (qb_uint64 n = 1;; n++)
		{
			XMFile file(path.c_str());
			qb_sint32 result;
			bool failed;
			qb_uint64 made;
			{
				const FailingAllocations failing(n, LARGEST_KEPT);
				result = song.loadModule(file);
				failed = failing.failed();
				made = failing.made();
			}
			if (failed)
			{
				EXPECT_EQ(MODULE_LOAD_OUT_OF_MEMORY, result) << "allocation " << n;
			}
			if (made < n)
				break;
		}
	}
}
