/*
 * Tests the ULT loader by building files in memory with ULTBuilder, loading them through loadBytes
 * or readBytes<LoaderULT>, and checking the resulting XModule's header, pattern cells (via cellOf)
 * and samples. simpleULT supplies a small base song of one order, one sample and one note, and
 * each test changes a few fields of it. EffectTable calls LoaderULT::convertULTEffects directly,
 * so the effect mapping is checked without a file. Loads that exercise versions or samples also
 * require songKeepsInvariants to hold.
 */
#include "quibbplay/formats/ult/LoaderULT.h"
#include "support/formats/ReaderTestSupport.h"
#include "support/formats/ULTBuilder.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
	// Fills the data with a byte ramp of i * 3 truncated to eight bits. The file name is the name
	// plus ".wav", and the loader is expected to report that file name as the sample's name.
	ULTSampleSpec ultSample(const std::string& name, size_t bytes, uint8_t flags = 0)
	{
		ULTSampleSpec sample;
		sample.name = name;
		sample.fileName = name + ".wav";
		sample.flags = flags;
		for (size_t i = 0; i < bytes; i++)
			sample.data.push_back((uint8_t)(i * 3));
		return sample;
	}

	// Builds the base song. The empty middle text line is expected to drop out of the message. The
	// stored note 36 is expected back as note 60, which is 24 higher; the same offset turns 30
	// into 54 and 1 into 25.
	ULTBuilder simpleULT(char version = '4')
	{
		ULTBuilder ult;
		ult.version = version;
		ult.title = "ult song";
		ult.text = {"first line", "", "third line"};
		ult.orders = {0};
		ult.samples.push_back(ultSample("one", 32));
		// 16726 is twice 8363, and only the version '4' case expects it to raise the sample by
		// relativeNote 12. Older versions expect 0.
		ult.samples[0].c4Rate = 16726;
		// From version '3' on, panning nibble 7 is expected as 7 * 16 = 112 and 15 as 255 rather
		// than 240. Before version '3', channels 0 and 1 are expected at 64 and 192.
		ult.pannings = {7, 15, 0, 14};
		// event() takes channel, pattern, row, while cellOf takes pattern, row, channel.
		ult.event(0, 0, 0) = ultEvent(36, 1);
		return ult;
	}
}

TEST(LoaderULT, WhatEachVersionAdds)
{
	const struct
	{
		char version;
		const char* message;
		int relativeNote;
		qb_ubyte panning1;
	} cases[] = {
		{'1', nullptr, 0, 192},
		{'2', "first line\rthird line", 0, 192},
		{'3', "first line\rthird line", 0, 255},
		{'4', "first line\rthird line", 12, 255},
	};
	for (const auto& c : cases)
	{
		XModule module;
		ASSERT_EQ(loadBytes(module, simpleULT(c.version).build()), MODULE_LOAD_OK) << c.version;
		SCOPED_TRACE(c.version);
		EXPECT_EQ(module.type, XModule::ModuleType_ULT);
		EXPECT_EQ(std::string(module.header.signature), std::string("MAS_UTrack_V00") + c.version);
		EXPECT_STREQ(module.header.title, "ult song");
		EXPECT_STREQ(module.header.tracker, "Ultratracker");
		EXPECT_EQ(module.header.flags, 0u);
		EXPECT_EQ(module.header.speed, 6);
		EXPECT_EQ(module.header.tempo, 125);
		EXPECT_EQ(module.header.mainVolume, 255);
		EXPECT_EQ(module.header.channelCount, 4);
		if (c.message)
		{
			ASSERT_NE(module.message, nullptr);
			EXPECT_STREQ(module.message, c.message);
		}
		else
		{
			EXPECT_EQ(module.message, nullptr);
		}
		EXPECT_EQ(module.samples[0].relativeNote, c.relativeNote);
		EXPECT_EQ(module.header.panning[1], c.panning1);
		EXPECT_EQ(module.header.panning[0], c.version >= '3' ? 112 : 64);
		EXPECT_EQ(cellOf(module, 0, 0, 0), (std::vector<int>{60, 1, 0, 0, 0, 0}));
		EXPECT_TRUE(songKeepsInvariants(module));
	}
}

TEST(LoaderULT, TracksAndRepeats)
{
	ULTBuilder ult = simpleULT();
	ult.patterns = 2;
	ult.orders = {0, 1};
	// Channel 0, pattern 0: five repeated rows, an empty repeat, then a
	// repeat that runs past row 64 (its rows there are dropped).
	std::vector<uint8_t> raw = {0xFC, 5, 30, 2, 0, 0, 0, 0xFC, 0, 40, 1, 0, 0, 0, 41, 1, 0, 0, 0, 0xFC, 100, 0, 0, 0, 0, 0};
	// First track: 0xFC with count 5 and a five-byte event (note 30, instrument 2) fills rows 0 to
	// 4 as note 54. 0xFC with count 0 consumes the note-40 event but fills no row, so note 41
	// lands on row 5 as 65. The last repeat of 100 empty events starts at row 6 and is cut at row
	// 64. The second track is expected in pattern 1 of channel 0: 63 empty rows, then note 0x10
	// with instrument 3 on row 63 as 40.
	ult.rawTracks = {raw, {0xFC, 63, 0, 0, 0, 0, 0, 0x10, 3, 0, 0, 0}};
	XModule module;
	ASSERT_EQ(readBytes<LoaderULT>(module, ult.build()), MODULE_LOAD_OK);
	for (int row = 0; row < 5; row++)
		EXPECT_EQ(cellOf(module, 0, row, 0), (std::vector<int>{54, 2, 0, 0, 0, 0})) << row;
	EXPECT_EQ(cellOf(module, 0, 5, 0), (std::vector<int>{65, 1, 0, 0, 0, 0}));
	EXPECT_EQ(cellOf(module, 0, 6, 0)[0], 0);
	// The track after it starts where the repeat's bytes end.
	EXPECT_EQ(cellOf(module, 1, 63, 0), (std::vector<int>{40, 3, 0, 0, 0, 0}));

	// A file that ends inside the tracks leaves the rest empty.
	std::vector<uint8_t> bytes = simpleULT().build();
	// The sample's 32 bytes come after the tracks, so removing them plus 20 more bytes ends the
	// file inside the tracks. The note at row 0 must survive, and the sample must load with length
	// 0.
	bytes.resize(bytes.size() - 32 - 20);
	ASSERT_EQ(readBytes<LoaderULT>(module, bytes), MODULE_LOAD_OK);
	EXPECT_EQ(cellOf(module, 0, 0, 0)[0], 60);
	EXPECT_EQ(module.samples[0].length, 0u);
}

// The effect byte's high nibble is paired with the event's last operand in column one, and the low
// nibble with the other operand in column two. For example, 0xCD with operands 0x30 and 200 gives
// C 200, then D 0x30. Effects 6 and 8 leave their column empty. Note 96 becomes 120, and note 97
// becomes empty.
TEST(LoaderULT, EffectsAndTheirColumns)
{
	const struct
	{
		ULTEvent event;
		std::vector<int> cell;
	} cases[] = {
		{ultEvent(1, 1, 0x12, 0x20, 0x10), {25, 1, 0x01, 0x10, 0x02, 0x20}},
		{ultEvent(0, 0, 0x34, 0x22, 0x11), {0, 0, 0x03, 0x11, 0x04, 0x22}},
		{ultEvent(0, 0, 0x56, 0x22, 0x11), {0, 0, 0x23, 0x11, 0, 0}},
		{ultEvent(0, 0, 0x78, 0x22, 0x11), {0, 0, 0x07, 0x11, 0, 0}},
		{ultEvent(0, 0, 0x9A, 0x22, 0x11), {0, 0, 0x21, 0x11, 0x0A, 0x22}},
		{ultEvent(0, 0, 0xBB, 15, 7), {0, 0, 0x08, 112, 0x08, 255}},
		{ultEvent(0, 0, 0xCD, 0x30, 200), {0, 0, 0x0C, 200, 0x0D, 0x30}},
		{ultEvent(0, 0, 0xEF, 0x30, 0x9C), {0, 0, 0x39, 0x0C, 0x16, 0x30}},
		{ultEvent(0, 0, 0xF0, 0, 0x2F), {0, 0, 0x1C, 0x2F, 0, 0}},
		{ultEvent(0, 0, 0x99, 0x22, 0x11), {0, 0, 0x22, 0x11, 0, 0x22}},
		{ultEvent(96, 0, 0, 0, 0), {120, 0, 0, 0, 0, 0}},
		{ultEvent(97, 0, 0, 0, 0), {0, 0, 0, 0, 0, 0}},
	};
	for (const auto& c : cases)
	{
		ULTBuilder ult = simpleULT();
		ult.event(2, 0, 9) = c.event;
		XModule module;
		ASSERT_EQ(readBytes<LoaderULT>(module, ult.build()), MODULE_LOAD_OK);
		EXPECT_EQ(cellOf(module, 0, 9, 2), c.cell) << (int)c.event[2];
	}
}

// Tone portamento with an operand on a row with a note keeps running in its
// column on the rows without a note that follow.
TEST(LoaderULT, TonePortamentoCarriesOver)
{
	ULTBuilder ult = simpleULT();
	// High nibble 3 with operand 8 puts tone portamento in column one. Rows 2 and 3 have no note
	// and are expected to show effect 3 with operand 0 there, beside the row's own other effect.
	ult.event(1, 0, 1) = ultEvent(40, 1, 0x30, 0, 8);
	ult.event(1, 0, 2) = ultEvent(0, 0, 0x00);
	ult.event(1, 0, 3) = ultEvent(0, 0, 0x0A, 4, 0);
	// Here the portamento sits in the low nibble, so it lands in column two. On row 5 the carried
	// effect 3 follows it into that column, while row 5's own effect 1 takes column one.
	ult.event(1, 0, 4) = ultEvent(41, 1, 0x03, 5, 0);
	ult.event(1, 0, 5) = ultEvent(0, 0, 0x10, 0, 1);
	ult.event(1, 0, 6) = ultEvent(42, 1, 0x40, 0, 3);
	ult.event(1, 0, 7) = ultEvent(0, 0, 0x00);
	XModule module;
	ASSERT_EQ(readBytes<LoaderULT>(module, ult.build()), MODULE_LOAD_OK);
	EXPECT_EQ(cellOf(module, 0, 1, 1), (std::vector<int>{64, 1, 0x03, 8, 0, 0}));
	EXPECT_EQ(cellOf(module, 0, 2, 1), (std::vector<int>{0, 0, 0x03, 0, 0, 0}));
	EXPECT_EQ(cellOf(module, 0, 3, 1), (std::vector<int>{0, 0, 0x03, 0, 0x0A, 4}));
	// A note with tone portamento in the other column moves the carry there.
	EXPECT_EQ(cellOf(module, 0, 4, 1), (std::vector<int>{65, 1, 0, 0, 0x03, 5}));
	EXPECT_EQ(cellOf(module, 0, 5, 1), (std::vector<int>{0, 0, 0x01, 1, 0x03, 0}));
	// A note without tone portamento ends it.
	EXPECT_EQ(cellOf(module, 0, 6, 1), (std::vector<int>{66, 1, 0x04, 3, 0, 0}));
	EXPECT_EQ(cellOf(module, 0, 7, 1), (std::vector<int>{0, 0, 0, 0, 0, 0}));
	// Each track starts without a carry.
	EXPECT_EQ(cellOf(module, 0, 2, 2), (std::vector<int>{0, 0, 0, 0, 0, 0}));
}

TEST(LoaderULT, SamplesAndTheirLoops)
{
	const struct
	{
		uint8_t flags;
		uint32_t loopStart;
		uint32_t loopEnd;
		qb_uint32 start;
		qb_uint32 loopLength;
		int loopKind;
	} cases[] = {
		{0x08, 10, 50, 10, 40, 1},
		{0x18, 10, 50, 10, 40, 2},
		{0x0C, 20, 100, 10, 40, 1},
		{0x00, 10, 50, 0, 0, 0},
		{0x08, 50, 50, 0, 0, 0},
		{0x08, 60, 50, 0, 0, 0},
		{0x08, 100, 300, 0, 0, 0},
		{0x08, 90, 300, 90, 10, 1},
	};
	for (const auto& c : cases)
	{
		ULTBuilder ult = simpleULT();
		ULTSampleSpec none = ultSample("none", 0);
		none.sizeStart = 50;
		none.sizeEnd = 40;
		ULTSampleSpec sample = ultSample("looped", (c.flags & 4) ? 200 : 100, c.flags);
		sample.sizeStart = 1000;
		sample.loopStart = c.loopStart;
		sample.loopEnd = c.loopEnd;
		sample.volume = 200;
		// Read as a signed 16-bit value, 0xFFF0 is -16, the expected rateAdjust.
		sample.fineTune = 0xFFF0;
		ult.samples = {none, sample};
		XModule module;
		ASSERT_EQ(loadBytes(module, ult.build()), MODULE_LOAD_OK);
		SCOPED_TRACE((int)c.flags * 1000 + (int)c.loopEnd);
		ASSERT_EQ(module.header.sampleCount, 1);
		EXPECT_EQ(module.instruments[0].sampleCount, 0);
		EXPECT_STREQ(module.instruments[1].name, "looped");
		EXPECT_EQ(module.instruments[1].sampleMap[5], 0);
		const TXMSample& s = module.samples[0];
		EXPECT_STREQ(s.name, "looped.wav");
		EXPECT_EQ(s.length, 100u);
		EXPECT_EQ(s.is16Bit(), (c.flags & 4) != 0);
		EXPECT_EQ(s.volume, 200);
		EXPECT_EQ(s.panning, 128);
		EXPECT_EQ(s.rateAdjust, -16);
		EXPECT_EQ(s.loopStart, c.start);
		EXPECT_EQ(s.loopLength, c.loopLength);
		EXPECT_EQ(s.loopKind(), c.loopKind);
		EXPECT_TRUE(songKeepsInvariants(module));
	}
}

TEST(LoaderULT, OrdersAndCounts)
{
	ULTBuilder ult = simpleULT();
	// Order 255 ends the list, so only the two orders before it count, and later slots are
	// expected to be cleared to 0.
	ult.orders = {0, 1, 255, 7, 8};
	XModule module;
	ASSERT_EQ(readBytes<LoaderULT>(module, ult.build()), MODULE_LOAD_OK);
	EXPECT_EQ(module.header.orderCount, 2);
	EXPECT_EQ(module.header.orders[1], 1);
	EXPECT_EQ(module.header.orders[3], 0);

	ult.orders.assign(256, 0);
	ASSERT_EQ(readBytes<LoaderULT>(module, ult.build()), MODULE_LOAD_OK);
	EXPECT_EQ(module.header.orderCount, 256);

	ult = simpleULT();
	ult.channels = 33;
	EXPECT_EQ(readBytes<LoaderULT>(module, ult.build()), MODULE_LOAD_MALFORMED);
	ult.channels = 32;
	EXPECT_EQ(readBytes<LoaderULT>(module, ult.build()), MODULE_LOAD_OK);
	std::vector<uint8_t> bytes = simpleULT().build();
	bytes.resize(47);
	EXPECT_EQ(readBytes<LoaderULT>(module, bytes), MODULE_LOAD_MALFORMED);
}

// Effects 6, 8 and 16 are cleared, and 5 and 9 are renumbered. Panning 11 is scaled by 16 (14
// gives 224), with 15 capped at 255. Effect 14 splits its operand into command 0x30 plus the high
// nibble, with the low nibble as operand: 0x37 gives 0x33 and 7. Effect 15 picks one of two
// effects at the boundary between operands 47 and 48.
TEST(LoaderULT, EffectTable)
{
	const struct
	{
		qb_ubyte effect;
		qb_ubyte operand;
		qb_ubyte expectedEffect;
		qb_ubyte expectedOperand;
	} cases[] = {
		{0, 0x12, 0, 0x12}, {1, 5, 1, 5}, {2, 5, 2, 5}, {3, 5, 3, 5}, {4, 5, 4, 5}, {5, 5, 0x23, 5}, {6, 5, 0, 0},
		{7, 5, 7, 5}, {8, 5, 0, 0}, {9, 5, 0x21, 5}, {10, 5, 10, 5}, {11, 14, 0x08, 224}, {11, 15, 0x08, 255},
		{12, 5, 12, 5}, {13, 5, 13, 5}, {14, 0x37, 0x33, 7}, {15, 47, 0x1C, 47}, {15, 48, 0x16, 48}, {16, 5, 0, 0},
	};
	for (const auto& c : cases)
	{
		qb_ubyte effect = c.effect;
		qb_ubyte operand = c.operand;
		LoaderULT::convertULTEffects(effect, operand);
		EXPECT_EQ(effect, c.expectedEffect) << (int)c.effect << " " << (int)c.operand;
		EXPECT_EQ(operand, c.expectedOperand) << (int)c.effect << " " << (int)c.operand;
	}
}
