/*
 * Tests the MultiTracker loader by building files with MTMBuilder, loading them, and checking the
 * results. It checks header fields, pattern cells assembled from shared tracks, sample loops, the
 * comment text and the bounds placed on header counts. simpleMTM gives a valid song of one order,
 * one sample and one track. Each test changes it before building or patches its bytes afterwards.
 */
#include "quibbplay/formats/mtm/LoaderMTM.h"
#include "support/formats/MTMBuilder.h"
#include "support/formats/ReaderTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
	MTMSampleSpec mtmSample(const std::string& name, size_t length, uint32_t loopStart = 0, uint32_t loopEnd = 0)
	{
		MTMSampleSpec sample;
		sample.name = name;
		for (size_t i = 0; i < length; i++)
			sample.data.push_back((uint8_t)(0x80 + i % 64));
		sample.loopStart = loopStart;
		sample.loopEnd = loopEnd;
		return sample;
	}

	MTMBuilder simpleMTM()
	{
		MTMBuilder mtm;
		mtm.title = "mtm song";
		mtm.orders = {0};
		mtm.samples.push_back(mtmSample("one", 16));
		// Track 1 holds one cell; pattern entries count tracks from 1, since an entry of 0 leaves
		// the channel empty, as the next test expects.
		mtm.tracks.push_back({mtmCell(1, 1)});
		mtm.patterns.push_back({1});
		return mtm;
	}
}

TEST(LoaderMTM, HeaderAndSharedTracks)
{
	MTMBuilder mtm = simpleMTM();
	mtm.rows = 32;
	mtm.channels = 3;
	mtm.orders = {1, 0, 1};
	// Notes read back 25 higher (1 → 26, 12 → 37, 63 → 88, 5 → 30), and volume effect C with 32
	// reads as 128.
	mtm.tracks = {
		{mtmCell(1, 1, 0xE, 0x85), mtmCell(0, 33, 0xE, 0x10), mtmCell(63, 2, 0xC, 32)},
		{mtmCell(12, 3, 0x0, 0x37), mtmCell(0, 0, 0x0, 0x00), mtmCell(5, 1, 0xA, 0)},
	};
	// Track 1 in two patterns and two channels; slot 3 lies beyond the
	// song's channels, track 3 does not exist, track 0 is empty.
	mtm.patterns = {{1, 0, 1, 2}, {2, 3, 1}};
	XModule module;
	ASSERT_EQ(loadBytes(module, mtm.build()), MODULE_LOAD_OK);
	EXPECT_EQ(module.type, XModule::ModuleType_MTM);
	EXPECT_STREQ(module.header.title, "mtm song");
	EXPECT_EQ(0, std::memcmp(module.header.signature, "MTM", 4));
	EXPECT_STREQ(module.header.tracker, "Multitracker");
	EXPECT_EQ(module.header.flags, 0x200u);
	EXPECT_EQ(module.header.speed, 6);
	EXPECT_EQ(module.header.tempo, 125);
	EXPECT_EQ(module.header.mainVolume, 255);
	EXPECT_EQ(module.header.channelCount, 3);
	EXPECT_EQ(module.header.panning[0], 64);
	EXPECT_EQ(module.header.panning[1], 192);
	ASSERT_EQ(module.header.orderCount, 3);
	EXPECT_EQ(module.header.orders[0], 1);
	ASSERT_EQ(module.header.patternCount, 2);

	const TXMPattern& first = module.patterns[0];
	EXPECT_EQ(first.rows, 32);
	EXPECT_EQ(first.channels, 3);
	EXPECT_EQ(first.effectColumns, 1);
	EXPECT_EQ(cellOf(module, 0, 0, 0), (std::vector<int>{26, 1, 0x08, 0x50}));
	EXPECT_EQ(cellOf(module, 0, 1, 0), (std::vector<int>{0, 33, 0x31, 0}));
	EXPECT_EQ(cellOf(module, 0, 2, 0), (std::vector<int>{88, 2, 0x0C, 128}));
	EXPECT_EQ(cellOf(module, 0, 0, 1), (std::vector<int>{0, 0, 0, 0}));
	// Channel 2 of pattern 0 also plays track 1, so it must match channel 0 cell for cell.
	EXPECT_EQ(cellOf(module, 0, 0, 2), cellOf(module, 0, 0, 0));
	EXPECT_EQ(cellOf(module, 1, 0, 0), (std::vector<int>{37, 3, 0x20, 0x37}));
	EXPECT_EQ(cellOf(module, 1, 1, 0), (std::vector<int>{0, 0, 0, 0}));
	EXPECT_EQ(cellOf(module, 1, 2, 0), (std::vector<int>{30, 1, 0, 0}));
	// Track 3 does not exist, so channel 1 of pattern 1 is empty rather than an error.
	EXPECT_EQ(cellOf(module, 1, 0, 1), (std::vector<int>{0, 0, 0, 0}));
	EXPECT_EQ(cellOf(module, 1, 0, 2), (std::vector<int>{26, 1, 0x08, 0x50}));
	EXPECT_TRUE(songKeepsInvariants(module));
}

TEST(LoaderMTM, SamplesAndTheirLoops)
{
	struct Case
	{
		size_t length;
		uint32_t loopStart;
		uint32_t loopEnd;
		qb_uint32 start;
		qb_uint32 loopLength;
		int loopKind;
	};
	// Loop ends past the sample are cut to its length, 6000 - 1000 = 5000. When a start of 2 moves
	// to 0, the length still counts from the given start, 100 - 2 = 98. Empty or inverted ranges
	// and starts past the sample give no loop.
	const Case cases[] = {
		{6000, 1000, 10000, 1000, 5000, 1},
		{200, 2, 100, 0, 98, 1},           // a start of 2 or less moves to 0
		{200, 10, 12, 10, 0, 0},           // two bytes play as no loop
		{200, 100, 100, 0, 0, 0},
		{200, 150, 50, 0, 0, 0},           // end below start
		{200, 250, 300, 0, 0, 0},          // start beyond the sample
		{200, 0, 0, 0, 0, 0},
	};
	for (const Case& c : cases)
	{
		MTMBuilder mtm = simpleMTM();
		// The empty first sample is not counted, so sampleCount is 1, instrument 0 has no samples
		// and instrument 1 maps to sample 0.
		mtm.samples = {MTMSampleSpec(), mtmSample("looped", c.length, c.loopStart, c.loopEnd)};
		mtm.samples[1].finetune = 8;
		mtm.samples[1].volume = 32;
		XModule module;
		ASSERT_EQ(loadBytes(module, mtm.build()), MODULE_LOAD_OK);
		ASSERT_EQ(module.header.sampleCount, 1);
		EXPECT_EQ(module.instruments[0].sampleCount, 0);
		EXPECT_EQ(module.instruments[1].sampleCount, 1);
		EXPECT_EQ(module.instruments[1].sampleMap[60], 0);
		const TXMSample& sample = module.samples[0];
		SCOPED_TRACE(c.loopStart);
		EXPECT_EQ(sample.length, c.length);
		EXPECT_EQ(sample.loopStart, c.start);
		EXPECT_EQ(sample.loopLength, c.loopLength);
		EXPECT_EQ(sample.loopKind(), c.loopKind);
		// Finetune 8 reads as -128 and volume 32 as 128.
		EXPECT_EQ(sample.finetune, -128);
		EXPECT_EQ(sample.volume, 128);
		EXPECT_FALSE(sample.is16Bit());
		EXPECT_EQ(valuesOf(sample).size(), c.length);
		EXPECT_TRUE(songKeepsInvariants(module));
	}
}

TEST(LoaderMTM, CommentLinesOfFortyCharacters)
{
	MTMBuilder mtm = simpleMTM();
	std::string comment;
	for (int i = 0; i < 100; i++)
		comment += (char)('a' + i % 26);
	// The NUL at 45 becomes a space. Lines are 40 characters joined by a carriage return, and the
	// last 20 characters get no trailing one.
	comment[45] = 0;
	mtm.comment = comment;
	XModule module;
	ASSERT_EQ(loadBytes(module, mtm.build()), MODULE_LOAD_OK);
	ASSERT_NE(module.message, nullptr);
	const std::string expected = comment.substr(0, 40) + "\r" + comment.substr(40, 5) + " " + comment.substr(46, 34) + "\r" + comment.substr(80);
	EXPECT_EQ(std::string(module.message), expected);
}

TEST(LoaderMTM, CountsAreBoundedBeforeUse)
{
	struct Case
	{
		const char* what;
		size_t offset;
		uint8_t value;
		qb_sint32 result;
	};
	// Each case patches one header byte of the simple file, and the loader runs directly through
	// readBytes. Order byte 199 stands for 200 orders, which loads and is cut to 128.
	const Case cases[] = {
		{"version 0x11", 3, 0x11, MODULE_LOAD_MALFORMED},
		{"no channels", 33, 0, MODULE_LOAD_MALFORMED},
		{"33 channels", 33, 33, MODULE_LOAD_MALFORMED},
		{"no rows", 32, 0, MODULE_LOAD_MALFORMED},
		{"tracks beyond the file", 25, 0x10, MODULE_LOAD_MALFORMED},
		{"patterns beyond the file", 26, 200, MODULE_LOAD_MALFORMED},
		{"order count 200", 27, 199, MODULE_LOAD_OK},
	};
	for (const Case& c : cases)
	{
		std::vector<uint8_t> bytes = simpleMTM().build();
		bytes[c.offset] = c.value;
		XModule module;
		EXPECT_EQ(readBytes<LoaderMTM>(module, bytes), c.result) << c.what;
		if (c.result == MODULE_LOAD_OK)
		{
			EXPECT_EQ(module.header.orderCount, 128) << c.what;
		}
	}
}
