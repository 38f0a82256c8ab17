/*
 * Tests how buildSubSongTable splits a song's orders into separately playable parts, and how
 * validate repairs header counts. Song wraps SongBuilder so each case only places notes and
 * effects. subsongs() then rebuilds the table and returns each part as its start and end order,
 * and an empty result means the song plays as one part.
 */
#include "support/formats/SongBuilder.h"
#include "quibbplay/model/XModule.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace
{
	using Range = std::pair<int, int>;

	// A song with one 4-row, 2-channel pattern per order entry (or as many
	// as given); every pattern holds a note in its first cell.
	struct Song : SongBuilder
	{
		// With patternCount -1 one pattern is added per order entry; a smaller count leaves some
		// orders naming missing patterns.
		explicit Song(std::vector<qb_ubyte> orders, int patternCount = -1, int type = XModule::ModuleType_XM) : SongBuilder(2, 2)
		{
			setOrders(orders);
			for (int p = 0; p < (patternCount >= 0 ? patternCount : (int)orders.size()); p++)
				note(addPattern(4), 0, 0, 49);
			module().type = type;
		}

		std::vector<Range> subsongs()
		{
			XModule& song = module();
			// The table is rebuilt on every call, so it reflects the latest edits.
			song.buildSubSongTable();
			std::vector<Range> out;
			for (int i = 0; i < song.getNumSubSongs(); i++)
				out.push_back({(int)song.getSubSongPosStart(i), (int)song.getSubSongPosEnd(i)});
			return out;
		}
	};
}

TEST(SubSongs, SongThatPlaysStraightThroughHasNone)
{
	Song song({0, 1, 2});
	EXPECT_TRUE(song.subsongs().empty());
}

TEST(SubSongs, SongStopSeparatesParts)
{
	Song song({0, 1, 2});
	song.effect(1, 0, 1, 1, 0x0F, 0);
	// The stop in order 1's first row gives order 0 a part of its own, and order 2, never reached,
	// forms another. Indexes outside the table give 0.
	EXPECT_EQ(song.subsongs(), (std::vector<Range>{{0, 0}, {2, 2}}));
	EXPECT_EQ(song.module().getSubSongPosStart(-1), 0);
	EXPECT_EQ(song.module().getSubSongPosEnd(5), 0);
}

TEST(SubSongs, JumpBackClosesAPartAndUnreachedOrdersFormAnother)
{
	Song song({0, 1, 2, 3});
	// Order 1 jumps back to order 0 at its last row, closing part 0 to 1; orders 2 and 3 are never
	// reached and form the second part.
	song.effect(1, 3, 0, 1, 0x0B, 0);
	EXPECT_EQ(song.subsongs(), (std::vector<Range>{{0, 1}, {2, 3}}));
}

// The scan's ranges only show where playing went: a wrong landing row or
// order would leave two separate parts instead of one.
TEST(SubSongs, BreakAndJumpInOneRowTakeTheJumpsOrderAndTheBreaksRow)
{
	// The jump and the break sit in the two columns of one row, and swapping their columns must
	// not change the result.
	for (int jumpFirst = 0; jumpFirst < 2; jumpFirst++)
	{
		Song song({0, 1, 2});
		song.effect(0, 0, jumpFirst ? 0 : 1, 1, 0x0B, 2);
		song.effect(0, 0, jumpFirst ? 1 : 0, 1, 0x0D, 0x03);
		song.effect(1, 3, 0, 1, 0x0F, 0);
		song.effect(2, 0, 0, 1, 0x0F, 0);
		EXPECT_TRUE(song.subsongs().empty()) << jumpFirst;
	}
}

TEST(SubSongs, JumpWithRowTakesTheRowFromTheNextColumn)
{
	Song song({0, 1, 2});
	// In the last column the row comes from the first column.
	song.effect(0, 0, 0, 1, 0x2B, 2);
	song.effect(0, 0, 0, 0, 0x00, 3);
	song.effect(2, 0, 0, 1, 0x0F, 0);
	EXPECT_TRUE(song.subsongs().empty());
}

TEST(SubSongs, MarkerSplitsOnlyPsmSongs)
{
	for (int type : {XModule::ModuleType_PSM, XModule::ModuleType_IT})
	{
		Song song({0, 1, 2}, -1, type);
		// There, order 1 ends the first part of the PSM song, while the IT song plays as one.
		song.effect(1, 0, 0, 0, 0x1E, 0xFF);
		std::vector<Range> expected;
		if (type == XModule::ModuleType_PSM)
			expected = {{0, 0}, {2, 2}};
		EXPECT_EQ(song.subsongs(), expected) << type;
	}
}

TEST(SubSongs, OrdersWithoutNotesStartNoPart)
{
	Song song({0, 1, 2});
	// Order 0 stops at row 1 and order 1's only note is cleared, so order 1 is skipped and the
	// next part starts at order 2.
	song.effect(0, 1, 0, 1, 0x0F, 0);
	song.note(1, 0, 0, 0);
	EXPECT_EQ(song.subsongs(), (std::vector<Range>{{0, 0}, {2, 2}}));
}

TEST(SubSongs, StopOnTheFirstRowClosesAnEmptyFirstPart)
{
	Song song({0, 1, 2});
	// A stop on order 0's first row still gives order 0 a part; order 1 stops at row 1, so each
	// order becomes its own part.
	song.effect(0, 0, 0, 1, 0x0F, 0);
	song.effect(1, 1, 0, 1, 0x0F, 0);
	EXPECT_EQ(song.subsongs(), (std::vector<Range>{{0, 0}, {1, 1}, {2, 2}}));
}

TEST(SubSongs, MissingPatternsAreSkippedWithoutHanging)
{
	// Only patterns 0 and 1 exist, so order 1 names a missing pattern 9; the scan steps over it
	// and the song still plays as one part.
	Song song({0, 9, 1}, 2);
	EXPECT_TRUE(song.subsongs().empty());
}

TEST(SubSongs, TableStopsAt256Entries)
{
	std::vector<qb_ubyte> orders(256);
	for (int i = 0; i < 256; i++)
		orders[i] = (qb_ubyte)i;
	Song song(orders);
	// Every pattern stops at row 1, so each of the 256 orders forms its own part and the table
	// holds all of them.
	for (int p = 0; p < 256; p++)
		song.effect(p, 1, 0, 1, 0x0F, 0);
	EXPECT_EQ(song.subsongs().size(), 256u);
}

TEST(Validate, SongWithoutPatternsGetsOneEmptyPatternAndOrder)
{
	XModule module;
	// Orders name patterns 4 to 6, none of which exist, and channelCount is 0.
	module.header.orderCount = 3;
	module.header.orders[0] = 4;
	module.header.orders[1] = 5;
	module.header.orders[2] = 6;
	module.header.channelCount = 0;
	// validate adds one 64-row pattern with two effect columns and a single order 0, and raises
	// the channel and instrument counts to 1.
	ASSERT_TRUE(module.validate());
	EXPECT_EQ(module.header.channelCount, 1);
	EXPECT_EQ(module.header.instrumentCount, 1);
	EXPECT_EQ(module.header.patternCount, 1);
	EXPECT_EQ(module.header.orderCount, 1);
	EXPECT_EQ(module.header.orders[0], 0);
	EXPECT_EQ(module.patterns[0].rows, 64);
	EXPECT_EQ(module.patterns[0].effectColumns, 2);
	ASSERT_NE(module.patterns[0].data, nullptr);
}

TEST(Validate, CountsAreHeldToTheModelsTables)
{
	XModule module;
	module.header.orderCount = 300;
	module.header.patternCount = 1000;
	module.header.instrumentCount = 999;
	module.header.sampleCount = 9999;
	module.header.channelCount = 4;
	// Counts are cut to the tables: 256 orders, patterns and instruments, and 4096 samples.
	// restartPosition 256 lies past the last order and is reset to 0.
	module.header.restartPosition = 256;
	ASSERT_TRUE(module.validate());
	EXPECT_EQ(module.header.orderCount, 256);
	EXPECT_EQ(module.header.patternCount, 256);
	EXPECT_EQ(module.header.instrumentCount, 256);
	EXPECT_EQ(module.header.sampleCount, 4096);
	EXPECT_EQ(module.header.restartPosition, 0);
}
