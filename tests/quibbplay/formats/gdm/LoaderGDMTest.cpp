/*
 * Tests for the General Digimusic loader. They build files with GDMBuilder and check the header,
 * the channel count taken from the channel map, event and effect conversion, sample data and
 * loops, and the handling of damaged offsets and sizes. simpleGDM makes one empty pattern and one
 * 16-byte sample of 0x90. gdmSample fills the data with first + i and gives the sample a file name
 * built from its name, so instrument and sample names differ. Cells from cellOf hold the note, the
 * instrument and then one effect and operand pair per effect column, so their length is 2 + 2 ×
 * columns.
 */
#include "quibbplay/formats/gdm/LoaderGDM.h"
#include "support/formats/GDMBuilder.h"
#include "support/formats/ReaderTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
	GDMBuilder simpleGDM()
	{
		GDMBuilder gdm;
		gdm.title = "gdm song";
		gdm.orders = {0};
		gdm.patterns.emplace_back();
		GDMSampleSpec sample;
		sample.name = "sample";
		sample.data.assign(16, 0x90);
		gdm.samples.push_back(sample);
		return gdm;
	}

	GDMSampleSpec gdmSample(const std::string& name, size_t bytes, uint8_t first)
	{
		GDMSampleSpec sample;
		sample.name = name;
		sample.fileName = name + ".SMP";
		for (size_t i = 0; i < bytes; i++)
			sample.data.push_back((uint8_t)(first + i));
		return sample;
	}
}

TEST(LoaderGDM, Header)
{
	GDMBuilder gdm = simpleGDM();
	gdm.title = "a title of more than thirty-two characters";
	gdm.channels = 7;
	// Main volume 32 is expected as 128.
	gdm.mainVolume = 32;
	gdm.speed = 3;
	gdm.tempo = 150;
	gdm.orders = {1, 0, 1};
	gdm.patterns.emplace_back();
	XModule module;
	ASSERT_EQ(loadBytes(module, gdm.build()), MODULE_LOAD_OK);
	EXPECT_EQ(module.type, XModule::ModuleType_GDM);
	EXPECT_STREQ(module.header.signature, "GDM");
	EXPECT_EQ(std::string(module.header.title, 32), "a title of more than thirty-two ");
	EXPECT_STREQ(module.header.tracker, "General Digimusic");
	EXPECT_EQ(module.header.frequencyTable, 0);
	EXPECT_EQ(module.header.flags, 0u);
	EXPECT_EQ(module.header.mainVolume, 128);
	EXPECT_EQ(module.header.speed, 3);
	EXPECT_EQ(module.header.tempo, 150);
	EXPECT_EQ(module.header.channelCount, 7);
	EXPECT_EQ(module.header.orderCount, 3);
	EXPECT_EQ(module.header.orders[0], 1);
	EXPECT_EQ(module.header.patternCount, 2);
	EXPECT_EQ(module.patterns[1].rows, 64);
	EXPECT_TRUE(songKeepsInvariants(module));
}

// The channel map is searched from entry 1: entry 0 always counts, and a
// map without an end mark gives 32 channels.
TEST(LoaderGDM, ChannelsFromTheMap)
{
	const struct
	{
		uint8_t channels;
		int expected;
	} cases[] = {{0, 1}, {1, 1}, {2, 2}, {31, 31}, {32, 32}};
	for (const auto& c : cases)
	{
		GDMBuilder gdm = simpleGDM();
		gdm.channels = c.channels;
		XModule module;
		ASSERT_EQ(loadBytes(module, gdm.build()), MODULE_LOAD_OK) << (int)c.channels;
		// Each count is checked both in the header and in pattern 0's channel count.
		EXPECT_EQ(module.header.channelCount, c.expected) << (int)c.channels;
		EXPECT_EQ(module.patterns[0].channels, c.expected) << (int)c.channels;
	}
}

TEST(LoaderGDM, EventsAndEffectColumns)
{
	GDMBuilder gdm = simpleGDM();
	// Channel 1, note 2 × 12 + 5, instrument 7, effect 0x0E 0x8C in column 0.
	gdm.patterns[0].raw = {0x61, 0x25, 0x07, 0x0E, 0x8C, 0x00};
	GDMPatternSpec columns;
	// Events are given as row, channel, note, instrument and a list of effect, column and operand.
	// A note of -1 leaves the note empty.
	columns.events.push_back({2, 0, -1, 0, {{0x13, 0, 80}, {0x08, 2, 0x44}}});
	columns.events.push_back({3, 3, 0x31, 2, {{0x0F, 2, 5}}});
	gdm.patterns.push_back(columns);
	gdm.patterns.emplace_back();
	gdm.orders = {0, 1, 2};
	XModule module;
	ASSERT_EQ(loadBytes(module, gdm.build()), MODULE_LOAD_OK);
	EXPECT_EQ(module.patterns[0].effectColumns, 1);
	// Raw effect 0x0E with operand 0x8C is expected as 0x38 with operand 0x0C, and row 1 of the
	// same channel stays empty.
	EXPECT_EQ(cellOf(module, 0, 0, 1), (std::vector<int>{29, 7, 0x38, 0x0C}));
	EXPECT_EQ(cellOf(module, 0, 1, 1), (std::vector<int>{0, 0, 0, 0}));
	// Columns 0 and 2 used: three columns; tremor (0x08) is dropped.
	EXPECT_EQ(module.patterns[1].effectColumns, 3);
	// Effect 0x13 with operand 80 lands in column 0 as 0x10 255. 0x0F 5, set for column 2, appears
	// as the last pair 0x1C 5. Note 0x31 becomes 3 × 12 + 1 = 37, the same way 0x25 gave 29.
	EXPECT_EQ(cellOf(module, 1, 2, 0), (std::vector<int>{0, 0, 0x10, 255, 0, 0, 0, 0}));
	EXPECT_EQ(cellOf(module, 1, 3, 3), (std::vector<int>{37, 2, 0, 0, 0, 0, 0x1C, 5}));
	// A pattern without effects keeps one empty column.
	EXPECT_EQ(module.patterns[2].effectColumns, 1);
	EXPECT_TRUE(songKeepsInvariants(module));
}

TEST(LoaderGDM, EffectTable)
{
	const struct
	{
		uint8_t effect;
		uint8_t operand;
		std::vector<int> expected;
	} cases[] = {
		{0x00, 0x37, {0x20, 0x37}},
		{0x00, 0x00, {0, 0}},
		{0x03, 0x20, {0x03, 0x20}},
		{0x0D, 0x10, {0x0D, 0x10}},
		{0x08, 0x55, {0, 0}},
		{0x0C, 64, {0x0C, 255}},
		{0x0C, 32, {0x0C, 128}},
		{0x0E, 0x92, {0x39, 0x02}},
		{0x0F, 0x06, {0x1C, 0x06}},
		{0x10, 0x47, {0x20, 0x47}},
		{0x11, 0x47, {0, 0}},
		{0x12, 0x03, {0x39, 0x03}},
		{0x13, 80, {0x10, 255}},
		{0x14, 0x44, {0x4A, 0x44}},
		{0x15, 0x44, {0, 0}},
		{0x1E, 0x44, {0, 0}},
		{0x1F, 0x90, {0x16, 0x90}},
	};
	for (const auto& c : cases)
	{
		GDMBuilder gdm = simpleGDM();
		gdm.patterns[0].events.push_back({0, 0, -1, 0, {{c.effect, 0, c.operand}}});
		XModule module;
		ASSERT_EQ(loadBytes(module, gdm.build()), MODULE_LOAD_OK) << (int)c.effect;
		const std::vector<int> cell = cellOf(module, 0, 0, 0);
		EXPECT_EQ(std::vector<int>(cell.begin() + 2, cell.begin() + 4), c.expected) << (int)c.effect;
	}
}

// Every stored sample takes its bytes in the sample data, made or not; a
// sample of 2 bytes or fewer makes none and leaves its instrument empty.
TEST(LoaderGDM, SamplesAndTinySamples)
{
	GDMBuilder gdm = simpleGDM();
	gdm.samples.clear();
	GDMSampleSpec looped = gdmSample("looped", 300, 0x80);
	looped.loopStart = 100;
	looped.loopEnd = 200;
	looped.rate = 16726;
	looped.volume = 32;
	gdm.samples.push_back(looped);
	// The 2-byte sample makes no sample, so the third stored sample becomes sample 1, which
	// instrument 2 maps at key 60.
	gdm.samples.push_back(gdmSample("tiny", 2, 0x10));
	gdm.samples.push_back(gdmSample("later", 8, 0x84));
	XModule module;
	ASSERT_EQ(loadBytes(module, gdm.build()), MODULE_LOAD_OK);
	EXPECT_EQ(module.header.instrumentCount, 3);
	ASSERT_EQ(module.header.sampleCount, 2);
	EXPECT_STREQ(module.instruments[0].name, "looped");
	EXPECT_STREQ(module.samples[0].name, "looped.SMP");
	EXPECT_EQ(module.samples[0].length, 300u);
	EXPECT_EQ(module.samples[0].loopStart, 100u);
	// Loop 100 to 200 gives loopLength 200 - 100 - 1 = 99. Volume 32 is expected as 128 and rate
	// 16726 as relativeNote 12.
	EXPECT_EQ(module.samples[0].loopLength, 99u);
	EXPECT_EQ(module.samples[0].type & TXMSample::TYPE_LOOP_FORWARD, TXMSample::TYPE_LOOP_FORWARD);
	EXPECT_EQ(module.samples[0].volume, 128);
	EXPECT_EQ(module.samples[0].relativeNote, 12);
	EXPECT_EQ(module.samples[0].panning, 128);
	EXPECT_STREQ(module.instruments[1].name, "");
	EXPECT_EQ(module.instruments[1].sampleCount, 0);
	EXPECT_EQ(module.instruments[2].sampleCount, 1);
	EXPECT_EQ(module.instruments[2].sampleMap[60], 1);
	// Unsigned data, flipped with 0x7F as every unsigned reader does: the
	// later sample's bytes, not the tiny one's (0x10 would give 0x6F).
	EXPECT_EQ(valuesOf(module.samples[1]), (std::vector<int>{-5, -6, -7, -8, -9, -10, -11, -12}));
	EXPECT_TRUE(songKeepsInvariants(module));
}

TEST(LoaderGDM, LoopsFromTheEnd)
{
	const struct
	{
		uint32_t start;
		uint32_t end;
		bool looped;
		uint32_t length;
	} cases[] = {{0, 0, false, 0}, {10, 13, false, 0}, {10, 14, true, 3}, {10, 500, true, 90}, {200, 300, false, 0}};
	for (const auto& c : cases)
	{
		GDMBuilder gdm = simpleGDM();
		gdm.samples[0] = gdmSample("s", 100, 0);
		gdm.samples[0].loopStart = c.start;
		gdm.samples[0].loopEnd = c.end;
		XModule module;
		ASSERT_EQ(loadBytes(module, gdm.build()), MODULE_LOAD_OK) << c.start << " " << c.end;
		EXPECT_EQ((module.samples[0].type & TXMSample::TYPE_LOOP_FORWARD) != 0, c.looped) << c.start << " " << c.end;
		if (c.looped)
		{
			EXPECT_EQ(module.samples[0].loopLength, c.length) << c.start << " " << c.end;
		}
		EXPECT_TRUE(songKeepsInvariants(module));
	}
}

// Bad positions, sizes and channels in the data load cleanly: events
// outside the song's channels are dropped, an event cut by the pattern's
// end is not stored, and data past the module's end reads as nothing.
TEST(LoaderGDM, HostileData)
{
	GDMBuilder gdm = simpleGDM();
	gdm.channels = 2;
	// Of these raw bytes, only the event at row 1, channel 1 with note 0x31 and instrument 2 is
	// expected to arrive, and cell (0, 0, 0) stays empty.
	gdm.patterns[0].raw = {0x25, 0x30, 0x01, 0x00, 0x21, 0x31, 0x02, 0x41, 0x2F};
	XModule module;
	ASSERT_EQ(loadBytes(module, gdm.build()), MODULE_LOAD_OK);
	EXPECT_EQ(cellOf(module, 0, 0, 0), (std::vector<int>{0, 0, 0, 0}));
	EXPECT_EQ(cellOf(module, 0, 1, 1), (std::vector<int>{37, 2, 0, 0}));
	EXPECT_EQ(module.patterns[0].effectColumns, 1);

	const struct
	{
		const char* what;
		size_t offset;
		uint32_t value;
		int width;
	} cases[] = {
		{"order position past the end", 118, 0xFFFFFFF0, 4},
		{"pattern position past the end", 123, 0xFFFFFFF0, 4},
		{"sample headers past the end", 128, 0xFFFFFFF0, 4},
		{"sample data past the end", 132, 0xFFFFFFF0, 4},
		{"255 orders", 122, 254, 1},
		{"256 patterns", 127, 255, 1},
		{"256 samples", 136, 255, 1},
	};
	for (const auto& c : cases)
	{
		std::vector<uint8_t> bytes = simpleGDM().build();
		putField(bytes, c.offset, c.value, c.width);
		EXPECT_TRUE(loadsCleanly(bytes)) << c.what;
	}
	GDMBuilder huge = simpleGDM();
	// A stored pattern size of 0xFFFF must still load cleanly, and a size of 0 loads with 64 rows.
	huge.patterns[0].size = 0xFFFF;
	EXPECT_TRUE(loadsCleanly(huge.build()));
	huge.patterns[0].size = 0;
	ASSERT_EQ(loadBytes(module, huge.build()), MODULE_LOAD_OK);
	EXPECT_EQ(module.patterns[0].rows, 64);
}
