/*
 * Exercises XMFile against real files. Readers return 0 for values the file holds only in part,
 * and a base offset shifts positions and sizes. The write buffer flushes at its size, and failed
 * opens and writes are reported. MarkingStream, a stub stream, checks records larger than a signed
 * 32-bit count. SafeSave writes to a temporary path and replaces the target only on commit.
 */
#include "quibbplay/core/SafeSave.h"
#include "support/files/TempDirectory.h"
#include "quibbplay/core/XMFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
	// Measures the file outside XMFile, so the test sees what has reached the disk; -1 means stat
	// failed.
	long sizeOnDisk(const std::string& path)
	{
		struct stat info;
		return ::stat(path.c_str(), &info) == 0 ? (long)info.st_size : -1;
	}
}

TEST(XMFile, ValueReadersReturnZeroOnPartialValues)
{
	TempDirectory dir;
	std::string path = dir.file("values");
	TempDirectory::writeFile(path, {0x34, 0x12, 0x78, 0x56, 0x34, 0x12, 0xAB});
	XMFile file(path.c_str());
	ASSERT_TRUE(file.isOpen());
	EXPECT_EQ(file.readWord(), 0x1234);
	EXPECT_EQ(file.readDword(), 0x12345678u);
	EXPECT_FALSE(file.isEOF());
	EXPECT_EQ(file.readWord(), 0) << "one byte before the end gives 0, not the single byte";
	EXPECT_TRUE(file.isEOF());
	EXPECT_EQ(file.readByte(), 0);
	EXPECT_EQ(file.readDword(), 0u);
}

TEST(XMFile, BaseOffsetShiftsSeekPositionAndSize)
{
	TempDirectory dir;
	std::string path = dir.file("based");
	TempDirectory::writeFile(path, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
	XMFile file(path.c_str());
	// With the base at byte 4 of ten, the base-relative size is 10 - 4 = 6 and base-relative 2 is
	// absolute 6. After byte 6 is read, three bytes remain.
	file.seek(4);
	file.setBaseOffset(file.pos());
	EXPECT_EQ(file.sizeWithBaseOffset(), 6u);
	file.seekWithBaseOffset(2);
	EXPECT_EQ(file.pos(), 6u);
	EXPECT_EQ(file.posWithBaseOffset(), 2u);
	EXPECT_EQ(file.readByte(), 6);
	EXPECT_EQ(file.bytesLeft(), 3u);
	file.seek(3, (XMFileBase::SeekOffsetTypes)7);
	EXPECT_EQ(file.pos(), 3u) << "an unknown seek type counts from the start";
	// From the end this gives 10 + 2 = 12, past the last byte; bytesLeft then reports 0 and never
	// a negative count.
	file.seek(2, XMFileBase::SeekOffsetTypeEnd);
	EXPECT_EQ(file.pos(), 12u);
	EXPECT_EQ(file.bytesLeft(), 0u);
}

TEST(XMFile, WriteBufferFlushesAtItsBoundaries)
{
	TempDirectory dir;
	std::string path = dir.file("buffered");
	XMFile file(path.c_str(), true);
	ASSERT_TRUE(file.isOpenForWriting());
	std::vector<qb_ubyte> block(XMFile::WRITE_BUFFER_SIZE + 1, 0x5A);

	file.writeByte(1);
	EXPECT_EQ(sizeOnDisk(path), 0) << "small writes stay in the buffer";
	// 1 + (WRITE_BUFFER_SIZE - 1) fills the buffer exactly, and the check after it requires a
	// flush.
	EXPECT_EQ(file.write(block.data(), 1, XMFile::WRITE_BUFFER_SIZE - 1), XMFile::WRITE_BUFFER_SIZE - 1);
	// Flushes every C output stream, so the size on disk shows all that XMFile's own buffer has
	// handed on.
	std::fflush(nullptr);
	EXPECT_EQ(sizeOnDisk(path), XMFile::WRITE_BUFFER_SIZE) << "a buffer filled exactly is flushed at once";

	EXPECT_EQ(file.write(block.data(), 1, XMFile::WRITE_BUFFER_SIZE + 1), XMFile::WRITE_BUFFER_SIZE + 1);
	file.writeWord(0x0102);
	ASSERT_TRUE(file.close());
	// WRITE_BUFFER_SIZE from the first flush, WRITE_BUFFER_SIZE + 1 from the large write and 2
	// from the word.
	EXPECT_EQ(sizeOnDisk(path), 2 * XMFile::WRITE_BUFFER_SIZE + 3);
	const std::vector<qb_ubyte> bytes = readFileBytes(path);
	EXPECT_EQ(bytes[0], 1);
	// writeWord stores the low byte first, so 0x0102 ends the file with 0x02, 0x01.
	EXPECT_EQ(bytes[bytes.size() - 2], 0x02);
	EXPECT_EQ(bytes[bytes.size() - 1], 0x01);
}

TEST(XMFile, WriteToFullDeviceReportsFailure)
{
	// Writes to /dev/full fail, so the error must stay set through later writes and make close()
	// return false.
	if (!XMFile::exists("/dev/full"))
		GTEST_SKIP() << "no /dev/full";
	XMFile file("/dev/full", true);
	ASSERT_TRUE(file.isOpen());
	std::vector<qb_ubyte> block(100000, 1);
	file.write(block.data(), 1, (qb_sint32)block.size());
	file.writeString("tail");
	EXPECT_TRUE(file.hasError());
	EXPECT_FALSE(file.close());
}

TEST(XMFile, UnopenablePathIsNotOpen)
{
	XMFile reading("/nonexistent/dir/file");
	EXPECT_FALSE(reading.isOpen());
	XMFile writing("/nonexistent/dir/file", true);
	EXPECT_FALSE(writing.isOpenForWriting());
	EXPECT_TRUE(writing.hasError());
	EXPECT_FALSE(XMFile::exists("/nonexistent/dir/file"));
	EXPECT_FALSE(XMFile::remove("/nonexistent/dir/file"));
}

TEST(XMFile, EmptyFileIsAtEndAtOnce)
{
	TempDirectory dir;
	std::string path = dir.file("empty");
	TempDirectory::writeFile(path, {});
	XMFile file(path.c_str());
	EXPECT_TRUE(file.isEOF());
	EXPECT_EQ(file.size(), 0u);
	EXPECT_TRUE(XMFile::remove(path.c_str()));
	EXPECT_FALSE(XMFile::exists(path.c_str()));
}

TEST(XMFile, ShortNameIsTheTextBehindTheLastSlash)
{
	const struct
	{
		const char* path;
		const char* name;
	} cases[] = {{"song.xm", "song.xm"}, {"/home/user/songs/song.xm", "song.xm"}, {"/home/user/", ""}};
	for (const auto& c : cases)
	{
		XMFile file(c.path);
		EXPECT_STREQ(file.getFileNameASCII(), c.name) << c.path;
		EXPECT_STREQ(file.getFileName(), c.path);
	}
}

TEST(XMFile, ReadRecordZeroFillsAShortRecord)
{
	TempDirectory dir;
	std::string path = dir.file("record");
	TempDirectory::writeFile(path, {7, 8, 9});
	XMFile file(path.c_str());
	qb_ubyte record[6] = {1, 1, 1, 1, 1, 1};
	// Only three of the six bytes exist: readRecord returns false, keeps those three and zeroes
	// the preset rest.
	EXPECT_FALSE(file.readRecord(record, sizeof(record)));
	const qb_ubyte expected[6] = {7, 8, 9, 0, 0, 0};
	EXPECT_EQ(0, std::memcmp(record, expected, sizeof(record)));
}

namespace
{
	// A stream that holds `held` bytes and marks where each read() starts;
	// it writes nothing else, so a record of gigabytes costs no memory.
	class MarkingStream : public XMFileBase
	{
	public:
		explicit MarkingStream(qb_uint64 held) : held(held) {}
		// Returns at most what remains from at, with the wanted count multiplied in 64 bits. Only
		// the first byte of each read is written, so 0xAA there shows that a read began at that
		// spot.
		qb_sint32 read(void* buffer, qb_sint32 size, qb_sint32 count) override
		{
			const qb_uint64 wanted = (qb_uint64)size * (qb_uint64)count;
			const qb_sint32 got = (qb_sint32)std::min<qb_uint64>(wanted, held - at);
			if (got > 0)
				*static_cast<qb_ubyte*>(buffer) = 0xAA;
			at += (qb_uint64)got;
			return got;
		}
		qb_sint32 write(const void*, qb_sint32, qb_sint32) override { return 0; }
		// Seeking always fails, so the record tests go through read() alone.
		qb_sint32 seek(qb_sint64, SeekOffsetTypes) override { return -1; }
		qb_uint64 pos() override { return at; }
		qb_uint64 size() override { return held; }
		const SYSCHAR* getFileName() override { return "marking"; }
		const char* getFileNameASCII() override { return "marking"; }
		bool isOpen() override { return true; }
		bool isOpenForWriting() override { return false; }

	private:
		qb_uint64 held;
		qb_uint64 at = 0;
	};
}

// read() counts in 32 signed bits: a record of 3 GiB was once read as none
// and handed back as zeros.
TEST(XMFile, ReadRecordReadsARecordBeyondTwoGiBWhole)
{
	// 3u << 30 is 3 GiB, above the 2^31 - 1 that a signed 32-bit count holds.
	const qb_uint32 size = 3u << 30;
	std::unique_ptr<qb_ubyte, decltype(&std::free)> record(static_cast<qb_ubyte*>(std::calloc(size, 1)), &std::free);
	ASSERT_TRUE(record);
	MarkingStream whole(size);
	EXPECT_TRUE(whole.readRecord(record.get(), size));
	EXPECT_EQ(whole.pos(), size);
	EXPECT_EQ(record.get()[0], 0xAA);

	MarkingStream shortOne((qb_uint64)size - 5);
	// Set to 1 so the zero checked below can only come from readRecord filling the five bytes the
	// stream lacks.
	record.get()[size - 1] = 1;
	EXPECT_FALSE(shortOne.readRecord(record.get(), size));
	EXPECT_EQ(shortOne.pos(), size - 5);
	EXPECT_EQ(record.get()[size - 1], 0) << "the missing end reads as zeros";
}

TEST(SafeSave, ReplacesTheTargetOnlyWhenComplete)
{
	TempDirectory dir;
	std::string target = dir.file("song.xm");
	TempDirectory::writeFile(target, {'o', 'l', 'd'});
	{
		SafeSave save(target.c_str());
		ASSERT_NE(save.tempPath(), nullptr);
		XMFile file(save.tempPath(), true);
		file.writeString("new");
		ASSERT_TRUE(save.commit(file));
	}
	const std::vector<qb_ubyte> saved = {'n', 'e', 'w'};
	EXPECT_EQ(readFileBytes(target), saved);
	{
		// Leaving this scope without commit() must keep the committed contents and delete the
		// temporary file.
		SafeSave save(target.c_str());
		XMFile file(save.tempPath(), true);
		file.writeString("abandoned");
	}
	EXPECT_EQ(readFileBytes(target), saved) << "a save that is not committed leaves the target";
	EXPECT_EQ(dir.entries(), std::vector<std::string>{"song.xm"}) << "no temporary file remains";
}

TEST(SafeSave, SavesUnderTheLongestNameTheSystemTakes)
{
	TempDirectory dir;
	const std::string target = dir.file(std::string(252, 'L') + ".xm");
	TempDirectory::writeFile(target, {'o', 'l', 'd'});
	{
		SafeSave save(target.c_str());
		ASSERT_NE(save.tempPath(), nullptr);
		XMFile file(save.tempPath(), true);
		file.writeString("new");
		ASSERT_TRUE(save.commit(file));
	}
	EXPECT_EQ(readFileBytes(target), (std::vector<qb_ubyte>{'n', 'e', 'w'}));
	EXPECT_EQ(dir.entries().size(), 1u);
}

TEST(SafeSave, FailsInAnUnwritableDirectory)
{
	// Directory permissions do not stop root, so under root a path in /proc, where files cannot be
	// created, is used instead.
	if (::geteuid() == 0)
	{
		SafeSave save("/proc/qb-not-writable");
		EXPECT_EQ(save.tempPath(), nullptr);
		return;
	}
	TempDirectory dir;
	::chmod(dir.path().c_str(), 0500);
	// Mode 0500 lets the owner enter the directory but not create files in it; write permission is
	// given back afterwards so the directory can be removed.
	SafeSave save(dir.file("x").c_str());
	EXPECT_EQ(save.tempPath(), nullptr);
	::chmod(dir.path().c_str(), 0700);
}

// Sizes and positions beyond 4 GiB are exact: a sparse 5 GiB file with a
// byte written past 4 GiB.
TEST(XMFile, PositionsAndSizesBeyond4GiB)
{
	TempDirectory dir;
	const std::string path = dir.file("huge");
	// 5 GiB and 4 GiB + 10 both exceed 32 bits, so any position or size cut to 32 bits fails these
	// checks.
	const qb_uint64 size = 5ull << 30;
	const qb_uint64 marked = (4ull << 30) + 10;
	{
		XMFile file(path.c_str(), true);
		ASSERT_EQ(file.seek((qb_sint64)marked), 0);
		file.writeByte(0x5A);
		ASSERT_TRUE(file.close());
	}
	ASSERT_EQ(::truncate(path.c_str(), (off_t)size), 0);
	XMFile file(path.c_str());
	EXPECT_EQ(file.size(), size);
	ASSERT_EQ(file.seek((qb_sint64)marked), 0);
	EXPECT_EQ(file.pos(), marked);
	EXPECT_EQ(file.bytesLeft(), size - marked);
	EXPECT_EQ(file.readByte(), 0x5A);
	file.setBaseOffset(marked);
	EXPECT_EQ(file.sizeWithBaseOffset(), size - marked);
	EXPECT_EQ(file.posWithBaseOffset(), 1u);
	// marked + 1 - 11 is exactly 4 GiB.
	ASSERT_EQ(file.seek(-11, XMFileBase::SeekOffsetTypeCurrent), 0);
	EXPECT_EQ(file.pos(), 4ull << 30);
	EXPECT_FALSE(file.isEOF());
	EXPECT_EQ(file.heldBytes(100), 100u);
}

// A reading file is measured when it is opened; what is appended later is
// not part of it.
TEST(XMFile, ReadingFileIsMeasuredWhenOpened)
{
	TempDirectory dir;
	const std::string path = dir.file("growing");
	TempDirectory::writeFile(path, {1, 2, 3});
	XMFile file(path.c_str());
	// The file grows to six bytes after it is opened, yet size and bytesLeft still count the three
	// bytes measured at open.
	TempDirectory::writeFile(path, {1, 2, 3, 4, 5, 6});
	EXPECT_EQ(file.size(), 3u);
	EXPECT_EQ(file.readByte(), 1);
	EXPECT_EQ(file.bytesLeft(), 2u);
}
