#include "support/files/CountingFile.h"
#include "support/files/MemoryFile.h"

#include "quibbplay/core/ByteCursor.h"
#include "quibbplay/core/FileCursor.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
	const qb_uint64 START = 3;

	// Two blocks and a bit, each byte telling its place.
	std::vector<qb_ubyte> pattern()
	{
		std::vector<qb_ubyte> bytes(2 * FileCursor::BLOCK_SIZE + 100);
		for (size_t i = 0; i < bytes.size(); i++)
			bytes[i] = (qb_ubyte)(i * 7 + i / 251);
		return bytes;
	}

	// One pass of reads and moves over either cursor, recording what they
	// give: values across block bounds, moves back and past the end.
	template <class Cursor>
	std::vector<qb_uint64> exercise(Cursor& cursor)
	{
		constexpr qb_uint64 block = FileCursor::BLOCK_SIZE;
		std::vector<qb_uint64> seen;
		seen.push_back(cursor.u8());
		cursor.seek(block - 2);
		seen.push_back(cursor.le32());
		cursor.skip(block - 7);
		seen.push_back(cursor.le16());
		cursor.seek(5);
		seen.push_back(cursor.le32());
		qb_ubyte span[block + 10];
		cursor.seek(block / 2);
		cursor.read(span, sizeof(span));
		seen.insert(seen.end(), {span[0], span[block / 2], span[block + 9], cursor.tell(), cursor.overrun()});
		cursor.seek(cursor.tell() + cursor.remaining() - 3);
		seen.push_back(cursor.le32());
		seen.insert(seen.end(), {cursor.tell(), cursor.atEnd(), cursor.overrun()});
		cursor.seek(1);
		cursor.read(span, 3);
		seen.insert(seen.end(), {span[0], span[2], cursor.overrun()});
		cursor.skip(3 * block);
		seen.insert(seen.end(), {cursor.tell(), cursor.u8(), cursor.overrun()});
		return seen;
	}
}

// Offset 0 is where the file stood; everything else reads as over bytes
// in memory.
TEST(FileCursor, ReadsAsAByteCursor)
{
	const std::vector<qb_ubyte> bytes = pattern();
	MemoryFile file(bytes, START);
	FileCursor fromFile(file);
	ByteCursor inMemory(bytes.data() + START, bytes.size() - START);
	EXPECT_EQ(fromFile.size(), bytes.size() - START);
	EXPECT_EQ(exercise(fromFile), exercise(inMemory));
}

// A read past the end leaves zeros behind the bytes that were there.
TEST(FileCursor, ReadsPastTheEndGiveZeros)
{
	MemoryFile file({1, 2, 3, 4, 5});
	FileCursor cursor(file);
	cursor.seek(3);
	qb_ubyte bytes[4] = {9, 9, 9, 9};
	cursor.read(bytes, 4);
	EXPECT_EQ(std::vector<qb_ubyte>(bytes, bytes + 4), (std::vector<qb_ubyte>{4, 5, 0, 0}));
	EXPECT_TRUE(cursor.overrun());
	EXPECT_TRUE(cursor.atEnd());
	EXPECT_EQ(cursor.le16(), 0);
}

// Decoding the start of a long file reads one block of it, not the rest.
TEST(FileCursor, ReadsWhatItDecodes)
{
	CountingFile<MemoryFile> file(std::vector<qb_ubyte>(64 * FileCursor::BLOCK_SIZE, 0));
	FileCursor cursor(file);
	while (cursor.u8() == 0 && cursor.tell() < 1000)
	{
	}
	cursor.seek(10 * FileCursor::BLOCK_SIZE);
	cursor.le32();
	EXPECT_EQ(file.bytesRead, 2 * FileCursor::BLOCK_SIZE);
}
