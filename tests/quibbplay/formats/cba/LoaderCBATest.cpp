/*
 * Builds CBA songs with CBABuilder, loads them through loadBytes and checks the header, pattern
 * cells, instruments and samples the loader produces. simpleCBA gives a three-channel song with
 * one empty pattern and one order, which the tests extend. convertedCell loads such a song with a
 * single cell set and returns row 0, channel 0 of pattern 0. HostileHeaders patches single header
 * fields of a built file and checks which values the loader refuses.
 */
#include "quibbplay/formats/cba/LoaderCBA.h"
#include "support/formats/CBABuilder.h"
#include "support/formats/ReaderTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
	CBABuilder simpleCBA()
	{
		CBABuilder cba;
		cba.title = "cba song";
		cba.channels = 3;
		cba.orders = {0};
		// Each pattern spec is built for a channel count, here the song's 3.
		cba.patterns.emplace_back(cba.channels);
		return cba;
	}

	// The cell at row 0, channel 0 of a one-pattern song holding `cell`.
	std::vector<int> convertedCell(const std::array<uint8_t, 5>& cell)
	{
		CBABuilder cba = simpleCBA();
		cba.patterns[0].set(0, 0, cba.channels, cell);
		XModule module;
		EXPECT_EQ(loadBytes(module, cba.build()), MODULE_LOAD_OK);
		return cellOf(module, 0, 0, 0);
	}
}

TEST(LoaderCBA, HeaderPanningsAndMessage)
{
	CBABuilder cba = simpleCBA();
	cba.speed = 4;
	cba.tempo = 140;
	// One panning per channel. All three are kept as written, with no default panning applied.
	cba.pannings = {0, 255, 40};
	// The orders name pattern 1, which is added next, so the song needs two patterns.
	cba.orders = {1, 0, 1};
	cba.patterns.emplace_back(cba.channels);
	cba.message = "the song's message";
	XModule module;
	ASSERT_EQ(loadBytes(module, cba.build()), MODULE_LOAD_OK);
	EXPECT_EQ(module.type, XModule::ModuleType_CBA);
	EXPECT_STREQ(module.header.signature, "CBA");
	EXPECT_STREQ(module.header.title, "cba song");
	EXPECT_STREQ(module.header.tracker, "..converted..");
	EXPECT_EQ(module.header.flags, TModuleHeader::FLAG_SCREAM_TRACKER3_RULES);
	EXPECT_EQ(module.header.frequencyTable, 0);
	EXPECT_EQ(module.header.mainVolume, 255);
	EXPECT_EQ(module.header.speed, 4);
	EXPECT_EQ(module.header.tempo, 140);
	EXPECT_EQ(module.header.channelCount, 3);
	EXPECT_EQ(module.header.patternCount, 2);
	EXPECT_EQ(module.header.orderCount, 3);
	EXPECT_EQ(module.header.orders[0], 1);
	// The file's pannings stay: no default panning.
	EXPECT_EQ(module.header.panning[0], 0);
	EXPECT_EQ(module.header.panning[1], 255);
	EXPECT_EQ(module.header.panning[2], 40);
	ASSERT_NE(module.message, nullptr);
	EXPECT_STREQ(module.message, "the song's message");
	EXPECT_EQ(module.patterns[1].rows, 64);
	EXPECT_EQ(module.patterns[1].effectColumns, 2);
	EXPECT_TRUE(songKeepsInvariants(module));
}

TEST(LoaderCBA, Cells)
{
	const struct
	{
		// Byte 0 is the instrument and byte 1 the note: 0x79 gives none and 0xFF loads as 122.
		// Byte 2 is the volume: 0x01, 0x21 and 0x41 become volume effects 0, 128 and 255. Bytes 3
		// and 4 are the effect and its operand.
		std::array<uint8_t, 5> cell;
		// Note, instrument, then two effect columns of effect and operand. Effect 0x17 swaps its
		// operand's nibbles, 0x05 to 0x50. Effects 0x0D, 0x1E and 0x21 are dropped.
		std::vector<int> expected;
	} cases[] = {
		{{0x03, 0x30, 0x41, 0x17, 0x05}, {48, 3, 0x0C, 255, 0x08, 0x50}},
		{{0x01, 0xFF, 0x01, 0x00, 0x00}, {122, 1, 0x0C, 0, 0, 0}},
		{{0x00, 0x79, 0x00, 0x00, 0x00}, {0, 0, 0, 0, 0, 0}},
		{{0x00, 0x78, 0x21, 0x17, 0x11}, {120, 0, 0x0C, 128, 0x08, 0x10}},
		{{0x00, 0x00, 0x00, 0x01, 0x37}, {0, 0, 0, 0, 0x20, 0x37}},
		{{0x00, 0x00, 0x00, 0x02, 0x05}, {0, 0, 0, 0, 0x47, 0x05}},
		{{0x00, 0x00, 0x00, 0x0B, 0x05}, {0, 0, 0, 0, 0x49, 0x05}},
		{{0x00, 0x00, 0x00, 0x0C, 0x05}, {0, 0, 0, 0, 0x0B, 0x05}},
		{{0x00, 0x00, 0x00, 0x0E, 0x05}, {0, 0, 0, 0, 0x0D, 0x05}},
		{{0x00, 0x00, 0x00, 0x10, 0x05}, {0, 0, 0, 0, 0x31, 0x05}},
		{{0x00, 0x00, 0x00, 0x16, 0x05}, {0, 0, 0, 0, 0x37, 0x05}},
		{{0x00, 0x00, 0x00, 0x18, 0x05}, {0, 0, 0, 0, 0x1B, 0x05}},
		{{0x00, 0x00, 0x00, 0x19, 0x05}, {0, 0, 0, 0, 0x3A, 0x05}},
		{{0x00, 0x00, 0x00, 0x1D, 0x05}, {0, 0, 0, 0, 0x3E, 0x05}},
		{{0x00, 0x00, 0x00, 0x1F, 0x05}, {0, 0, 0, 0, 0x1C, 0x05}},
		{{0x00, 0x00, 0x00, 0x20, 0x95}, {0, 0, 0, 0, 0x16, 0x95}},
		{{0x00, 0x00, 0x00, 0x0D, 0x05}, {0, 0, 0, 0, 0, 0}},
		{{0x00, 0x00, 0x00, 0x1E, 0x05}, {0, 0, 0, 0, 0, 0}},
		{{0x00, 0x00, 0x00, 0x21, 0x05}, {0, 0, 0, 0, 0, 0}},
	};
	for (const auto& c : cases)
		EXPECT_EQ(convertedCell(c.cell), c.expected) << (int)c.cell[1] << " " << (int)c.cell[3];
}

TEST(LoaderCBA, InstrumentsAndDeltaSamples)
{
	CBABuilder cba = simpleCBA();
	CBAInstrumentSpec absent;
	absent.name = "no sample bit";
	// Flags 0x08 without bit 0x02 load an instrument with no sample, even though length 1000 is
	// given.
	absent.flags = 0x08;
	absent.length = 1000;
	cba.instruments.push_back(absent);
	CBAInstrumentSpec looped;
	looped.name = "looped";
	looped.flags = 0x0A;
	// Volume 32 loads as 128.
	looped.volume = 32;
	// 16726 Hz, twice 8363, loads as relative note 12.
	looped.rate = 16726;
	looped.loopStart = 2;
	looped.loopEnd = 5;
	// The values load back as signed bytes, so 0xFE becomes -2 and 0x80 becomes -128.
	looped.values = {1, 3, 0xFE, 0x80, 0x7F, 0};
	cba.instruments.push_back(looped);
	XModule module;
	ASSERT_EQ(loadBytes(module, cba.build()), MODULE_LOAD_OK);
	EXPECT_EQ(module.header.instrumentCount, 2);
	ASSERT_EQ(module.header.sampleCount, 1);
	EXPECT_STREQ(module.instruments[0].name, "no sample bit");
	EXPECT_EQ(module.instruments[0].sampleCount, 0);
	EXPECT_EQ(module.instruments[1].sampleMap[0], 0);
	const TXMSample& sample = module.samples[0];
	EXPECT_STREQ(sample.name, "looped");
	EXPECT_EQ(sample.volume, 128);
	EXPECT_EQ(sample.relativeNote, 12);
	EXPECT_EQ(sample.loopStart, 2u);
	EXPECT_EQ(sample.loopLength, 3u);
	EXPECT_EQ(sample.type & TXMSample::TYPE_LOOP_FORWARD, TXMSample::TYPE_LOOP_FORWARD);
	EXPECT_EQ(valuesOf(sample), (std::vector<int>{1, 3, -2, -128, 127, 0}));
	EXPECT_TRUE(songKeepsInvariants(module));
}

// A channel count that shapes the stored patterns outside 1..32 is refused;
// counts and sizes past the file's end load as empty data.
TEST(LoaderCBA, HostileHeaders)
{
	CBABuilder cba = simpleCBA();
	CBAInstrumentSpec sample;
	sample.name = "s";
	sample.values.assign(10, 5);
	cba.instruments.push_back(sample);
	// Each entry writes a value of the given byte width at a file offset. Channels sit at 39, the
	// pattern count at 40 (255 meaning 256), orders at 41, instruments at 42 and the 2-byte
	// message length at 37.
	expectFieldChangeResults(cba.build(), {
		{"no channels", 39, 0, 1, MODULE_LOAD_MALFORMED},
		{"33 channels", 39, 33, 1, MODULE_LOAD_MALFORMED},
		{"32 channels", 39, 32, 1, MODULE_LOAD_OK},
		{"256 patterns", 40, 255, 1, MODULE_LOAD_OK},
		{"255 orders", 41, 255, 1, MODULE_LOAD_OK},
		{"255 instruments", 42, 255, 1, MODULE_LOAD_OK},
		{"message longer than the file", 37, 0xFFFF, 2, MODULE_LOAD_OK},
	});
}
