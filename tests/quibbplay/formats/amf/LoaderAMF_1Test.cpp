/*
 * Checks the reader of Asylum songs by building them with AsylumBuilder, loading them through
 * loadBytes and comparing the header, instruments, samples and converted cells with expected
 * values. It also feeds convertCell single 4-byte records, fits loops against a 40-byte sample and
 * changes single header fields to see which values are refused.
 */
#include "quibbplay/formats/amf/LoaderAMF_1.h"
#include "support/formats/AsylumBuilder.h"
#include "support/formats/ReaderTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
	// Byte i of the data is first + i, wrapping at 256, so the values show which sample landed
	// where: first 0x40 with 10 bytes gives 0x40 through 0x49.
	AsylumSampleSpec asylumSample(const std::string& name, size_t bytes, uint8_t first)
	{
		AsylumSampleSpec sample;
		sample.name = name;
		for (size_t i = 0; i < bytes; i++)
			sample.data.push_back((uint8_t)(first + i));
		return sample;
	}

	std::vector<int> convertedCell(std::array<uint8_t, 4> bytes)
	{
		// The cell starts zeroed, so any byte that convertCell leaves alone reads back as 0 in the
		// expected vector.
		qb_ubyte cell[4] = {};
		LoaderAMF_1::convertCell(bytes.data(), TXMCell(cell));
		return std::vector<int>(cell, cell + 4);
	}
}

// A record of 2 bytes or fewer leaves its instrument silent and its sample
// number to the next; its bytes are stored all the same. Patterns start
// behind the 64 record slots.
TEST(LoaderAMF_1, SongAndSamples)
{
	AsylumBuilder asylum;
	asylum.speed = 4;
	asylum.tempo = 140;
	asylum.orders = {1, 0, 1};
	AsylumSampleSpec first = asylumSample("first", 20, 1);
	first.finetune = 3;
	first.volume = 32;
	// A 2-byte record takes no sample number, so "third" becomes samples[1] and the song has three
	// instruments but two samples.
	AsylumSampleSpec tiny = asylumSample("tiny", 2, 0x70);
	AsylumSampleSpec third = asylumSample("third", 10, 0x40);
	asylum.samples = {first, tiny, third};
	asylum.patterns.resize(2);
	asylum.patterns[1].set(0, 7, {47, 3, 0x0C, 64});
	XModule module;
	ASSERT_EQ(loadBytes(module, asylum.build()), MODULE_LOAD_OK);
	EXPECT_EQ(module.type, XModule::ModuleType_AMF);
	EXPECT_STREQ(module.header.signature, "ASYLUM");
	EXPECT_STREQ(module.header.tracker, "..converted..");
	EXPECT_EQ(module.header.flags, TModuleHeader::FLAG_PROTRACKER_RULES);
	EXPECT_EQ(module.header.speed, 4);
	EXPECT_EQ(module.header.tempo, 140);
	EXPECT_EQ(module.header.mainVolume, 255);
	EXPECT_EQ(module.header.channelCount, 8);
	EXPECT_EQ(module.header.orderCount, 3);
	EXPECT_EQ(module.header.orders[0], 1);
	EXPECT_EQ(module.header.instrumentCount, 3);
	ASSERT_EQ(module.header.sampleCount, 2);
	// The record {47, 3, 0x0C, 64} reads back with note 48 and volume 255.
	EXPECT_EQ(cellOf(module, 1, 0, 7), (std::vector<int>{48, 3, 0x0C, 255}));

	EXPECT_STREQ(module.instruments[1].name, "tiny");
	EXPECT_EQ(module.instruments[1].sampleCount, 0);
	// Instrument 2 maps to sample 1 rather than 2 because "tiny" took no sample number.
	EXPECT_EQ(module.instruments[2].sampleMap[50], 1);
	qb_sbyte finetune, relativeNote;
	// The expected finetune and relative note are what convertc4spd gives for 8529, the rate the
	// test expects for finetune 3.
	XModule::convertc4spd(8529, &finetune, &relativeNote);
	const TXMSample& sample = module.samples[0];
	EXPECT_EQ(sample.finetune, finetune);
	EXPECT_EQ(sample.relativeNote, relativeNote);
	// A stored volume of 32 is expected as 128.
	EXPECT_EQ(sample.volume, 128);
	EXPECT_EQ(sample.flags, TXMSample::FLAG_SET_VOLUME);
	EXPECT_EQ(valuesOf(module.samples[1]), Values({0x40, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49}));
	EXPECT_STREQ(module.samples[1].name, "third");
}

TEST(LoaderAMF_1, Cells)
{
	const struct
	{
		std::array<uint8_t, 4> bytes;
		std::vector<int> cell;
	} cases[] = {
		{{0, 1, 0, 0}, {0, 1, 0, 0}},
		{{47, 2, 0x0E, 0x8C}, {48, 2, 0x08, 0xC0}},
		{{119, 0, 0x0E, 0x93}, {120, 0, 0x39, 3}},
		{{120, 0, 0x01, 0}, {0, 0, 0, 0}},
		{{255, 0, 0x00, 5}, {0, 0, 0x20, 5}},
		{{1, 0, 0x05, 0}, {2, 0, 0x03, 0}},
		{{0, 0, 0x06, 0}, {0, 0, 0x04, 0}},
		{{0, 0, 0x0C, 80}, {0, 0, 0x0C, 255}},
		{{0, 0, 0x0A, 0}, {0, 0, 0, 0}},
		{{0, 0, 0x0F, 0x7D}, {0, 0, 0x0F, 0x7D}},
		// Commands past the ProTracker ones are passed through.
		{{0, 0, 0x1F, 7}, {0, 0, 0x1F, 7}},
	};
	for (const auto& c : cases)
		EXPECT_EQ(convertedCell(c.bytes), c.cell) << (int)c.bytes[0] << " " << (int)c.bytes[2] << " " << (int)c.bytes[3];
}

// Loops are cut at the sample's end; a start of 2 or less starts at 0; a
// loop of 2 or fewer values is none.
TEST(LoaderAMF_1, LoopFitting)
{
	const struct
	{
		uint32_t start;
		uint32_t length;
		uint32_t loopStart;
		uint32_t loopLength;
	} cases[] = {
		{8, 12, 8, 12},
		{8, 100, 8, 32},
		{2, 10, 0, 10},
		{8, 2, 0, 0},
		{40, 10, 0, 0},
		{0xFFFFFFF0u, 0x20, 0, 0},
	};
	for (const auto& c : cases)
	{
		AsylumBuilder asylum;
		// Every case fits its loop to 40 values: start 8 with length 100 is cut to 40 - 8 = 32,
		// and start 0xFFFFFFF0 with length 0x20 wraps past 32 bits yet still yields no loop.
		AsylumSampleSpec sample = asylumSample("s", 40, 0);
		sample.loopStart = c.start;
		sample.loopLength = c.length;
		asylum.samples = {sample};
		asylum.patterns.resize(1);
		XModule module;
		ASSERT_EQ(loadBytes(module, asylum.build()), MODULE_LOAD_OK);
		const TXMSample& loaded = module.samples[0];
		EXPECT_EQ(loaded.loopStart, c.loopStart) << c.start << " " << c.length;
		EXPECT_EQ(loaded.loopLength, c.loopLength) << c.start << " " << c.length;
		EXPECT_EQ(loaded.loopKind(), c.loopLength ? TXMSample::TYPE_LOOP_FORWARD : 0) << c.start << " " << c.length;
	}
}

TEST(LoaderAMF_1, HostileValues)
{
	AsylumBuilder asylum;
	asylum.samples = {asylumSample("s", 40, 0)};
	asylum.patterns.resize(1);
	const std::vector<uint8_t> good = asylum.build();
	// Each entry gives a label, an offset, a value, a width in bytes and the expected result. The
	// labels place the sample count at 34, the pattern count at 35 and the first sample header at
	// 294.
	expectFieldChangeResults(good, {
		{"65 samples", 34, 65, 1, MODULE_LOAD_MALFORMED},
		{"64 samples", 34, 64, 1, MODULE_LOAD_OK},
		{"finetune beyond the table", 294 + 22, 0xF3, 1, MODULE_LOAD_OK},
		{"sample longer than the file", 294 + 25, 0x7FFFFFFF, 4, MODULE_LOAD_OK},
		{"255 patterns", 35, 255, 1, MODULE_LOAD_OK},
	});
	// The sample cut by the end of the file keeps what the file holds.
	XModule module;
	// Dropping the last 15 bytes leaves 25 of the sample's 40, and the load still succeeds with
	// that shorter length.
	ASSERT_EQ(loadBytes(module, std::vector<uint8_t>(good.begin(), good.end() - 15)), MODULE_LOAD_OK);
	EXPECT_EQ(module.samples[0].length, 25u);
}
