/*
 * Runs one fixed sequence of reads, seeks and base-offset calls on a MemoryFile and on an XMFile
 * opened on a temporary file with the same five bytes, and requires identical results from both. A
 * MemoryFile can therefore stand in wherever an XMFileBase is read. Built with the arguments 2 and
 * 2, it reads from byte 2 as base-relative position 0.
 */
#include "support/files/MemoryFile.h"
#include "support/files/TempDirectory.h"
#include "quibbplay/core/XMFile.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
	// One pass of reads and seeks, recording every result and position.
	std::vector<long> exercise(XMFileBase& file)
	{
		std::vector<long> seen;
		qb_ubyte buffer[8] = {};
		seen.push_back(file.readWord());
		// Asks for three 2-byte elements when three bytes are left after the word, so both files
		// must count a partial element the same way.
		seen.push_back(file.read(buffer, 2, 3));  // one whole element and a partial one
		seen.push_back(buffer[1]);
		seen.push_back(file.pos());
		seen.push_back(file.isEOF());
		seen.push_back(file.readByte());
		seen.push_back(file.seek(-2, XMFileBase::SeekOffsetTypeCurrent));
		seen.push_back(file.pos());
		seen.push_back(file.seek(1, XMFileBase::SeekOffsetTypeEnd));
		seen.push_back(file.pos());
		seen.push_back(file.read(buffer, 1, 1));
		seen.push_back(file.bytesLeft());
		// From position 6 this lands before the start; only whether the seek fails is compared.
		seen.push_back(file.seek(-10, XMFileBase::SeekOffsetTypeCurrent) != 0);
		seen.push_back(file.pos());
		seen.push_back(file.seek(2, (XMFileBase::SeekOffsetTypes)7));
		seen.push_back(file.pos());
		file.setBaseOffset(1);
		seen.push_back(file.posWithBaseOffset());
		seen.push_back(file.sizeWithBaseOffset());
		seen.push_back(file.seekWithBaseOffset(2));
		seen.push_back(file.readDword());
		seen.push_back(file.pos());
		return seen;
	}
}

TEST(MemoryFile, BehavesLikeAReadingXMFile)
{
	std::vector<qb_ubyte> bytes = {1, 2, 3, 4, 5};
	TempDirectory directory;
	const std::string path = writeFileIn(directory, "bytes", bytes);
	XMFile disk(path.c_str());
	ASSERT_TRUE(disk.isOpen());
	MemoryFile memory(bytes);
	EXPECT_EQ(exercise(memory), exercise(disk));
	EXPECT_EQ(memory.size(), 5u);
	EXPECT_FALSE(memory.isOpenForWriting());
}

TEST(MemoryFile, StartsAtAnEmbeddedModule)
{
	MemoryFile file({9, 9, 0x34, 0x12}, 2, 2);
	EXPECT_EQ(file.posWithBaseOffset(), 0u);
	EXPECT_EQ(file.sizeWithBaseOffset(), 2u);
	EXPECT_EQ(file.readWord(), 0x1234);
}
