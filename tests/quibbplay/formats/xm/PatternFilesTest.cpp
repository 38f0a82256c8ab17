/*
 * Tests how a pattern with two effect columns is written to and read from pattern and track files.
 * The tests check byte layouts, the mapping between 6-byte editor cells and 5-byte file events,
 * and how loads reshape a pattern or refuse a file. Small builders produce raw files: a 4-byte
 * little-endian header holding a marker and a row count, followed by 160 bytes per row, which is
 * 32 channels of 5 bytes each. Each test works in its own temporary directory and compares whole
 * cells or file slices byte for byte.
 */
#include "support/formats/SampleTesting.h"
#include "support/files/TempDirectory.h"
#include "quibbplay/model/TXMPattern.h"
#include "quibbplay/model/XModule.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{
	// A pattern as the editor keeps it: two effect columns.
	struct EditorPattern
	{
		TXMPattern pattern = {};

		EditorPattern(qb_uword rows, qb_ubyte channels) { pattern.allocate(rows, channels, 2); }
		~EditorPattern() { pattern.freeData(); }

		void set(qb_uint32 row, qb_uint32 channel, std::initializer_list<qb_ubyte> bytes)
		{
			// Copies the list from the cell's first byte; the tests always pass six bytes, which
			// matches the six that cellBytes reads back.
			std::copy(bytes.begin(), bytes.end(), pattern.cell(row, channel));
		}

		Bytes cellBytes(qb_uint32 row, qb_uint32 channel) const
		{
			const qb_ubyte* cell = pattern.cell(row, channel);
			return Bytes(cell, cell + 6);
		}
	};

	// Writes the marker and then the row count, each low byte first, so fileHeader(1, 64) gives
	// {1, 0, 64, 0}.
	Bytes fileHeader(qb_uword marker, qb_uword rows)
	{
		return {(qb_ubyte)marker, (qb_ubyte)(marker >> 8), (qb_ubyte)rows, (qb_ubyte)(rows >> 8)};
	}

	// A file of `rows` rows whose event at (row, 0) is given for every row.
	Bytes eventFile(qb_uword rows, std::initializer_list<qb_ubyte> event)
	{
		// Each row takes 160 bytes: the 5-byte event in channel 0, then 155 zero bytes for
		// channels 1 to 31, so a 1-row file is 164 bytes long.
		Bytes bytes = fileHeader(1, rows);
		for (qb_uint32 row = 0; row < rows; row++)
		{
			bytes.insert(bytes.end(), event.begin(), event.end());
			bytes.insert(bytes.end(), 155, 0);
		}
		return bytes;
	}

	// A track file of `rows` copies of one event.
	Bytes trackFile(qb_uword rows, std::initializer_list<qb_ubyte> event)
	{
		// Unlike eventFile, this puts the events back to back right after the header, one 5-byte
		// event per row, with the zero padding last, so the file is as long as a pattern file with
		// the same row count: 4 + rows × 160 bytes.
		Bytes bytes = fileHeader(1, rows);
		for (qb_uint32 row = 0; row < rows; row++)
			bytes.insert(bytes.end(), event.begin(), event.end());
		bytes.insert(bytes.end(), (size_t)rows * 155, 0);
		return bytes;
	}

	class PatternFiles : public testing::Test
	{
	protected:
		TempDirectory dir;
	};
}

TEST_F(PatternFiles, PatternAndTrackFilesHaveTheirLayout)
{
	EditorPattern source(64, 32);
	source.set(0, 0, {49, 1, 0x0C, 255, 0x3C, 3});
	source.set(5, 3, {121, 0, 0, 0, 0x20, 0x47});
	source.set(63, 31, {96, 2, 0, 0, 0x0F, 6});
	const std::string patternPath = dir.file("a.xp");
	ASSERT_TRUE(source.pattern.saveExtendedPattern(patternPath.c_str()));
	const Bytes pattern = readFileBytes(patternPath);
	// 64 rows × 32 channels × 5 bytes, plus the 4-byte header, gives 10244.
	ASSERT_EQ(pattern.size(), 10244u);
	EXPECT_EQ(Bytes(pattern.begin(), pattern.begin() + 4), fileHeader(1, 64));
	// The six-byte cell written at row 0, channel 0 is stored as these five bytes.
	EXPECT_EQ(Bytes(pattern.begin() + 4, pattern.begin() + 9), Bytes({49, 1, 0x50, 0x0E, 0xC3}));
	// Row 5 starts 5 × 160 bytes after the header, and channel 3 is 3 × 5 bytes into that row,
	// which gives offset 819.
	const size_t keyOff = 4 + 5 * 160 + 3 * 5;
	EXPECT_EQ(Bytes(pattern.begin() + keyOff, pattern.begin() + keyOff + 5), Bytes({97, 0, 0, 0, 0x47})) << "key off and arpeggio";
	// The last five bytes hold row 63, channel 31, the final cell of the pattern.
	EXPECT_EQ(Bytes(pattern.end() - 5, pattern.end()), Bytes({96, 2, 0, 0x0F, 6}));

	const std::string trackPath = dir.file("a.xt");
	ASSERT_TRUE(source.pattern.saveExtendedTrack(trackPath.c_str(), 3));
	const Bytes track = readFileBytes(trackPath);
	ASSERT_EQ(track.size(), 10244u);
	// A track holds one event per row, back to back, so row 5 of channel 3 sits 5 × 5 = 25 bytes
	// after the header and carries the same key-off event.
	EXPECT_EQ(Bytes(track.begin() + 4 + 25, track.begin() + 4 + 30), Bytes({97, 0, 0, 0, 0x47}));
	// After the 64 × 5 = 320 track bytes, the file is zero padding up to the full 10244 bytes.
	EXPECT_EQ(Bytes(track.begin() + 4 + 320, track.end()), Bytes(track.size() - 324, 0));

	const std::string never = dir.file("never.xt");
	// Channel 32 is one past the last channel of a 32-channel pattern, so the save fails and
	// leaves no file behind.
	EXPECT_FALSE(source.pattern.saveExtendedTrack(never.c_str(), 32));
	EXPECT_FALSE(fileExists(never));
}

TEST_F(PatternFiles, EventsLoadAsTheXMReaderReadsThem)
{
	const struct
	{
		std::initializer_list<qb_ubyte> event;
		Bytes cell;
	} cases[] = {
		{{0, 0, 0, 14, 0xC3}, {0, 0, 0, 0, 0x3C, 3}},
		{{0, 0, 0, 33, 0x15}, {0, 0, 0, 0, 0x41, 5}},
		{{0, 0, 0x50, 0, 0}, {0, 0, 0x0C, 255, 0, 0}},
		{{97, 3, 0, 0, 0x47}, {121, 3, 0, 0, 0x20, 0x47}},
		{{1, 0, 0, 12, 70}, {1, 0, 0, 0, 0x0C, 255}},
		{{0, 0, 0, 0x13, 0x55}, {0, 0, 0, 0, 0, 0}},
	};
	for (const auto& c : cases)
	{
		EditorPattern target(64, 32);
		// Each case is a one-row file whose only event sits in channel 0; the loaded cell at row
		// 0, channel 0 must match the expected six bytes, and the last case loads as an empty
		// cell.
		ASSERT_TRUE(target.pattern.loadExtendedPattern(writeFileIn(dir, "e.xp", eventFile(1, c.event)).c_str()));
		EXPECT_EQ(target.cellBytes(0, 0), c.cell);
	}
}

TEST_F(PatternFiles, LoadedPatternsTakeTheFilesShape)
{
	EditorPattern source(64, 4);
	source.set(10, 2, {37, 4, 0x0C, 128, 0x04, 0x37});
	const std::string path = dir.file("four.xp");
	ASSERT_TRUE(source.pattern.saveExtendedPattern(path.c_str()));

	EditorPattern target(128, 8);
	target.pattern.headerSize = 9;
	ASSERT_TRUE(target.pattern.loadExtendedPattern(path.c_str()));
	EXPECT_EQ(target.pattern.rows, 64);
	// The file always holds 32 channels, so a pattern saved from 4 channels loads back with 32,
	// and the file's 64 rows replace the target's 128.
	EXPECT_EQ(target.pattern.channels, 32);
	EXPECT_EQ(target.pattern.effectColumns, 2);
	EXPECT_EQ(target.pattern.headerSize, 9u) << "other header fields stay";
	EXPECT_EQ(target.cellBytes(10, 2), source.cellBytes(10, 2));
	EXPECT_EQ(target.cellBytes(10, 31), Bytes(6, 0));
}

TEST_F(PatternFiles, RoundTripsKeepWhatXMEventsHold)
{
	const std::vector<Bytes> cells = {
		{1, 1, 0x0C, 128, 0x01, 0x12}, {96, 255, 0x0A, 0x30, 0x0F, 0x7D}, {121, 0, 0x3B, 4, 0x31, 2},
		{50, 3, 0x04, 0x60, 0x41, 5}, {60, 4, 0x08, 0x80, 0x42, 15}, {24, 5, 0x19, 0x07, 0x1B, 0x34},
		{0, 0, 0x03, 0x20, 0x20, 0x47}, {0, 0, 0x3A, 9, 0x10, 255}, {12, 6, 0x04, 0x05, 0x14, 3},
	};
	EditorPattern source(100, 32);
	for (size_t i = 0; i < cells.size(); i++)
	{
		// Cell i goes to row 11i and channel 3i, which reaches row 88, channel 24 for the ninth
		// cell; a second copy goes to row 11i + 1 on channel 3, so the track saved from channel 3
		// carries every case.
		std::copy(cells[i].begin(), cells[i].end(), source.pattern.cell((qb_uint32)i * 11, (qb_uint32)i * 3));
		std::copy(cells[i].begin(), cells[i].end(), source.pattern.cell((qb_uint32)i * 11 + 1, 3));
	}
	const std::string patternPath = dir.file("round.xp"), trackPath = dir.file("round.xt");
	ASSERT_TRUE(source.pattern.saveExtendedPattern(patternPath.c_str()));
	ASSERT_TRUE(source.pattern.saveExtendedTrack(trackPath.c_str(), 3));

	// The targets differ in shape from the source: the pattern load must grow 64 rows to 100, and
	// the track goes into channel 5 of an 8-channel pattern.
	EditorPattern copy(64, 32), track(100, 8);
	ASSERT_TRUE(copy.pattern.loadExtendedPattern(patternPath.c_str()));
	ASSERT_TRUE(track.pattern.loadExtendedTrack(trackPath.c_str(), 5));
	ASSERT_EQ(copy.pattern.rows, 100);
	for (qb_uint32 row = 0; row < 100; row++)
	{
		for (qb_uint32 channel = 0; channel < 32; channel++)
			ASSERT_EQ(copy.cellBytes(row, channel), source.cellBytes(row, channel)) << row << "/" << channel;
		ASSERT_EQ(track.cellBytes(row, 5), source.cellBytes(row, 3)) << row;
	}
}

TEST_F(PatternFiles, TracksFillOneChannelAndClearTheRest)
{
	EditorPattern target(64, 32);
	for (qb_uint32 row = 0; row < 64; row++)
	{
		// Channels 1 and 2 are filled on every row so that the loads below show which cells they
		// overwrite, clear or keep.
		target.set(row, 1, {1, 1, 0, 0, 0x0A, 1});
		target.set(row, 2, {2, 2, 0, 0, 0x0A, 2});
	}
	// A 128-row track loaded into a 64-row pattern fills channel 1 through the last row, and the
	// extra rows do not make the load fail.
	ASSERT_TRUE(target.pattern.loadExtendedTrack(writeFileIn(dir, "long.xt", trackFile(128, {50, 7, 0, 0, 0})).c_str(), 1));
	EXPECT_EQ(target.cellBytes(63, 1), Bytes({50, 7, 0, 0, 0, 0}));

	ASSERT_TRUE(target.pattern.loadExtendedTrack(writeFileIn(dir, "short.xt", trackFile(32, {60, 8, 0, 0, 0})).c_str(), 1));
	EXPECT_EQ(target.cellBytes(31, 1), Bytes({60, 8, 0, 0, 0, 0}));
	EXPECT_EQ(target.cellBytes(32, 1), Bytes(6, 0)) << "rows the file lacks are cleared";
	EXPECT_EQ(target.cellBytes(63, 1), Bytes(6, 0));
	EXPECT_EQ(target.cellBytes(40, 2), Bytes({2, 2, 0, 0, 0x0A, 2})) << "other channels stay";

	// Cutting the file to 10 bytes keeps the header, the whole event for row 0 and only the first
	// byte of row 1.
	Bytes truncated = trackFile(4, {61, 9, 0, 0, 0});
	truncated.resize(4 + 5 + 1);
	ASSERT_TRUE(target.pattern.loadExtendedTrack(writeFileIn(dir, "cut.xt", truncated).c_str(), 2));
	EXPECT_EQ(target.cellBytes(1, 2), Bytes({61, 0, 0, 0, 0, 0})) << "missing bytes read as zeros";
	EXPECT_EQ(target.cellBytes(2, 2), Bytes(6, 0));
}

TEST_F(PatternFiles, WrongFilesAndShapesAreRefusedWithThePatternUnchanged)
{
	EditorPattern target(64, 32);
	target.set(0, 0, {1, 2, 3, 4, 5, 6});
	const struct
	{
		const char* what;
		Bytes file;
	} cases[] = {
		{"rows 0", fileHeader(1, 0)},
		{"rows 257", fileHeader(1, 257)},
		{"marker 2", eventFile(64, {1, 1, 1, 1, 1})},
		{"empty", {}},
	};
	for (const auto& c : cases)
	{
		Bytes file = c.file;
		// The file comes from eventFile with marker 1, and only its first byte changes to 2, so it
		// is otherwise a well-formed 64-row file.
		if (std::string(c.what) == "marker 2")
			file[0] = 2;
		const std::string path = writeFileIn(dir, "bad.xp", file);
		// Both loaders must refuse each file, and the prefilled cell and row count show that
		// neither one touched the pattern.
		EXPECT_FALSE(target.pattern.loadExtendedPattern(path.c_str())) << c.what;
		EXPECT_FALSE(target.pattern.loadExtendedTrack(path.c_str(), 0)) << c.what;
		EXPECT_EQ(target.pattern.rows, 64) << c.what;
		EXPECT_EQ(target.cellBytes(0, 0), Bytes({1, 2, 3, 4, 5, 6})) << c.what;
	}
	const std::string good = writeFileIn(dir, "good.xt", trackFile(64, {9, 9, 0, 0, 0}));
	EXPECT_FALSE(target.pattern.loadExtendedTrack(good.c_str(), 32)) << "channel outside the pattern";
	EXPECT_FALSE(target.pattern.loadExtendedPattern(dir.file("missing.xp").c_str()));

	EditorPattern oneColumn(64, 4);
	// Reallocating with one effect column gives the same pattern a shape that track loading
	// refuses.
	oneColumn.pattern.allocate(64, 4, 1);
	EXPECT_FALSE(oneColumn.pattern.loadExtendedTrack(good.c_str(), 0)) << "only two-column patterns take tracks";
}

TEST_F(PatternFiles, FailedSavesKeepTheOldFile)
{
	EditorPattern source(64, 32);
	const std::string target = writeFileIn(dir, "keep.xp", {'o', 'l', 'd'});
	{
		// Under this limit the 10244-byte files cannot be written in full, and the old three-byte
		// file must survive both attempts.
		FileSizeLimit diskFull(1000);
		EXPECT_FALSE(source.pattern.saveExtendedPattern(target.c_str()));
		EXPECT_FALSE(source.pattern.saveExtendedTrack(target.c_str(), 0));
	}
	EXPECT_EQ(readFileBytes(target), Bytes({'o', 'l', 'd'}));
}
