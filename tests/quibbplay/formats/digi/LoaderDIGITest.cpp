/*
 * Checks the DIGI loader. HeaderSamplesAndNames, PackedPatterns and ChannelAndOrderLimits build
 * files with DIGIBuilder and load them. EventConversion and PatternLoopFixUp call
 * LoaderDIGI::convertEvent and LoaderDIGI::joinPatternLoops directly on hand-made events and
 * patterns. The loads check header fields, the fixed 31 instruments, the finetune, volume and loop
 * of each sample, packed row masks and the limits on channel and order counts.
 */
#include "quibbplay/formats/digi/LoaderDIGI.h"
#include "support/formats/DIGIBuilder.h"
#include "support/formats/ReaderTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
	// The period that the loader stores as note 49, as the cell checks in this file expect.
	const uint16_t PERIOD_OF_49 = 428;

	DIGISampleSpec digiSample(const std::string& name, uint32_t length, uint8_t volume, uint8_t finetune,
		uint32_t loopStart = 0, uint32_t loopLength = 0)
	{
		DIGISampleSpec sample;
		sample.name = name;
		sample.length = length;
		sample.volume = volume;
		sample.finetune = finetune;
		sample.loopStart = loopStart;
		sample.loopLength = loopLength;
		return sample;
	}

	// Converts one event of period 0 whose byte 0 high nibble 1 and byte 2 high nibble 2 give
	// instrument 0x12, and returns the cell's effect and operand columns.
	std::vector<int> converted(uint8_t effect, uint8_t operand)
	{
		const qb_ubyte event[4] = {0x10, 0, (qb_ubyte)(0x20 | effect), operand};
		qb_ubyte cell[4];
		LoaderDIGI::convertEvent(event, TXMCell(cell));
		EXPECT_EQ(cell[1], 0x12) << "instrument from both high nibbles";
		return {cell[2], cell[3]};
	}
}

TEST(LoaderDIGI, HeaderSamplesAndNames)
{
	DIGIBuilder digi;
	digi.title = "digi song";
	digi.channels = 5;
	digi.orders = {1, 0, 1};
	// "empty" has length 0 and makes no sample, so sampleCount is 2 and instrument 3 maps to
	// sample 1.
	digi.samples = {digiSample("first", 8, 64, 0x0F, 2, 4), digiSample("empty", 0, 64, 0), digiSample("second", 4, 32, 0x07)};
	digi.addPattern().event(63, 4, PERIOD_OF_49, 3, 0, 0);
	digi.addPattern();
	XModule module;
	ASSERT_EQ(loadBytes(module, digi.build()), 0);
	EXPECT_EQ(module.type, XModule::ModuleType_DIGI);
	EXPECT_EQ(0, std::memcmp(module.header.signature, "DIGI Booster mod", 16));
	EXPECT_STREQ(module.header.title, "digi song");
	EXPECT_STREQ(module.header.tracker, "Digibooster");
	EXPECT_EQ(module.header.channelCount, 5);
	EXPECT_EQ(module.header.patternCount, 2);
	EXPECT_EQ(module.header.orderCount, 3);
	EXPECT_EQ(module.header.orders[0], 1);
	EXPECT_EQ(module.header.instrumentCount, 31);
	EXPECT_EQ(module.header.sampleCount, 2);
	// Row 63, channel 4: period 428 becomes note 49 with instrument 3.
	EXPECT_EQ(cellOf(module, 0, 63, 4), (std::vector<int>{49, 3, 0, 0}));
	EXPECT_STREQ(module.instruments[1].name, "empty");
	EXPECT_EQ(module.instruments[2].sampleMap[0], 1);
	EXPECT_STREQ(module.samples[1].name, "second");
	// Finetune is the low nibble as a signed value times 16: 0x0F is -1, giving -16, and 0x07
	// gives 112.
	EXPECT_EQ(module.samples[0].finetune, -16);
	EXPECT_EQ(module.samples[1].finetune, 112);
	// Volume 64 is held at 255, and 32 becomes 128.
	EXPECT_EQ(module.samples[0].volume, 255);
	EXPECT_EQ(module.samples[1].volume, 128);
	EXPECT_EQ(module.samples[0].type, TXMSample::TYPE_LOOP_FORWARD);
	EXPECT_EQ(module.samples[0].loopStart, 2u);
	EXPECT_EQ(module.samples[1].type, 0);
	EXPECT_EQ(valuesOf(module.samples[1]), (std::vector<int>{1, 2, 3, 4}));
	EXPECT_TRUE(songKeepsInvariants(module));
}

TEST(LoaderDIGI, EventConversion)
{
	struct Case
	{
		uint8_t effect, operand;
		std::vector<int> stored;
	};
	// Effect 0xC scales by 4 and holds 255 (80 gives 255); 5 and 6 with operand 0 become 3 and 4;
	// 8, E8x and E9x are dropped, as are 1, 2 and A with operand 0.
	const Case cases[] = {
		{0x0, 0x37, {0x20, 0x37}}, {0x0, 0, {0, 0}}, {0x1, 5, {0x01, 5}}, {0x1, 0, {0, 0}}, {0x2, 0, {0, 0}},
		{0x3, 7, {0x03, 7}}, {0x4, 0x44, {0x04, 0x44}}, {0x5, 0, {0x03, 0}}, {0x6, 0, {0x04, 0}}, {0x6, 3, {0x06, 3}},
		{0x7, 9, {0x07, 9}}, {0x8, 0x80, {0, 0}}, {0x9, 2, {0x09, 2}}, {0xA, 0, {0, 0}}, {0xA, 0x10, {0x0A, 0x10}},
		{0xB, 3, {0x0B, 3}}, {0xC, 80, {0x0C, 255}}, {0xC, 32, {0x0C, 128}}, {0xD, 0x12, {0x0D, 0x12}},
		{0xF, 6, {0x0F, 6}}, {0xE, 0x35, {0x4F, 1}}, {0xE, 0x4A, {0x51, 0}}, {0xE, 0x50, {0x50, 0}},
		{0xE, 0x51, {0x50, 255}}, {0xE, 0x57, {0x35, 7}}, {0xE, 0x83, {0, 0}}, {0xE, 0x93, {0, 0}},
		{0xE, 0x62, {0x36, 2}}, {0xE, 0xC1, {0x3C, 1}},
	};
	for (const Case& c : cases)
		EXPECT_EQ(converted(c.effect, c.operand), c.stored) << std::hex << (int)c.effect << " " << (int)c.operand;
}

TEST(LoaderDIGI, PackedPatterns)
{
	DIGIBuilder digi;
	digi.packed = true;
	digi.channels = 8;
	digi.addPattern();
	// Both events lie on row 5, so its mask byte has channels 0 and 7 set; effect 0xC with 10
	// stores 40.
	digi.addPattern().event(5, 0, PERIOD_OF_49, 1, 0xC, 10).event(5, 7, PERIOD_OF_49, 2, 0, 0);
	digi.samples = {digiSample("s", 4, 64, 0)};
	XModule module;
	ASSERT_EQ(loadBytes(module, digi.build()), 0);
	EXPECT_EQ(cellOf(module, 1, 5, 0), (std::vector<int>{49, 1, 0x0C, 40})) << "mask 0x81: channels 0 and 7";
	EXPECT_EQ(cellOf(module, 1, 5, 7), (std::vector<int>{49, 2, 0, 0}));
	EXPECT_EQ(valuesOf(module.samples[0]), (std::vector<int>{1, 2, 3, 4})) << "the empty pattern read no event bytes";

	// Packed lengths of 1 and 63 are refused.
	for (int length : {1, 63})
	{
		digi.packedLengths = {length};
		EXPECT_EQ(readBytes<LoaderDIGI>(module, digi.build()), MODULE_LOAD_MALFORMED) << length;
	}
	// Events past the packed bytes are empty.
	digi.packedLengths = {-1, 64 + 4};
	// With 64 + 4 bytes the second pattern holds only the first event of row 5; the event for
	// channel 7 falls past the end.
	ASSERT_EQ(readBytes<LoaderDIGI>(module, digi.build()), 0);
	EXPECT_EQ(cellOf(module, 1, 5, 0)[0], 49);
	EXPECT_EQ(cellOf(module, 1, 5, 7), (std::vector<int>{0, 0, 0, 0}));
	EXPECT_TRUE(songKeepsInvariants(module));
}

TEST(LoaderDIGI, ChannelAndOrderLimits)
{
	struct Case
	{
		int channels;
		int orders;
		qb_sint32 result;
		int orderCount;
	};
	// Byte 25 of the built file holds the channel count: 0 and 33 are refused, 32 loads, and 200
	// orders are cut to 128.
	const Case cases[] = {{0, 1, MODULE_LOAD_MALFORMED, 0}, {33, 1, MODULE_LOAD_MALFORMED, 0}, {32, 1, 0, 1}, {4, 200, 0, 128}};
	for (const Case& c : cases)
	{
		DIGIBuilder digi;
		digi.channels = 4;
		digi.addPattern();
		digi.orders.assign((size_t)c.orders, 0);
		std::vector<uint8_t> bytes = digi.build();
		bytes[25] = (uint8_t)c.channels;
		XModule module;
		EXPECT_EQ(readBytes<LoaderDIGI>(module, bytes), c.result) << c.channels << " channels";
		if (c.result == 0)
		{
			EXPECT_EQ(module.header.orderCount, c.orderCount);
		}
	}
}

// Pattern loops whose start and end lie on different channels meet on one.
TEST(LoaderDIGI, PatternLoopFixUp)
{
	struct Loop
	{
		int row, channel, operand;
	};
	struct Case
	{
		const char* what;
		Loop start, end;
		Loop movedStart, movedEnd; // channel -1: removed
		bool busyChannelZero;
	};
	// A start on channel 1 and an end on channel 2 move to channel 0, or to channel 3 when channel
	// 0 already has an effect on the end row; on one row both go; on one channel nothing moves.
	const Case cases[] = {
		{"different rows move to channel 0", {4, 1, 0}, {12, 2, 3}, {4, 0, 0}, {12, 0, 3}, false},
		{"channel 0 busy: channel 3", {4, 1, 0}, {12, 2, 3}, {4, 3, 0}, {12, 3, 3}, true},
		{"one row: both removed", {6, 1, 0}, {6, 3, 2}, {6, -1, 0}, {6, -1, 2}, false},
		{"one channel: unchanged", {6, 2, 0}, {9, 2, 2}, {6, 2, 0}, {9, 2, 2}, false},
	};
	for (const Case& c : cases)
	{
		// A 64-row, 4-channel pattern, whose data freeData releases at the end of each case.
		TXMPattern pattern = {};
		ASSERT_TRUE(pattern.allocate(64, 4, 1));
		const auto put = [&](const Loop& loop) {
			pattern.cell(loop.row, loop.channel)[2] = EffectPatternLoop;
			pattern.cell(loop.row, loop.channel)[3] = (qb_ubyte)loop.operand;
		};
		put(c.start);
		put(c.end);
		if (c.busyChannelZero)
			pattern.cell(12, 0)[2] = EffectVibrato;
		LoaderDIGI::joinPatternLoops(pattern);
		// Counting every loop effect shows none was left behind on the old channels.
		int loops = 0;
		for (int row = 0; row < 64; row++)
			for (int channel = 0; channel < 4; channel++)
				loops += pattern.cell(row, channel)[2] == EffectPatternLoop;
		EXPECT_EQ(loops, c.movedStart.channel < 0 ? 0 : 2) << c.what;
		for (const Loop& moved : {c.movedStart, c.movedEnd})
		{
			if (moved.channel < 0)
				continue;
			EXPECT_EQ(pattern.cell(moved.row, moved.channel)[2], EffectPatternLoop) << c.what;
			EXPECT_EQ(pattern.cell(moved.row, moved.channel)[3], moved.operand) << c.what;
		}
		pattern.freeData();
	}
}
