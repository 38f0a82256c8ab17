/*
 * Tests the SoundFX loader: the header, samples, orders and patterns of a built file, the static
 * bpmOfDelay tempo conversion, and the static convertCell, which turns four pattern bytes into a
 * four-value cell. converted runs convertCell on a byte vector and hands the cell back as ints, so
 * cases can be compared directly.
 */
#include "quibbplay/formats/sfx/LoaderSFX.h"
#include "support/formats/ReaderTestSupport.h"
#include "support/formats/SFXBuilder.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
	// loopLengthWords is counted in two-byte words: 4 words come out as a loop length of 8 bytes.
	SFXSampleSpec sfxSample(const std::string& name, uint32_t length, uint8_t volume = 63, uint16_t loopStart = 0,
		uint16_t loopLengthWords = 0, std::vector<uint8_t> data = {})
	{
		SFXSampleSpec sample;
		sample.name = name;
		sample.length = length;
		sample.volume = volume;
		sample.loopStart = loopStart;
		sample.loopLengthWords = loopLengthWords;
		sample.data = std::move(data);
		return sample;
	}

	std::vector<int> converted(std::vector<uint8_t> bytes)
	{
		qb_ubyte cell[4];
		LoaderSFX::convertCell(bytes.data(), TXMCell(cell));
		return std::vector<int>(cell, cell + 4);
	}
}

TEST(LoaderSFX, HeaderSamplesAndOrders)
{
	SFXBuilder sfx;
	// A song length of 200 still yields 128 orders, and order 127 naming pattern 2 sets the
	// pattern count to 3.
	sfx.songLength = 200;
	sfx.orders[0] = 1;
	sfx.orders[127] = 2; // past the song length, still counted
	// A sample of 1..4 bytes is made into none, yet its bytes are stored.
	sfx.samples = {sfxSample("tiny", 3, 63, 0, 0, {7, 7, 7}), sfxSample("loud", 16, 63, 6, 4), sfxSample("half", 8, 32, 0, 2)};
	for (int p = 0; p < 3; p++)
		sfx.patterns.add();
	// Period 856 on row 63, channel 3 of the last pattern is expected as note 37 with instrument
	// 2.
	sfx.patterns.cell(63, 3, 856, 2, 0, 0);
	XModule module;
	ASSERT_EQ(loadBytes(module, sfx.build()), 0);
	EXPECT_EQ(module.type, XModule::ModuleType_SFX);
	EXPECT_EQ(0, std::memcmp(module.header.signature, "SONG", 4));
	EXPECT_STREQ(module.header.tracker, "SoundFX");
	EXPECT_EQ(module.header.tempo, 122) << "1776930 / 14565";
	EXPECT_EQ(module.header.flags, 0u);
	EXPECT_EQ(module.header.channelCount, 4);
	EXPECT_EQ(module.header.orderCount, 128);
	EXPECT_EQ(module.header.patternCount, 3);
	EXPECT_EQ(cellOf(module, 2, 63, 3), (std::vector<int>{37, 2, 0, 0}));
	EXPECT_EQ(module.header.sampleCount, 2);
	EXPECT_STREQ(module.instruments[0].name, "tiny");
	EXPECT_EQ(module.instruments[0].sampleCount, 0);
	EXPECT_EQ(module.instruments[1].sampleMap[0], 0);
	EXPECT_EQ(valuesOf(module.samples[0]), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}));
	EXPECT_EQ(module.samples[0].volume, 255) << "63 counts as 64";
	EXPECT_EQ(module.samples[1].volume, 128) << "32 stays 32";
	EXPECT_EQ(module.samples[0].loopStart, 6u) << "in bytes";
	EXPECT_EQ(module.samples[0].loopLength, 8u);
	EXPECT_EQ(module.samples[0].type, TXMSample::TYPE_LOOP_FORWARD);
	EXPECT_EQ(module.samples[1].loopLength, 0u) << "4 bytes are no loop";
	EXPECT_EQ(module.samples[1].type, 0);
	const qb_ubyte panning[] = {0, 255, 255, 0};
	EXPECT_EQ(0, std::memcmp(module.header.panning, panning, 4));
	EXPECT_TRUE(songKeepsInvariants(module));
}

TEST(LoaderSFX, TempoOfTheDelay)
{
	// Worked values: 1776930 / 6968 is just over 255 and stays 255, while / 6969 is just under and
	// truncates to 254. 20000 gives 88, 60000 is raised to 32, and delay 0 gives 125.
	const std::pair<qb_uword, qb_uword> cases[] = {{0, 125}, {100, 255}, {6968, 255}, {6969, 254}, {20000, 88}, {60000, 32}, {14565, 122}};
	for (const auto& c : cases)
		EXPECT_EQ(LoaderSFX::bpmOfDelay(c.first), c.second) << c.first;
}

TEST(LoaderSFX, CellConversion)
{
	struct Case
	{
		std::vector<uint8_t> bytes;
		std::vector<int> cell;
	};
	// In the plain cases the first two bytes hold the period (0x0358 is 856, note 37), and the
	// high nibble of byte 2 gives instrument 1. Its low nibble picks the effect, with 3 and 0xC
	// giving none.
	const Case cases[] = {
		{{0x03, 0x58, 0x11, 0x00}, {37, 1, 0x01, 0}},
		{{0x03, 0x58, 0x10, 0x00}, {37, 1, 0, 0}},
		{{0x03, 0x58, 0x11, 0x47}, {37, 1, 0x20, 0x47}},
		{{0x00, 0x00, 0x12, 0x35}, {0, 1, 0x01, 0x35}},
		{{0x00, 0x00, 0x12, 0x30}, {0, 1, 0x02, 0x03}},
		{{0x00, 0x00, 0x02, 0x00}, {0, 0, 0x02, 0}},
		{{0x00, 0x00, 0x05, 0x04}, {0, 0, 0x3A, 4}},
		{{0x00, 0x00, 0x06, 0x40}, {0, 0, 0x0C, 0}},
		{{0x00, 0x00, 0x06, 0x20}, {0, 0, 0x0C, 127}},
		{{0x00, 0x00, 0x07, 0x09}, {0, 0, 0x01, 9}},
		{{0x00, 0x00, 0x08, 0x09}, {0, 0, 0x02, 9}},
		{{0x00, 0x00, 0x03, 0x09}, {0, 0, 0, 0}},
		{{0x00, 0x00, 0x0C, 0x09}, {0, 0, 0, 0}},
		// The special codes.
		{{0xFF, 0xFE, 0x13, 0x22}, {0, 0, 0x0C, 0}},
		{{0xFF, 0xFD, 0x13, 0x22}, {10, 0, 0, 0}},
		{{0xFF, 0xFC, 0x13, 0x22}, {0, 0xF1, 3, 0x22}},
		{{0xFF, 0xFF, 0x1C, 0x22}, {10, 0xF1, 0x0C, 0x22}},
		{{0xFF, 0xFB, 0x13, 0x22}, {10, 0xF1, 0, 0}},
	};
	for (const Case& c : cases)
		EXPECT_EQ(converted(c.bytes), c.cell) << std::hex << (int)c.bytes[0] << " " << (int)c.bytes[1] << " " << (int)c.bytes[2];
}
