/*
 * Tests for the Farandole loader. They build files with FARBuilder and check the header and
 * message, how a pattern's rows follow its break row and stored size, cell conversion and the
 * placement of samples by slot. simpleFAR makes one pattern built as FARPatternSpec(4, 3) with a
 * single note in row 0, channel 0. farSample fills the data with the bytes i × 5 so that single
 * values can be checked by index. Every loaded pattern is expected to have 16 channels and two
 * effect columns.
 */
#include "quibbplay/formats/far/LoaderFAR.h"
#include "support/formats/FARBuilder.h"
#include "support/formats/ReaderTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
	FARBuilder simpleFAR()
	{
		FARBuilder far;
		far.title = "far song";
		far.orders = {0};
		far.patterns.emplace_back(4, 3);
		// Note byte 12 in row 0, channel 0 is expected as note 48 with instrument 1 and 0x70 in
		// the second effect column, the cell that HeaderAndMessage checks.
		far.patterns[0].set(0, 0, {12, 0, 0, 0});
		return far;
	}

	FARSampleSpec farSample(int slot, const std::string& name, size_t bytes)
	{
		FARSampleSpec sample;
		sample.slot = slot;
		sample.name = name;
		for (size_t i = 0; i < bytes; i++)
			sample.data.push_back((uint8_t)(i * 5));
		return sample;
	}
}

TEST(LoaderFAR, HeaderAndMessage)
{
	FARBuilder far = simpleFAR();
	far.title = "a title of forty characters, cut at 32.";
	std::string message;
	for (int i = 0; i < 300; i++)
		message += (char)('A' + i % 26);
	message[140] = 0;
	far.message = message;
	far.orders = {1, 0, 1};
	far.restart = 2;
	far.patterns.emplace_back(2, 1);
	// Bytes the header length names behind the tables are skipped.
	far.headerExtra = {9, 9, 9, 9, 9};
	XModule module;
	ASSERT_EQ(loadBytes(module, far.build()), MODULE_LOAD_OK);
	EXPECT_EQ(module.type, XModule::ModuleType_FAR);
	EXPECT_STREQ(module.header.signature, "FAR");
	EXPECT_EQ(std::string(module.header.title, 32), "a title of forty characters, cut");
	EXPECT_STREQ(module.header.tracker, "Farandole Composer");
	EXPECT_EQ(module.header.frequencyTable, 1);
	EXPECT_EQ(module.header.flags, 0u);
	EXPECT_EQ(module.header.mainVolume, 255);
	EXPECT_EQ(module.header.speed, 4);
	EXPECT_EQ(module.header.tempo, 80);
	EXPECT_EQ(module.header.channelCount, 16);
	EXPECT_EQ(module.header.orderCount, 3);
	EXPECT_EQ(module.header.restartPosition, 2);
	ASSERT_NE(module.message, nullptr);
	message[140] = ' ';
	EXPECT_EQ(std::string(module.message), message.substr(0, 132) + "\r" + message.substr(132, 132) + "\r" + message.substr(264));
	EXPECT_EQ(cellOf(module, 0, 0, 0), (std::vector<int>{48, 1, 0, 0, 0x70, 0}));
	EXPECT_TRUE(songKeepsInvariants(module));

	// A header length below the tables skips nothing.
	far.headerExtra.clear();
	far.headerLength = 100;
	ASSERT_EQ(loadBytes(module, far.build()), MODULE_LOAD_OK);
	EXPECT_EQ(cellOf(module, 0, 0, 0), (std::vector<int>{48, 1, 0, 0, 0x70, 0}));
}

TEST(LoaderFAR, RowsFromBreakRowAndSize)
{
	// Rows come from the break row plus 2 while that is below the pattern's rows: break 5 in 16
	// rows gives 7, break 30 gives the full 16, 255 keeps 64, and 300 rows are cut to 256. A
	// stored size of 1, 2 or 65 bytes gives one row, and the note at row 0, channel 15 survives
	// only when size stays -1 or is at least 66.
	const struct
	{
		int rows;
		uint8_t breakRow;
		int size;
		qb_uword expected;
	} cases[] = {
		{16, 5, -1, 7},
		{16, 30, -1, 16},
		{64, 255, -1, 64},
		{300, 255, -1, 256},
		{16, 0, 1, 1},
		{16, 0, 2, 1},
		{16, 5, 65, 1},
	};
	for (const auto& c : cases)
	{
		FARBuilder far = simpleFAR();
		far.patterns[0] = FARPatternSpec(c.rows, c.breakRow);
		far.patterns[0].size = c.size;
		// set takes row then channel, so this is the last channel of row 0, which the check on
		// cellOf(module, 0, 0, 15) reads back.
		far.patterns[0].set(0, 15, {1, 1, 1, 1});
		XModule module;
		ASSERT_EQ(readBytes<LoaderFAR>(module, far.build()), MODULE_LOAD_OK);
		SCOPED_TRACE(c.rows * 1000 + c.breakRow);
		EXPECT_EQ(module.patterns[0].rows, c.expected);
		EXPECT_EQ(module.patterns[0].channels, 16);
		EXPECT_EQ(module.patterns[0].effectColumns, 2);
		EXPECT_EQ(cellOf(module, 0, 0, 15)[0], c.size < 0 || c.size >= 66 ? 37 : 0);
	}

	// Pattern count: one past the highest pattern with data; one without
	// data below it gets one empty row.
	FARBuilder far = simpleFAR();
	far.patterns.resize(4);
	// absent marks patterns 1 and 3 as having no data, so the highest pattern with data is 2 and
	// the count is 2 + 1 = 3.
	far.absent = {false, true, false, true};
	XModule module;
	ASSERT_EQ(loadBytes(module, far.build()), MODULE_LOAD_OK);
	EXPECT_EQ(module.header.patternCount, 3);
	EXPECT_EQ(module.patterns[1].rows, 1);
	EXPECT_EQ(cellOf(module, 1, 0, 0), (std::vector<int>{0, 0, 0, 0, 0, 0}));
	EXPECT_EQ(module.patterns[2].rows, 64);
}

TEST(LoaderFAR, Cells)
{
	const struct
	{
		std::array<uint8_t, 4> bytes;
		std::vector<int> cell;
	} cases[] = {
		{{12, 0, 10, 0}, {48, 1, 0x0C, 160, 0x70, 0}},
		{{0, 3, 0, 0x3F}, {0, 3, 0, 0, 0x70, 0x3F}},
		{{84, 63, 16, 0xF5}, {120, 64, 0x0C, 255, 0x70, 0xF5}},
		{{85, 2, 1, 0}, {0, 3, 0x0C, 16, 0x70, 0}},
	};
	for (const auto& c : cases)
	{
		FARBuilder far = simpleFAR();
		far.patterns[0].set(2, 9, c.bytes);
		XModule module;
		ASSERT_EQ(readBytes<LoaderFAR>(module, far.build()), MODULE_LOAD_OK);
		EXPECT_EQ(cellOf(module, 0, 2, 9), c.cell) << (int)c.bytes[0];
	}
}

TEST(LoaderFAR, SamplesFollowTheirHeaders)
{
	FARBuilder far = simpleFAR();
	FARSampleSpec first = farSample(0, "first", 100);
	first.volume = 16;
	first.loopMode = 8;
	first.loopStart = 10;
	first.loopEnd = 60;
	FARSampleSpec wide = farSample(5, "wide", 201);
	wide.type = 1;
	wide.loopMode = 8;
	wide.loopStart = 21;
	wide.loopEnd = 101;
	FARSampleSpec last = farSample(6, "last", 8);
	last.loopMode = 8;
	last.loopStart = 6;
	last.loopEnd = 2;
	// Slots 0, 5 and 6 give seven instruments with empty ones between them. Instrument 5 maps to
	// sample 1, the second sample stored.
	far.samples = {first, wide, last};
	XModule module;
	ASSERT_EQ(loadBytes(module, far.build()), MODULE_LOAD_OK);
	ASSERT_EQ(module.header.instrumentCount, 7);
	ASSERT_EQ(module.header.sampleCount, 3);
	EXPECT_EQ(module.instruments[0].sampleMap[0], 0);
	EXPECT_EQ(module.instruments[4].sampleCount, 0);
	EXPECT_EQ(module.instruments[5].sampleMap[0], 1);
	EXPECT_STREQ(module.instruments[5].name, "wide");

	const TXMSample& a = module.samples[0];
	EXPECT_STREQ(a.name, "first");
	// Volume 16 is expected as 255 together with FLAG_SET_VOLUME, and loop points 10 to 60 give
	// loopLength 60 - 10 = 50.
	EXPECT_EQ(a.volume, 255);
	EXPECT_EQ(a.flags, TXMSample::FLAG_SET_VOLUME);
	EXPECT_EQ(a.panning, 0);
	EXPECT_EQ(a.length, 100u);
	EXPECT_EQ(a.loopStart, 10u);
	EXPECT_EQ(a.loopLength, 50u);
	EXPECT_EQ(a.loopKind(), 1);
	// The data bytes are i × 5, so value 3 is 15.
	EXPECT_EQ(valuesOf(a)[3], 15);

	const TXMSample& b = module.samples[1];
	EXPECT_TRUE(b.is16Bit());
	EXPECT_EQ(b.volume, 240);
	// 201 bytes of 16-bit data make 100 frames. Loop bytes 21 and 101 become frames 10 and 50, so
	// loopLength is 40, and frame 1 is bytes 10 and 15 read low byte first.
	EXPECT_EQ(b.length, 100u);
	EXPECT_EQ(b.loopStart, 10u);
	EXPECT_EQ(b.loopLength, 40u);
	EXPECT_EQ(valuesOf(b)[1], 10 | (15 << 8));

	// The odd byte of the 16-bit data is passed over.
	const TXMSample& c = module.samples[2];
	EXPECT_EQ(c.length, 8u);
	// loopEnd 2 lies before loopStart 6, so the sample is expected not to loop.
	EXPECT_EQ(c.loopKind(), 0);
	EXPECT_EQ(valuesOf(c)[1], 5);
	EXPECT_TRUE(songKeepsInvariants(module));
}
