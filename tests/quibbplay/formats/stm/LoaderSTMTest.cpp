/*
 * Tests the Scream Tracker 2 loader through STMBuilder: header fields, conversion of four-byte
 * cells, the rules for sample loops, and how orders and patterns that a cut file lacks are filled
 * in. simpleSTM gives a baseline with one order, one 64-byte sample and one pattern that each test
 * changes.
 */
#include "quibbplay/formats/stm/LoaderSTM.h"
#include "support/formats/ReaderTestSupport.h"
#include "support/formats/STMBuilder.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
	STMSampleSpec stmSample(const std::string& name, size_t length, uint16_t loopStart = 0, uint16_t loopEnd = 0xFFFF)
	{
		STMSampleSpec sample;
		sample.fileName = name;
		// Data bytes are i * 3 truncated to a byte, so value 2 reads as 6. The default loop end of
		// 0xFFFF gives no loop.
		for (size_t i = 0; i < length; i++)
			sample.data.push_back((uint8_t)(i * 3));
		sample.loopStart = loopStart;
		sample.loopEnd = loopEnd;
		return sample;
	}

	STMBuilder simpleSTM()
	{
		STMBuilder stm;
		stm.title = "stm song";
		stm.orders = {0};
		stm.samples.push_back(stmSample("ONE.SMP", 64));
		stm.addPattern().cell(0, 0, stmCell(0x40, 1));
		return stm;
	}
}

TEST(LoaderSTM, HeaderFields)
{
	STMBuilder stm = simpleSTM();
	// The high nibble 5 of 0x5F comes out as speed 5, and the whole byte as tempo 124.
	stm.tempo = 0x5F;
	// Global volume 32 is expected back as mainVolume 128.
	stm.globalVolume = 32;
	stm.tag = "BMOD2STM";
	XModule module;
	ASSERT_EQ(loadBytes(module, stm.build()), MODULE_LOAD_OK);
	EXPECT_EQ(module.type, XModule::ModuleType_STM);
	EXPECT_STREQ(module.header.title, "stm song");
	EXPECT_STREQ(module.header.signature, "BMOD2STM");
	EXPECT_STREQ(module.header.tracker, "Screamtracker 2");
	EXPECT_EQ(module.header.speed, 5);
	EXPECT_EQ(module.header.tempo, 124);
	EXPECT_EQ(module.header.mainVolume, 128);
	EXPECT_EQ(module.header.flags, 9u);
	EXPECT_EQ(module.header.channelCount, 4);
	EXPECT_EQ(module.header.instrumentCount, 31);
	EXPECT_EQ(module.header.panning[1], 192);
	EXPECT_STREQ(module.instruments[0].name, "ONE.SMP");
	EXPECT_TRUE(songKeepsInvariants(module));
}

TEST(LoaderSTM, Cells)
{
	const struct
	{
		// Notes are octave times 12 plus semitone plus 25, so 0x40 gives 73 and 0x7B gives 120.
		// Volume 42 becomes 168 and 64 becomes 255, while 65 leaves the volume columns empty.
		std::array<uint8_t, 4> bytes;
		std::vector<int> cell;
	} cases[] = {
		{stmCell(0x40, 1), {73, 1, 0, 0, 0, 0}},
		{stmCell(0x7B, 31, 64), {120, 31, 0x0C, 255, 0, 0}},
		{{0, 0, 0, 0}, {25, 0, 0x0C, 0, 0, 0}},
		{stmCell(0x80, 2, 42), {0, 2, 0x0C, 168, 0, 0}},
		{stmCell(0xFB, 2), {0, 2, 0, 0, 0, 0}},
		{stmCell(255, 0, 127, 0, 0x37), {0, 0, 0, 0, 0x20, 0x37}},
		{stmCell(255, 0, 65, 1, 0x60), {0, 0, 0, 0, 0x1C, 6}},
		{stmCell(255, 0, 65, 2, 5), {0, 0, 0, 0, 0x0B, 5}},
		{stmCell(255, 0, 65, 3, 0x10), {0, 0, 0, 0, 0x0D, 0x10}},
		{stmCell(255, 0, 65, 4, 0x0F), {0, 0, 0, 0, 0x49, 0x0F}},
		{stmCell(255, 0, 65, 5, 1), {0, 0, 0, 0, 0x48, 1}},
		{stmCell(255, 0, 65, 6, 2), {0, 0, 0, 0, 0x47, 2}},
		{stmCell(255, 0, 65, 7, 3), {0, 0, 0, 0, 0x03, 3}},
		{stmCell(255, 0, 65, 8, 4), {0, 0, 0, 0, 0x04, 4}},
		{stmCell(255, 0, 65, 9, 5), {0, 0, 0, 0, 0x1D, 5}},
		{stmCell(255, 0, 65, 10, 6), {0, 0, 0, 0, 0x20, 6}},
		{stmCell(255, 0, 65, 11, 7), {0, 0, 0, 0, 0x06, 7}},
		{stmCell(255, 0, 65, 12, 8), {0, 0, 0, 0, 0x05, 8}},
		{stmCell(255, 0, 65, 13, 9), {0, 0, 0, 0, 0x07, 9}},
		{stmCell(255, 0, 65, 14, 10), {0, 0, 0, 0, 0x09, 10}},
		{stmCell(255, 0, 65, 15, 11), {0, 0, 0, 0, 0x09, 11}},
	};
	for (const auto& c : cases)
	{
		STMBuilder stm = simpleSTM();
		// Only row 5, channel 2 of pattern 0 is replaced, and the baseline's row-0 cell stays.
		stm.cell(5, 2, c.bytes);
		XModule module;
		ASSERT_EQ(readBytes<LoaderSTM>(module, stm.build()), MODULE_LOAD_OK);
		EXPECT_EQ(cellOf(module, 0, 5, 2), c.cell) << (int)c.bytes[0] << " " << (int)c.bytes[2];
	}
}

// The loop end is an absolute position.
TEST(LoaderSTM, SamplesAndTheirLoops)
{
	// Worked loops with 1000 bytes: 100..500 gives 400, and 100..1200 is cut to the data end for
	// 900. A start of 800 after end 500, a start at the length, an end of 0xFFFF, or 0..0 give no
	// loop. A 32-byte sample with end 32 loops all 32 bytes.
	const struct
	{
		size_t length;
		uint16_t loopStart;
		uint16_t loopEnd;
		qb_uint32 start;
		qb_uint32 loopLength;
	} cases[] = {
		{1000, 100, 500, 100, 400},
		{1000, 100, 1200, 100, 900},
		{1000, 800, 500, 0, 0},
		{1000, 1000, 1100, 0, 0},
		{1000, 100, 0xFFFF, 0, 0},
		{1000, 0, 0, 0, 0},
		{32, 0, 32, 0, 32},
	};
	for (const auto& c : cases)
	{
		STMBuilder stm = simpleSTM();
		// SHORT.SMP at 31 bytes makes no sample but keeps its instrument name, so LOOP.SMP becomes
		// samples[0] and instrument 1 maps to it.
		stm.samples = {stmSample("SHORT.SMP", 31), stmSample("LOOP.SMP", c.length, c.loopStart, c.loopEnd)};
		stm.samples[1].c3Rate = 16896;
		XModule module;
		ASSERT_EQ(loadBytes(module, stm.build()), MODULE_LOAD_OK);
		SCOPED_TRACE(c.loopEnd);
		ASSERT_EQ(module.header.sampleCount, 1);
		EXPECT_EQ(module.instruments[0].sampleCount, 0);
		EXPECT_STREQ(module.instruments[0].name, "SHORT.SMP");
		EXPECT_EQ(module.instruments[1].sampleMap[0], 0);
		const TXMSample& sample = module.samples[0];
		EXPECT_STREQ(sample.name, "LOOP.SMP");
		EXPECT_EQ(sample.length, c.length);
		EXPECT_EQ(sample.loopStart, c.start);
		EXPECT_EQ(sample.loopLength, c.loopLength);
		EXPECT_EQ(sample.loopKind(), c.loopLength ? 1 : 0);
		// Twice the C-3 rate of 8448 plays an octave above C-4.
		EXPECT_EQ(sample.relativeNote, 12);
		EXPECT_EQ(sample.finetune, 0);
		EXPECT_EQ(valuesOf(sample)[2], 6);
		EXPECT_TRUE(songKeepsInvariants(module));
	}
}

TEST(LoaderSTM, OrdersAndPatternsTheFileDoesNotHold)
{
	STMBuilder stm = simpleSTM();
	// 128 orders all naming pattern 0, with no samples so the pattern data end the file.
	// patternCount claims 4 while only 2 patterns are built.
	stm.orders.assign(128, 0);
	stm.samples.clear();
	stm.addPattern().cell(0, 0, stmCell(0x40, 1)).cell(1, 0, stmCell(0x41, 1));
	stm.patternCount = 4;
	std::vector<uint8_t> bytes = stm.build();
	// Cut inside row 1 of pattern 1: that cell, the rest and patterns 2 and
	// 3 read as empty cells.
	bytes.resize(bytes.size() - 1024 + 16 + 2);
	XModule module;
	ASSERT_EQ(readBytes<LoaderSTM>(module, bytes), MODULE_LOAD_OK);
	EXPECT_EQ(module.header.orderCount, 128);
	ASSERT_EQ(module.header.patternCount, 4);
	EXPECT_EQ(cellOf(module, 1, 0, 0), (std::vector<int>{73, 1, 0, 0, 0, 0}));
	EXPECT_EQ(cellOf(module, 1, 1, 0), (std::vector<int>{0, 0, 0, 0, 0, 0}));
	for (int p = 2; p < 4; p++)
	{
		EXPECT_EQ(module.patterns[p].rows, 64);
		EXPECT_EQ(cellOf(module, p, 0, 0), (std::vector<int>{0, 0, 0, 0, 0, 0}));
	}

	// The order list stops at the entry 99, so only the two orders before it are counted.
	stm.orders = {0, 1, 99, 0};
	ASSERT_EQ(readBytes<LoaderSTM>(module, stm.build()), MODULE_LOAD_OK);
	EXPECT_EQ(module.header.orderCount, 2);
}
