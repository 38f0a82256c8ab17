/*
 * Tests song-wide operations of XModule: removing patterns that no order names, the reasons
 * isPTCompatible gives for a song, packing of pattern cells, deep pattern copies, line-by-line
 * reading of the song message, and C-string copies of header names. Most tests build a song with
 * createEmptySong or makeModFriendly, change one thing and check a single result. The
 * compatibility cases run each change on a fresh module, so reasons never pile up. Their expected
 * numbers also show which check wins when two apply.
 */
#include "support/formats/PatternTesting.h"
#include "support/formats/SongBuilder.h"
#include "quibbplay/model/XModule.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace
{
	// Marks a pattern's cells with its old number so that moves show.
	void addMarkedPattern(XModule& module, qb_uint32 index, qb_uword rows = 4)
	{
		// ASSERT_TRUE in a helper returns only from the helper, not from the calling test.
		ASSERT_TRUE(module.patterns[index].allocate(rows, 2, 2));
		module.patterns[index].data[0] = (qb_ubyte)(100 + index);
	}

	// A song that fits a MOD file: Amiga periods, one 64-row pattern.
	void makeModFriendly(XModule& module)
	{
		newSong(module);
		module.header.frequencyTable = 0;
	}
}

TEST(SongOperations, UnusedPatternsAreCountedAndRemoved)
{
	XModule module;
	module.createEmptySong(true, true, 2);
	for (qb_uint32 i = 0; i < 5; i++)
		addMarkedPattern(module, i, (qb_uword)(10 + i));
	module.header.patternCount = 5;
	// Orders name patterns 0, 2 and 4, so 1 and 3 are unused.
	setOrders(module, {0, 2, 2, 4});

	// With true the call only counts: patternCount stays 5 and pattern 1 is untouched.
	EXPECT_EQ(module.removeUnusedPatterns(true), 2);
	EXPECT_EQ(module.header.patternCount, 5);
	EXPECT_EQ(module.patterns[1].data[0], 101);

	// With false, the two unused patterns are removed. Survivors 0, 2 and 4 move down to slots 0
	// to 2 with their rows, and the freed top slots are emptied. Each order is renumbered, so 0,
	// 2, 2, 4 becomes 0, 1, 1, 2.
	EXPECT_EQ(module.removeUnusedPatterns(false), 2);
	EXPECT_EQ(module.header.patternCount, 3);
	const qb_ubyte expectedMarks[] = {100, 102, 104};
	const qb_uword expectedRows[] = {10, 12, 14};
	for (qb_uint32 i = 0; i < 3; i++)
	{
		ASSERT_NE(module.patterns[i].data, nullptr);
		EXPECT_EQ(module.patterns[i].data[0], expectedMarks[i]);
		EXPECT_EQ(module.patterns[i].rows, expectedRows[i]);
	}
	EXPECT_EQ(module.patterns[3].data, nullptr);
	EXPECT_EQ(module.patterns[4].data, nullptr);
	EXPECT_EQ(module.patterns[4].rows, 0);
	const qb_ubyte expectedOrders[] = {0, 1, 1, 2};
	EXPECT_EQ(0, std::memcmp(module.header.orders, expectedOrders, 4));
	EXPECT_EQ(module.removeUnusedPatterns(true), 0);
}

TEST(SongOperations, NothingToRemove)
{
	XModule module;
	module.createEmptySong(true, true, 2);
	// A fresh empty song has nothing to remove.
	EXPECT_EQ(module.removeUnusedPatterns(false), 0);

	addMarkedPattern(module, 0);
	addMarkedPattern(module, 1);
	module.header.patternCount = 2;
	setOrders(module, {1, 0});
	EXPECT_EQ(module.removeUnusedPatterns(false), 0);
	EXPECT_EQ(module.header.patternCount, 2);

	// Orders naming only missing patterns: nothing is named at all.
	setOrders(module, {7});
	EXPECT_EQ(module.removeUnusedPatterns(false), 0);
	EXPECT_EQ(module.header.patternCount, 2);
	EXPECT_EQ(module.patterns[1].data[0], 101);

	// An entry naming a missing pattern keeps naming one.
	setOrders(module, {1, 9});
	// Pattern 0 is dropped and pattern 1 moves to slot 0, so order entry 0 becomes 0.
	EXPECT_EQ(module.removeUnusedPatterns(false), 1);
	EXPECT_EQ(module.header.patternCount, 1);
	EXPECT_EQ(module.patterns[0].data[0], 101);
	EXPECT_EQ(module.header.orders[0], 0);
	EXPECT_EQ(module.header.orders[1], 9);
}

TEST(SongOperations, ProtrackerCompatibilityReasons)
{
	XModule fresh;
	fresh.createEmptySong(true, true, 4);
	// A fresh song from createEmptySong reports 2, the same reason the "linear frequencies" case
	// gets.
	EXPECT_EQ(fresh.isPTCompatible(), 2);

	// A name is what makes an instrument or sample count in these cases. cell returns one cell of
	// pattern 0, whose byte 0 is the note, byte 2 the volume column and byte 4 the effect, as the
	// case names show.
	const auto named = [](XModule& m, qb_uint32 index) { std::strcpy(m.instruments[index].name, "x"); };
	const auto cell = [](XModule& m, qb_uint32 row, qb_uint32 channel) { return m.patterns[0].cell(row, channel); };
	struct Case
	{
		const char* what;
		std::function<void(XModule&)> change;
		qb_sint32 expected;
	};
	// In "linear frequencies first", instrument 41 is named as well, yet 2 is returned, so the
	// frequency check wins over the instrument check. Instrument 32 (index 31) is the first one
	// past the limit.
	const std::vector<Case> cases = {
		{"nothing", [](XModule&) {}, 0},
		{"linear frequencies first", [&](XModule& m) { m.header.frequencyTable = 1; named(m, 40); }, 2},
		{"instrument 31", [&](XModule& m) { named(m, 30); }, 0},
		{"instrument 32", [&](XModule& m) { named(m, 31); }, 1},
		{"instrument 32 by its sample", [](XModule& m) {
			// Instrument 32 also counts when it has no name but maps a note to a named sample.
			m.instruments[31].sampleCount = 1;
			m.instruments[31].sampleMap[10] = 5;
			std::strcpy(m.samples[5].name, "s");
		}, 1},
		{"samples changing before a used one", [](XModule& m) {
			// Notes 0 to 31 map to sample 60, 32 to 63 to sample 61 and 64 to 95 to sample 62. The
			// map changes twice before the named sample 62 is reached, which gives reason 4.
			TModuleInstrument& instrument = m.instruments[3];
			instrument.sampleCount = 3;
			for (qb_uint32 note = 0; note < 96; note++)
				instrument.sampleMap[note] = (qb_sword)(60 + note / 32);
			std::strcpy(m.samples[62].name, "used");
		}, 4},
		{"one used sample met first", [](XModule& m) {
			// Here notes 0 to 47 map to the named sample 60 and 48 to 95 to sample 61; meeting the
			// used sample first gives 0.
			TModuleInstrument& instrument = m.instruments[3];
			instrument.sampleCount = 2;
			for (qb_uint32 note = 0; note < 96; note++)
				instrument.sampleMap[note] = (qb_sword)(60 + note / 48);
			std::strcpy(m.samples[60].name, "used");
		}, 0},
		{"long sample", [](XModule& m) { m.samples[9].length = 0x20000; }, 3},
		{"longest sample", [](XModule& m) { m.samples[9].length = 0x1FFFF; }, 0},
		{"16-bit", [](XModule& m) { m.samples[9].length = 10; m.samples[9].type = TXMSample::TYPE_16BIT; }, 3},
		{"16-bit without data", [](XModule& m) { m.samples[9].type = TXMSample::TYPE_16BIT; }, 0},
		{"ping-pong", [](XModule& m) { m.samples[9].length = 10; m.samples[9].type = TXMSample::TYPE_LOOP_PINGPONG; }, 3},
		{"panning", [](XModule& m) { m.samples[9].length = 10; m.samples[9].panning = 64; }, 3},
		{"relative note", [](XModule& m) { m.samples[9].length = 10; m.samples[9].relativeNote = -12; }, 3},
		{"auto-vibrato", [](XModule& m) { m.samples[9].vibratoDepth = 4; m.samples[9].vibratoRate = 2; }, 4},
		{"vibrato depth alone", [](XModule& m) { m.samples[9].vibratoDepth = 4; }, 0},
		{"sample by sample", [](XModule& m) {
			// Cases above show that lengths up to 0x1FFFF pass while 0x20000 fails. A 16-bit type
			// with no length, or a vibrato depth without a rate, counts for nothing. Here sample 8
			// would give reason 4 and sample 9 reason 3; sample 8 is met first and decides.
			m.samples[8].vibratoDepth = 4;
			m.samples[8].vibratoRate = 2;
			m.samples[9].length = 10;
			m.samples[9].type = TXMSample::TYPE_16BIT;
		}, 4},
		{"64-row patterns only", [](XModule& m) {
			ASSERT_TRUE(m.patterns[1].allocate(32, 4, 2));
			m.header.patternCount = 2;
		}, 5},
		{"note below C-3", [&](XModule& m) { cell(m, 63, 3)[0] = 36; }, 5},
		{"notes C-3 to B-5", [&](XModule& m) { cell(m, 0, 0)[0] = 37; cell(m, 1, 0)[0] = 72; }, 0},
		{"note above B-5", [&](XModule& m) { cell(m, 5, 1)[0] = 73; }, 5},
		{"volume column", [&](XModule& m) { cell(m, 5, 1)[2] = 0x0C; }, 5},
		{"effect above F", [&](XModule& m) { cell(m, 5, 1)[4] = 0x10; }, 5},
		{"MOD effects", [&](XModule& m) {
			// Effects 0x20, 0x3E and 0x0F pass while 0x10 and 0x3F fail. Likewise notes 37 and 72
			// pass while 36 and 73 fail, marking the edges the check keeps.
			cell(m, 5, 1)[4] = 0x20;
			cell(m, 6, 1)[4] = 0x3E;
			cell(m, 7, 1)[4] = 0x0F;
		}, 0},
		{"last E command", [&](XModule& m) { cell(m, 5, 1)[4] = 0x3F; }, 5},
		{"channels beyond the song's", [&](XModule& m) { m.header.channelCount = 3; cell(m, 5, 3)[0] = 99; }, 0},
	};
	for (const Case& c : cases)
	{
		// Each case gets its own module, so changes never carry over; the last case shows cells in
		// a channel past channelCount are ignored.
		XModule module;
		makeModFriendly(module);
		c.change(module);
		EXPECT_EQ(module.isPTCompatible(), c.expected) << c.what;
	}

	XModule withEnvelope;
	makeModFriendly(withEnvelope);
	TEnvelope envelope{};
	envelope.pointCount = 2;
	ASSERT_TRUE(withEnvelope.addEnvelope(XModule::EnvelopePanning, envelope));
	// The envelope has points and is referenced by sample 20, yet it counts only once its type is
	// switched on, which gives reason 4.
	withEnvelope.samples[20].panningEnvelope = 1;
	EXPECT_EQ(withEnvelope.isPTCompatible(), 0);
	withEnvelope.envelopes[XModule::EnvelopePanning][0].type = TEnvelope::TYPE_ON;
	EXPECT_EQ(withEnvelope.isPTCompatible(), 4);
}

TEST(SongOperations, PatternPackingRoundTrips)
{
	OwnedPattern pattern;
	ASSERT_TRUE(pattern.allocate(64, 4, 2));
	// 1536 zero bytes: twelve runs of 125 and one of 36.
	std::vector<qb_ubyte> packed(pattern.compress(nullptr));
	ASSERT_EQ(packed.size(), 13u);
	EXPECT_EQ(pattern.compress(packed.data()), 13);
	// Each zero run is written as 0x80 + length, at most 125 per byte, so 0xFD = 0x80 + 125 and
	// the tail of 36 becomes 0xA4.
	EXPECT_EQ(packed[0], 0xFD);
	EXPECT_EQ(packed[11], 0xFD);
	EXPECT_EQ(packed[12], 0x80 + 36);
	std::memset(pattern.data, 0x55, pattern.dataSize());
	// Decoding all 13 bytes over a 0x55-filled pattern returns 0 and restores all 1536 zeros.
	EXPECT_EQ(pattern.decompress(packed.data(), 13), 0);
	EXPECT_EQ(std::count(pattern.data, pattern.data + pattern.dataSize(), 0), 1536);

	// Single zeros, runs, escapes, and bytes that look like run markers.
	std::vector<qb_ubyte> cells(pattern.dataSize(), 0);
	const std::vector<qb_ubyte> start = {0x90, 0, 7, 0, 0, 0x80, 0x81, 0xFE, 0xFF, 0x7F, 1};
	std::copy(start.begin(), start.end(), cells.begin());
	qb_uint32 seed = 12345;
	// From byte 200 on, a fixed-seed generator places pseudo-random bytes 1 to 16 bytes apart; the
	// gaps stay zero, so runs of various lengths remain.
	for (size_t i = 200; i < cells.size(); i += 1 + (seed >> 28))
	{
		seed = seed * 1103515245 + 12345;
		cells[i] = (qb_ubyte)(seed >> 16);
	}
	std::copy(cells.begin(), cells.end(), pattern.data);
	packed.assign(pattern.compress(nullptr), 0);
	// compress(nullptr) gives the size to allocate; the second call, given the buffer, must write
	// exactly that many bytes.
	ASSERT_EQ(pattern.compress(packed.data()), (qb_sint32)packed.size());
	// A byte of 0x80 or more is preceded by 0xFF so it cannot be taken for a run. A single zero
	// stays a literal 0 while two zeros become 0x82, and bytes below 0x80 such as 0x7F and 1 are
	// written as they are.
	const std::vector<qb_ubyte> expectedStart = {0xFF, 0x90, 0x00, 7, 0x82, 0xFF, 0x80, 0xFF, 0x81, 0xFF, 0xFE, 0xFF, 0xFF, 0x7F, 1};
	EXPECT_EQ(std::vector<qb_ubyte>(packed.begin(), packed.begin() + expectedStart.size()), expectedStart);
	std::memset(pattern.data, 0xAA, pattern.dataSize());
	pattern.decompress(packed.data(), (qb_sint32)packed.size());
	EXPECT_EQ(std::vector<qb_ubyte>(pattern.data, pattern.data + pattern.dataSize()), cells);

	TXMPattern empty{};
	// A pattern with no cells packs to nothing.
	EXPECT_EQ(empty.compress(nullptr), 0);
}

TEST(SongOperationsDeathTest, UnpackingPastTheCellsIsAnInvariantFailure)
{
	OwnedPattern pattern;
	// One row, one channel and two effect columns hold fewer bytes than the 7 zeros that 0x87 asks
	// for, so decompress hits its assertion.
	ASSERT_TRUE(pattern.allocate(1, 1, 2));
	const qb_ubyte tooLong[] = {0x87};
	EXPECT_DEATH(pattern.decompress(tooLong, 1), "Assertion failed: false");
}

TEST(SongOperations, PatternAssignmentCopiesDeeply)
{
	OwnedPattern source;
	ASSERT_TRUE(source.allocate(3, 2, 1));
	source.data[5] = 9;
	source.headerSize = 9;
	source.packing = 1;
	source.packedSize = 77;
	OwnedPattern copy;
	ASSERT_TRUE(copy.allocate(64, 8, 2));
	// Assigning over a larger 64 x 8 pattern must give the copy its own data and take every header
	// field from the source.
	copy = source;
	ASSERT_NE(copy.data, source.data);
	EXPECT_EQ(copy.rows, 3);
	EXPECT_EQ(copy.channels, 2);
	EXPECT_EQ(copy.effectColumns, 1);
	EXPECT_EQ(copy.headerSize, 9u);
	EXPECT_EQ(copy.packing, 1);
	EXPECT_EQ(copy.packedSize, 77);
	EXPECT_EQ(0, std::memcmp(copy.data, source.data, source.dataSize()));

	// After self-assignment the cells are still readable and data[5] is still 9.
	copy = copy;
	EXPECT_EQ(copy.data[5], 9);

	TXMPattern without{};
	without.rows = 64;
	// Assigning a pattern without cells leaves the copy without data but with the source's 64
	// rows.
	copy = without;
	EXPECT_EQ(copy.data, nullptr);
	EXPECT_EQ(copy.rows, 64);
}

TEST(SongOperations, MessageIsReadLineByLine)
{
	XModule module;
	// With no message both calls return -1; a freshly allocated message also has no first line.
	EXPECT_EQ(module.getFirstSongMessageLineLength(), -1);
	EXPECT_EQ(module.getNextSongMessageLineLength(), -1);
	module.allocateSongMessage(8);
	EXPECT_EQ(module.getFirstSongMessageLineLength(), -1);

	// Each carriage return ends a line, so "A\r\rBC" gives "A", an empty line and "BC".
	std::strcpy(module.message, "A\r\rBC");
	std::vector<std::string> lines;
	for (qb_sint32 length = module.getFirstSongMessageLineLength(); length != -1; length = module.getNextSongMessageLineLength())
	{
		// The buffer is length + 1 bytes of 'x'; the size check passes only if getSongMessageLine
		// writes the line and a NUL right after it.
		std::vector<char> buffer((size_t)length + 1, 'x');
		module.getSongMessageLine(buffer.data());
		lines.push_back(buffer.data());
		EXPECT_EQ(lines.back().size(), (size_t)length);
	}
	EXPECT_EQ(lines, (std::vector<std::string>{"A", "", "BC"}));
	// After the last line, further calls keep returning -1.
	EXPECT_EQ(module.getNextSongMessageLineLength(), -1);

	// A message without a terminating NUL inside its buffer ends there.
	module.allocateSongMessage(2);
	module.message[0] = 'x';
	module.message[1] = 'y';
	EXPECT_EQ(module.getFirstSongMessageLineLength(), 2);
	EXPECT_EQ(module.getNextSongMessageLineLength(), -1);
}

TEST(SongOperations, NamesAsCStrings)
{
	XModule module;
	char title[33];
	char tracker[33];
	char signature[18];
	std::memset(title, 'x', sizeof(title));
	std::memset(signature, 'x', sizeof(signature));
	// On a fresh module both getters leave every byte of the 33- and 18-byte buffers zero.
	module.getTitle(title, false);
	module.getSignature(signature, false);
	EXPECT_EQ(std::count(title, title + 33, 0), 33);
	EXPECT_EQ(std::count(signature, signature + 18, 0), 18);

	module.createEmptySong(true, true, 4);
	std::memcpy(module.header.title, "Song\tTitle", 10);
	std::memset(module.header.tracker, 'T', 32);
	std::memcpy(module.header.signature, "Extended Module: ", 17);
	// With true the tab in the title becomes a space; with false it is copied unchanged.
	module.getTitle(title, true);
	EXPECT_STREQ(title, "Song Title");
	module.getTitle(title, false);
	EXPECT_STREQ(title, "Song\tTitle");
	module.getTracker(tracker, false);
	// A tracker field filled with 32 'T's gives all 32 of them, followed by a NUL in the 33-byte
	// buffer.
	EXPECT_EQ(std::string(tracker), std::string(32, 'T'));
	module.getSignature(signature, false);
	// The 17 stored bytes end in a space, which the copy drops.
	EXPECT_STREQ(signature, "Extended Module:");
}
