/*
 * Loads Composer 669 files built byte by byte with Composer669Builder. The tests check header
 * fields, the song message and the order list, then how raw events, pattern tempos and break rows
 * become 9-channel patterns. They also cover patterns and samples cut short by the end of the
 * file, loop validation, and the header bytes that identification accepts or refuses.
 */
#include "quibbplay/formats/669/Loader669.h"
#include "support/formats/Composer669Builder.h"
#include "support/formats/ReaderTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
	// Sample data is filled with 0x90; the default loop end 0xFFFFF yields no loop, as its case
	// below shows.
	Composer669SampleSpec sample669(const std::string& name, size_t length, uint32_t loopStart = 0, uint32_t loopEnd = 0xFFFFF)
	{
		Composer669SampleSpec sample;
		sample.name = name;
		sample.data.assign(length, 0x90);
		sample.loopStart = loopStart;
		sample.loopEnd = loopEnd;
		return sample;
	}

	Composer669Builder simple669()
	{
		Composer669Builder song;
		song.message = "a 669 song";
		song.orders = {0};
		song.samples.push_back(sample669("one", 32));
		song.patterns.resize(1);
		// Loads as note 45, instrument 1 and volume 255, the cell the later tests check at row 0;
		// notes in these cases appear raised by 25.
		song.patterns[0].set(0, 0, event669(20, 0, 15));
		return song;
	}
}

TEST(Loader669, HeaderAndMessage)
{
	Composer669Builder song = simple669();
	song.marker = "JN";
	// The message is read in 36-byte lines: the 32-character title line with four spaces, "second"
	// padded with 30 NULs, then "third". Trailing blanks and NULs are dropped and lines are joined
	// with carriage returns; the expected title is the first 30 characters.
	song.message = std::string("title of thirty-two characters..") + std::string(4, ' ') + "second" + std::string(30, '\0') + "third";
	song.restart = 1;
	// 255 ends the order list, so only the three orders before it count.
	song.orders = {0, 1, 0, 255, 1};
	song.patterns.resize(2);
	XModule module;
	ASSERT_EQ(loadBytes(module, song.build()), MODULE_LOAD_OK);
	EXPECT_EQ(module.type, XModule::ModuleType_669);
	EXPECT_STREQ(module.header.signature, "JN");
	EXPECT_STREQ(module.header.title, "title of thirty-two characters");
	ASSERT_NE(module.message, nullptr);
	EXPECT_STREQ(module.message, "title of thirty-two characters..\rsecond\rthird");
	EXPECT_STREQ(module.header.tracker, "Composer669");
	EXPECT_EQ(module.header.orderCount, 3);
	EXPECT_EQ(module.header.restartPosition, 1);
	EXPECT_EQ(module.header.channelCount, 9);
	EXPECT_EQ(module.header.speed, 4);
	EXPECT_EQ(module.header.tempo, 80);
	EXPECT_EQ(module.header.mainVolume, 255);
	EXPECT_EQ(module.header.frequencyTable, 1);
	EXPECT_EQ(module.header.flags, 0u);
	EXPECT_EQ(module.header.panning[8], 64);
	EXPECT_TRUE(songKeepsInvariants(module));

	// Without an end mark all 128 orders play.
	song.orders.assign(128, 1);
	ASSERT_EQ(loadBytes(module, song.build()), MODULE_LOAD_OK);
	EXPECT_EQ(module.header.orderCount, 128);
}

TEST(Loader669, TempoChannelAndEvents)
{
	const struct
	{
		std::array<uint8_t, 3> event;
		std::vector<int> cell;
	} cases[] = {
		{{0x50, 0x23, 0x14}, {45, 3, 0x0C, 64, 0x70, 0x24}},
		{{0xFE, 0x0F, 0xFF}, {0, 0, 0x0C, 255, 0, 0}},
		{{0xFF, 0x37, 0x05}, {0, 0, 0, 0, 0x70, 0x15}},
		{{0, 0, 0}, {25, 1, 0x0C, 16, 0x70, 0x10}},
		{event669(62, 63, 14, 2, 9), {87, 64, 0x0C, 240, 0x70, 0x39}},
		{event669(1, 0, 0, 3, 1), {26, 1, 0x0C, 16, 0, 0}},
		{event669(1, 0, 0, 4, 2), {26, 1, 0x0C, 16, 0x70, 0x42}},
		{event669(1, 0, 0, 5, 3), {26, 1, 0x0C, 16, 0x70, 0xF3}},
		{event669(1, 0, 0, 6, 3), {26, 1, 0x0C, 16, 0, 0}},
	};
	for (const auto& c : cases)
	{
		Composer669Builder song = simple669();
		song.patterns.resize(3);
		// Pattern 1's tempo 0 writes no tempo cell. Pattern 2 has tempo 6 and break row 31, so it
		// keeps 32 rows and the event copied to row 32 is dropped.
		song.patterns[1].tempo = 0;
		song.patterns[2].tempo = 6;
		song.patterns[2].breakRow = 31;
		song.patterns[2].set(31, 7, c.event);
		song.patterns[2].set(32, 7, c.event);
		XModule module;
		ASSERT_EQ(readBytes<Loader669>(module, song.build()), MODULE_LOAD_OK);
		SCOPED_TRACE((int)c.event[0]);
		ASSERT_EQ(module.patterns[2].rows, 32);
		EXPECT_EQ(module.patterns[2].channels, 9);
		EXPECT_EQ(cellOf(module, 2, 31, 8), c.cell);
		EXPECT_EQ(cellOf(module, 2, 0, 0), (std::vector<int>{0, 0, 0, 0, 0x70, 0xF6}));
		EXPECT_EQ(cellOf(module, 1, 0, 0), (std::vector<int>{0, 0, 0, 0, 0, 0}));
		EXPECT_EQ(cellOf(module, 0, 0, 1), (std::vector<int>{45, 1, 0x0C, 255, 0, 0}));
	}
}

// Events the file does not hold are empty, not zero events.
TEST(Loader669, CutPattern)
{
	Composer669Builder song = simple669();
	song.samples.clear();
	song.patterns[0].set(1, 0, event669(20, 0, 15));
	std::vector<uint8_t> bytes = song.build();
	// Samples are cleared, so pattern data begins at byte 497. The file keeps 24 pattern bytes and
	// 2 more, so the event set at row 1 is cut short and must load as empty.
	bytes.resize(497 + 24 + 2);
	XModule module;
	ASSERT_EQ(readBytes<Loader669>(module, bytes), MODULE_LOAD_OK);
	EXPECT_EQ(cellOf(module, 0, 0, 1), (std::vector<int>{45, 1, 0x0C, 255, 0, 0}));
	EXPECT_EQ(cellOf(module, 0, 1, 1), (std::vector<int>{0, 0, 0, 0, 0, 0}));
	EXPECT_EQ(cellOf(module, 0, 63, 8), (std::vector<int>{0, 0, 0, 0, 0, 0}));
}

TEST(Loader669, SamplesAndTheirLoops)
{
	const struct
	{
		uint32_t loopStart;
		uint32_t loopEnd;
		qb_uint32 start;
		qb_uint32 loopLength;
	} cases[] = {
		{10, 50, 10, 40},
		{0, 100, 0, 100},
		{10, 101, 0, 0},
		{10, 0xFFFFF, 0, 0},
		{60, 50, 0, 0},
		{50, 50, 0, 0},
	};
	// A loop is kept only when start < end <= the sample's 100 bytes, with length end - start
	// (10..50 gives 40). An end past the data, the 0xFFFFF end, or a reversed or empty range
	// yields no loop.
	for (const auto& c : cases)
	{
		Composer669Builder song = simple669();
		// The empty first sample stores nothing, so the second becomes sample 0, used by
		// instrument 1; its 13-character name is cut to 12.
		song.samples = {sample669("", 0), sample669("thirteen char", 100, c.loopStart, c.loopEnd)};
		XModule module;
		ASSERT_EQ(loadBytes(module, song.build()), MODULE_LOAD_OK);
		SCOPED_TRACE(c.loopEnd);
		ASSERT_EQ(module.header.sampleCount, 1);
		EXPECT_EQ(module.instruments[0].sampleCount, 0);
		EXPECT_STREQ(module.instruments[1].name, "thirteen cha");
		EXPECT_EQ(module.instruments[1].sampleMap[119], 0);
		const TXMSample& sample = module.samples[0];
		EXPECT_EQ(sample.length, 100u);
		EXPECT_EQ(sample.flags, 0);
		EXPECT_EQ(sample.finetune, 0);
		EXPECT_EQ(sample.loopStart, c.start);
		EXPECT_EQ(sample.loopLength, c.loopLength);
		EXPECT_EQ(sample.loopKind(), c.loopLength ? 1 : 0);
		EXPECT_TRUE(songKeepsInvariants(module));
	}
}

// A file that ends inside a looped sample's data: the loop the reader
// smooths is the one within what the file held (it read past the sample's
// memory before).
TEST(Loader669, LoopSmoothedWithinACutSample)
{
	Composer669Builder song = simple669();
	song.samples = {sample669("cut", 4000, 100, 3900)};
	std::vector<uint8_t> bytes = song.build();
	// The sample's data ends the file, so dropping 1500 of its 4000 bytes leaves 2500, and the
	// loop 100..3900 is cut to 100..2500, length 2400.
	bytes.resize(bytes.size() - 1500);
	XModule module;
	ASSERT_EQ(loadBytes(module, bytes), MODULE_LOAD_OK);
	const TXMSample& sample = module.samples[0];
	EXPECT_EQ(sample.length, 2500u);
	EXPECT_EQ(sample.loopStart, 100u);
	EXPECT_EQ(sample.loopLength, 2400u);
	EXPECT_TRUE(songKeepsInvariants(module));
}

// The identification, strict as the reader is tried first; the reader
// checks it again.
TEST(Loader669, Identification)
{
	const struct
	{
		size_t offset;
		uint8_t value;
		bool recognised;
	} cases[] = {
		{0, 'J', false}, {110, 64, true}, {110, 65, false}, {111, 128, true}, {111, 129, false},
		{112, 127, true}, {112, 128, false}, {113, 128, true}, {113 + 127, 129, false}, {113 + 5, 254, false},
		{241, 32, true}, {241 + 127, 33, false}, {369, 63, true}, {369 + 127, 64, false},
	};
	for (const auto& c : cases)
	{
		std::vector<uint8_t> bytes = simple669().build();
		// Each case sets one header byte at a limit. For example, byte 110 is accepted at 64 and
		// refused at 65, and byte 0 set to 'J' spoils the marker. Identification and the reader
		// must agree on each.
		bytes[c.offset] = c.value;
		EXPECT_EQ(identifyBytes(bytes) != nullptr, c.recognised) << c.offset << " = " << (int)c.value;
		XModule module;
		EXPECT_EQ(readBytes<Loader669>(module, bytes), c.recognised ? MODULE_LOAD_OK : MODULE_LOAD_MALFORMED) << c.offset << " = " << (int)c.value;
	}
	// A header the file does not hold whole.
	std::vector<uint8_t> bytes = simple669().build();
	bytes.resize(496);
	XModule module;
	EXPECT_EQ(readBytes<Loader669>(module, bytes), MODULE_LOAD_MALFORMED);
}
