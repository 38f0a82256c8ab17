/*
 * Checks the Game Music Creator loader against songs that GMCBuilder builds byte by byte. The
 * tests cover which single-byte changes stop identification, how a sample's two loop words become
 * a byte loop or none, how samples too short for data lose their place, and how order words,
 * periods and effect nibbles become orders and cells. Each case starts from a fresh gmcSong build
 * and changes one thing, so no case sees another's changes.
 */
#include "quibbplay/formats/gmc/LoaderGMC.h"
#include "support/formats/GMCBuilder.h"
#include "support/formats/ReaderTestSupport.h"

#include <gtest/gtest.h>

namespace
{
	// Length and loop words count 16-bit words, as the loop table below reads them: 50 words are
	// 100 bytes.
	GMCSampleSpec gmcSample(uint16_t lengthWords, uint16_t loopA = 0, uint16_t loopB = 0, uint8_t volume = 64)
	{
		GMCSampleSpec sample;
		sample.lengthWords = lengthWords;
		sample.loopA = loopA;
		sample.loopB = loopB;
		sample.volume = volume;
		return sample;
	}

	GMCBuilder gmcSong()
	{
		GMCBuilder gmc;
		gmc.patterns.add();
		return gmc;
	}
}

TEST(LoaderGMC, Identification)
{
	struct Case
	{
		size_t offset;
		uint8_t value;
		bool recognised;
	};
	const Case cases[] = {
		{7, 64, true}, {7, 65, false}, {14 * 16 + 7, 65, false}, {240, 1, false}, {242, 1, false},
		{243, 0, false}, {245, 0x01, false}, {244, 0xFC, true},
		// Order words past the order count are not looked at.
		{247, 0x01, true},
	};
	for (const Case& c : cases)
	{
		std::vector<uint8_t> bytes = gmcSong().build();
		// Each case overwrites one byte of an untouched build, so only that byte differs from a
		// song that identifies.
		bytes[c.offset] = c.value;
		EXPECT_EQ(identifyBytes(bytes) != nullptr && std::string(identifyBytes(bytes)) == "GMC", c.recognised) << c.offset << " = " << (int)c.value;
	}
}

TEST(LoaderGMC, SamplesLoopsAndSlots)
{
	struct Case
	{
		uint16_t lengthWords, a, b;
		qb_uint32 loopStart, loopLength;
	};
	// Traced for 50 words (100 bytes) with A = 20 and B = 5: the loop starts at 100 − 40 = 60 and
	// runs 40 − 10 = 30 bytes. A = 60 would start at −20 and B = 25 would give −10, so both of
	// those give no loop.
	const Case cases[] = {
		{50, 0, 0, 0, 0},     // no loop
		{50, 50, 0, 0, 100},  // A × 2 = length: from the start
		{50, 20, 5, 60, 30},  // from length − 2A, 2A − 2B long
		{50, 2, 1, 0, 0},     // A of 4 bytes: start B, length A, too short
		{50, 60, 0, 0, 0},    // start before the sample: none
		{50, 20, 25, 0, 0},   // B above A: negative length, none
	};
	for (const Case& c : cases)
	{
		GMCBuilder gmc = gmcSong();
		gmc.samples = {gmcSample(c.lengthWords, c.a, c.b)};
		XModule module;
		ASSERT_EQ(loadBytes(module, gmc.build()), 0);
		EXPECT_EQ(module.samples[0].loopStart, c.loopStart) << c.a << " " << c.b;
		EXPECT_EQ(module.samples[0].loopLength, c.loopLength) << c.a << " " << c.b;
		EXPECT_EQ(module.samples[0].type, c.loopLength ? TXMSample::TYPE_LOOP_FORWARD : 0) << c.a << " " << c.b;
	}

	// A sample of 2 words keeps its slot but no data; its bytes are skipped.
	GMCBuilder gmc = gmcSong();
	gmc.samples = {gmcSample(2), gmcSample(0), gmcSample(3, 0, 0, 32)};
	// These four bytes follow the 2-word sample in the file; sample 1 reading 1..6 rather than 9s
	// shows they were stepped over.
	gmc.samples[0].data = {9, 9, 9, 9};
	XModule module;
	ASSERT_EQ(loadBytes(module, gmc.build()), 0);
	// Slot 0 stays, empty, for the 2-word sample, and the 0-word sample gets no slot, so the third
	// instrument points at index 1. Its stored volume of 32 reads as 128.
	EXPECT_EQ(module.header.sampleCount, 2);
	EXPECT_EQ(module.instruments[0].sampleCount, 0);
	EXPECT_EQ(module.samples[0].length, 0u);
	EXPECT_EQ(module.instruments[2].sampleMap[0], 1);
	EXPECT_EQ(valuesOf(module.samples[1]), (std::vector<int>{1, 2, 3, 4, 5, 6}));
	EXPECT_EQ(module.samples[1].volume, 128);
	EXPECT_STREQ(module.header.tracker, "Game Music Creator");
	EXPECT_EQ(module.type, XModule::ModuleType_GMC);
	EXPECT_EQ(module.header.flags, 0u);
	EXPECT_TRUE(songKeepsInvariants(module));
}

TEST(LoaderGMC, OrdersAndCells)
{
	GMCBuilder gmc = gmcSong();
	gmc.orders = {3, 0, 1};
	for (int p = 0; p < 3; p++)
		gmc.patterns.add();
	// Each pair holds a stored effect nibble and the expected effect and operand. Every cell
	// carries operand 0x20, so effect 3's 128 is 32 times 4. Nibbles 0, 6, 7, 9 and 0xF leave the
	// cell's effect empty.
	const std::pair<uint8_t, std::vector<int>> effects[] = {{1, {0x01, 0x20}}, {2, {0x02, 0x20}}, {3, {0x0C, 128}},
		{4, {0x0D, 0x20}}, {5, {0x0B, 0x20}}, {8, {0x0F, 0x20}}, {0, {0, 0}}, {6, {0, 0}}, {7, {0, 0}}, {9, {0, 0}}, {0xF, {0, 0}}};
	for (size_t i = 0; i < sizeof(effects) / sizeof(effects[0]); i++)
		gmc.patterns.cell((int)i, 1, 856, 1, effects[i].first, 0x20);
	XModule module;
	ASSERT_EQ(loadBytes(module, gmc.build()), 0);
	EXPECT_EQ(module.header.orderCount, 3);
	EXPECT_EQ(module.header.orders[0], 3) << "order word 0x0C00";
	EXPECT_EQ(module.header.patternCount, 4);
	for (size_t i = 0; i < sizeof(effects) / sizeof(effects[0]); i++)
	{
		const std::vector<int> cell = cellOf(module, 3, (int)i, 1);
		EXPECT_EQ(std::vector<int>(cell.begin() + 2, cell.end()), effects[i].second) << (int)effects[i].first;
		EXPECT_EQ(cell[0], 37);
	}

	// The order count is held to the stored list of 100.
	std::vector<uint8_t> bytes = gmc.build();
	bytes[243] = 150;
	ASSERT_EQ(readBytes<LoaderGMC>(module, bytes), 0);
	EXPECT_EQ(module.header.orderCount, 100);
}
