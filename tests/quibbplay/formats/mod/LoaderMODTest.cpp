/*
 * Tests the MOD loader. ModBuilder writes files in memory, which are loaded with loadBytes,
 * readBytes<LoaderMOD> or identifyBytes, and the resulting XModule is checked. The tests cover
 * header fields, channel counts and replay flags from the id, sample loop rules, effect and period
 * conversion, ADPCM sample data, 15-instrument files, FLT8 pattern pairs, 8-channel M.K. detection
 * and files cut short. Two tests load prepared bytes from readerFixtureBytes instead.
 */
#include "quibbplay/formats/mod/LoaderMOD.h"
#include "support/formats/ModBuilder.h"
#include "support/formats/ReaderFixtures.h"
#include "support/formats/ReaderTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

namespace
{
	// A 4-channel M.K. song with one pattern and the samples given.
	ModBuilder simpleMod(const std::string& id = "M.K.", int channels = 4)
	{
		// Makes a builder with the given id and channel count, the title "modsong" and one empty
		// pattern. Tests add samples, cells and patterns before build.
		ModBuilder mod(id, channels);
		mod.title = "modsong";
		mod.addPattern();
		return mod;
	}
}

TEST(LoaderMOD, HeaderFieldsOfA31InstrumentFile)
{
	ModBuilder mod = simpleMod();
	mod.songLength = 2;
	mod.restart = 0x7F;
	mod.orders[1] = 1;
	mod.addPattern();
	XModule module;
	ASSERT_EQ(loadBytes(module, mod.build()), 0);
	EXPECT_EQ(module.type, XModule::ModuleType_MOD);
	EXPECT_STREQ(module.header.title, "modsong");
	EXPECT_EQ(module.header.titleTerminator, 0x7F) << "the restart byte is kept, the restart position stays 0";
	EXPECT_EQ(module.header.restartPosition, 0);
	EXPECT_EQ(0, std::memcmp(module.header.signature, "M.K.", 4));
	EXPECT_STREQ(module.header.tracker, "Protracker");
	EXPECT_EQ(module.header.instrumentCount, 31);
	EXPECT_EQ(module.header.orderCount, 2);
	EXPECT_EQ(module.header.speed, 6);
	EXPECT_EQ(module.header.tempo, 125);
	EXPECT_EQ(module.header.mainVolume, 255);
	// The outer two channels get panning 0 and the inner two 255.
	const qb_ubyte panning[] = {0, 255, 255, 0};
	EXPECT_EQ(0, std::memcmp(module.header.panning, panning, 4));
	EXPECT_EQ(module.patterns[0].rows, 64);
	EXPECT_EQ(module.patterns[0].effectColumns, 1) << "4-byte cells";
	EXPECT_TRUE(songKeepsInvariants(module));
}

TEST(LoaderMOD, ChannelIdsGiveChannelsAndReplayFlags)
{
	struct Case
	{
		const char* id;
		int channels;
		qb_uint32 flags;
	};
	const qb_uint32 PT = TModuleHeader::FLAG_PROTRACKER_RULES;
	const qb_uint32 rules = PT | TModuleHeader::FLAG_SCREAM_TRACKER3_RULES | TModuleHeader::FLAG_PROTRACKER2_SWAP;
	// The ids M.K., M!K!, FLT4, FLT8, OKTA and CD81 get FLAG_PROTRACKER_RULES. The nCHN and nnCH
	// ids give their channel count and none of the rule flags.
	const Case cases[] = {{"M.K.", 4, PT}, {"M!K!", 4, PT}, {"FLT4", 4, PT}, {"FLT8", 8, PT},
		{"OKTA", 8, PT}, {"CD81", 8, PT}, {"1CHN", 1, 0}, {"8CHN", 8, 0}, {"9CHN", 9, 0},
		{"10CH", 10, 0}, {"32CH", 32, 0}};
	for (const Case& c : cases)
	{
		ModBuilder mod = simpleMod(c.id, c.channels);
		// A note in the last row of the last channel only loads right when the pattern size
		// follows the channel count; period 856 is note 37.
		mod.cell(63, c.channels - 1, 856, 0, 0, 0);
		XModule module;
		ASSERT_EQ(loadBytes(module, mod.build()), 0) << c.id;
		EXPECT_EQ(module.header.channelCount, c.channels) << c.id;
		EXPECT_EQ(module.header.flags & rules, c.flags) << c.id;
		EXPECT_EQ(module.patterns[0].channels, c.channels) << c.id;
		EXPECT_EQ(cellOf(module, 0, 63, c.channels - 1)[0], 37) << c.id << ": the last cell of a plain pattern";
	}
	// An unknown id and a count above 32 both give 0 channels.
	EXPECT_EQ(LoaderMOD::getPTnumchannels("XYZW"), 0);
	EXPECT_EQ(LoaderMOD::getPTnumchannels("33CH"), 0);
}

TEST(LoaderMOD, EmptyInstrumentsKeepNamesAndSamplesAreNumberedInOrder)
{
	ModBuilder mod = simpleMod();
	mod.samples[0] = modSample("first", 4);
	mod.samples[1] = modSample("empty", 0);
	// One word counts as empty, yet its 2 bytes are in the file and the
	// next sample's data starts on them.
	mod.samples[2] = modSample("one word", 1, 0, 64, 0, 0, {0x55, 0x66});
	mod.samples[3] = modSample("second", 2, 0, 64, 0, 0, {1, 2, 3, 4});
	XModule module;
	ASSERT_EQ(loadBytes(module, mod.build()), 0);
	// Only instruments with data get sample slots. The two slots are "first" and "second", and
	// instrument 3 maps to slot 1.
	EXPECT_EQ(module.header.sampleCount, 2);
	EXPECT_EQ(module.instruments[0].sampleCount, 1);
	EXPECT_EQ(module.instruments[1].sampleCount, 0);
	EXPECT_STREQ(module.instruments[1].name, "empty");
	EXPECT_STREQ(module.instruments[2].name, "one word");
	EXPECT_EQ(module.instruments[2].sampleCount, 0);
	EXPECT_EQ(module.instruments[3].sampleMap[0], 1);
	EXPECT_EQ(module.instruments[3].sampleMap[119], 1);
	EXPECT_STREQ(module.samples[1].name, "second");
	// Four words are eight 8-bit values.
	EXPECT_EQ(valuesOf(module.samples[0]), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
	EXPECT_EQ(valuesOf(module.samples[1]), (std::vector<int>{0x55, 0x66, 1, 2}));
}

TEST(LoaderMOD, SampleFieldsAndLoopRules)
{
	struct Case
	{
		uint16_t length, loopStart, loopLength; // words
		qb_ubyte type;
		qb_uint32 start, loopBytes;              // bytes
	};
	// Lengths and loops are given in words and checked in bytes. In the moved case the loop of 200
	// + 100 bytes would end past the 240-byte sample, so it starts at 140 and keeps its 100 bytes.
	const Case cases[] = {
		{100, 0, 50, 0x21, 0, 100},   // loop at the start, shorter than the sample: once, then loop
		{100, 0, 100, 0x01, 0, 200},  // the whole sample loops
		{100, 0, 1, 0x00, 0, 0},      // a one-word loop is no loop
		{100, 10, 1, 0x00, 20, 0},
		{100, 10, 2, 0x01, 20, 4},
		{120, 100, 50, 0x01, 140, 100}, // the loop is moved back into the sample
		{10, 0, 20, 0x01, 0, 20},     // a loop longer than the sample covers it
	};
	for (const Case& c : cases)
	{
		ModBuilder mod = simpleMod();
		mod.samples[0] = modSample("s", c.length, 0, 64, c.loopStart, c.loopLength);
		XModule module;
		ASSERT_EQ(loadBytes(module, mod.build()), 0);
		const TXMSample& sample = module.samples[0];
		SCOPED_TRACE(testing::Message() << c.length << "/" << c.loopStart << "/" << c.loopLength);
		EXPECT_EQ(sample.length, c.length * 2u);
		EXPECT_EQ(sample.type, c.type);
		EXPECT_EQ(sample.loopStart, c.start);
		EXPECT_EQ(sample.loopLength, c.loopBytes);
		EXPECT_TRUE(songKeepsInvariants(module));
	}

	ModBuilder mod = simpleMod();
	mod.samples[0] = modSample("a", 2, 8, 32);
	mod.samples[1] = modSample("b", 2, 15, 70);
	mod.samples[2] = modSample("c", 2, 0x17, 64);
	XModule module;
	ASSERT_EQ(loadBytes(module, mod.build()), 0);
	// Finetune is the low nibble read as signed and multiplied by 16: 8 gives -128, 15 gives -16,
	// and 0x17 gives 7 x 16 = 112. Volume 32 of 64 becomes 128.
	EXPECT_EQ(module.samples[0].finetune, -128);
	EXPECT_EQ(module.samples[0].volume, 128);
	EXPECT_EQ(module.samples[1].finetune, -16);
	EXPECT_EQ(module.samples[1].volume, 255) << "volumes above 64 are clamped";
	EXPECT_EQ(module.samples[2].finetune, 112) << "only the low nibble counts";
	EXPECT_EQ(module.samples[0].flags, TXMSample::FLAG_SET_VOLUME);
	EXPECT_EQ(module.samples[0].panning, 128);
	EXPECT_EQ(module.samples[0].relativeNote, 0);
}

TEST(LoaderMOD, CellConversion)
{
	struct Case
	{
		uint8_t effect, operand;
		int code, value;
	};
	// 1xx, 2xx and Axx with operand 0 are dropped, while 500 and 600 become 3 and 4 with operand
	// 0. Cxx scales volume from 64 to 255, with 0x50 clamped. Exy becomes code 0x30 + x with value
	// y.
	const Case cases[] = {
		{0x0, 0x00, 0x00, 0x00}, {0x0, 0x37, 0x20, 0x37}, {0x1, 0x00, 0, 0}, {0x1, 0x05, 0x01, 0x05},
		{0x2, 0x00, 0, 0}, {0x2, 0x09, 0x02, 0x09}, {0x3, 0x00, 0x03, 0x00}, {0x4, 0x21, 0x04, 0x21},
		{0x5, 0x00, 0x03, 0x00}, {0x5, 0x12, 0x05, 0x12}, {0x6, 0x00, 0x04, 0x00}, {0x6, 0x03, 0x06, 0x03},
		{0x7, 0x44, 0x07, 0x44}, {0x8, 0x80, 0x08, 0x80}, {0x9, 0x10, 0x09, 0x10}, {0xA, 0x00, 0, 0},
		{0xA, 0x12, 0x0A, 0x12}, {0xB, 0x02, 0x0B, 0x02}, {0xC, 0x40, 0x0C, 255}, {0xC, 0x50, 0x0C, 255},
		{0xC, 0x20, 0x0C, 128}, {0xD, 0x10, 0x0D, 0x10}, {0xE, 0x63, 0x36, 3}, {0xE, 0xC2, 0x3C, 2},
		{0xE, 0xD1, 0x3D, 1}, {0xF, 0x06, 0x0F, 0x06},
	};
	ModBuilder mod = simpleMod();
	int row = 0;
	for (const Case& c : cases)
		mod.cell(row++, 1, 0, 0, c.effect, c.operand);
	// Periods 856 and 428 become notes 37 and 49, 12 notes apart, and instrument number 0x1F is
	// kept.
	mod.cell(0, 0, 856, 0x1F, 0, 0);
	mod.cell(1, 0, 428, 3, 0, 0);
	mod.cell(2, 0, 4095, 0, 0, 0);
	XModule module;
	ASSERT_EQ(loadBytes(module, mod.build()), 0);
	row = 0;
	for (const Case& c : cases)
	{
		const std::vector<int> cell = cellOf(module, 0, row++, 1);
		EXPECT_EQ(cell[2], c.code) << "effect " << (int)c.effect << " operand " << (int)c.operand;
		EXPECT_EQ(cell[3], c.value) << "effect " << (int)c.effect << " operand " << (int)c.operand;
	}
	EXPECT_EQ(cellOf(module, 0, 0, 0), (std::vector<int>{37, 0x1F, 0, 0}));
	EXPECT_EQ(cellOf(module, 0, 1, 0), (std::vector<int>{49, 3, 0, 0}));
	EXPECT_EQ(cellOf(module, 0, 2, 0)[0], 10) << "the first note whose period the value reaches";
}

TEST(LoaderMOD, PatternCountComesFromAll128Orders)
{
	ModBuilder mod = simpleMod();
	mod.songLength = 1;
	// Order 100 lies past the song length of 1 but names pattern 2, so three patterns are read and
	// pattern 2's cell is found.
	mod.orders[100] = 2;
	mod.addPattern().addPattern().cell(5, 0, 856, 1, 0, 0);
	XModule module;
	ASSERT_EQ(readBytes<LoaderMOD>(module, mod.build()), 0);
	EXPECT_EQ(module.header.patternCount, 3);
	EXPECT_EQ(module.header.orderCount, 1);
	EXPECT_EQ(cellOf(module, 2, 5, 0)[0], 37);

	// Song lengths past the 128-entry order table are cut to 128.
	for (uint8_t length : {128, 129, 255})
	{
		mod.songLength = length;
		ASSERT_EQ(readBytes<LoaderMOD>(module, mod.build()), 0);
		EXPECT_EQ(module.header.orderCount, 128) << "a song length of " << (int)length << " ends at the order table's end";
	}
}

TEST(LoaderMOD, AdpcmSamplesAndTheFiveByteProbe)
{
	ModBuilder mod = simpleMod();
	// ADPCM: a 16-byte delta table, then nibbles low first.
	std::vector<uint8_t> packed(16, 0);
	// Table entries 1 and 2 hold the deltas +1 and -2 (0xFE).
	packed[1] = 1;
	packed[2] = 0xFE;
	packed.push_back(0x11); // +1, +1
	packed.push_back(0x21); // +1, -2
	mod.samples[0] = modSample("packed", 2, 0, 64, 0, 0, packed, true);
	// Plain data whose first bytes are not the tag are kept.
	mod.samples[1] = modSample("plain", 4, 0, 64, 0, 0, {'A', 'D', 'P', 'C', 'X', 6, 7, 8});
	// Fewer than 5 bytes left: no probe, plain data.
	mod.samples[2] = modSample("tail", 2, 0, 64, 0, 0, {'A', 'D', 'P', 'C'});
	XModule module;
	ASSERT_EQ(loadBytes(module, mod.build()), 0);
	// Starting from 0, +1 and +1 give 1 and 2. The second byte's low nibble (+1) gives 3 and its
	// high nibble (-2) gives 1, so 2 words make 4 values.
	EXPECT_EQ(valuesOf(module.samples[0]), (std::vector<int>{1, 2, 3, 1}));
	EXPECT_EQ(valuesOf(module.samples[1]), (std::vector<int>{'A', 'D', 'P', 'C', 'X', 6, 7, 8}));
	EXPECT_EQ(valuesOf(module.samples[2]), (std::vector<int>{'A', 'D', 'P', 'C'}));
}

TEST(LoaderMOD, FifteenInstrumentFiles)
{
	// An empty id builds a 15-instrument file.
	ModBuilder mod("", 4);
	mod.title = "old song";
	mod.samples[0] = modSample("sample", 4, 0, 48);
	mod.orders[0] = 1;
	mod.addPattern().addPattern().cell(0, 3, 428, 1, 0xC, 0x20);
	XModule module;
	ASSERT_EQ(loadBytes(module, mod.build()), 0);
	EXPECT_EQ(module.type, XModule::ModuleType_MOD);
	EXPECT_STREQ(module.header.tracker, "Soundtracker");
	EXPECT_EQ(module.header.instrumentCount, 15);
	EXPECT_EQ(module.header.channelCount, 4);
	EXPECT_EQ(module.header.flags & TModuleHeader::FLAG_PROTRACKER_RULES, TModuleHeader::FLAG_PROTRACKER_RULES);
	EXPECT_EQ(module.header.patternCount, 2);
	// Period 428 is note 49, and C20 becomes volume 128.
	EXPECT_EQ(cellOf(module, 1, 0, 3), (std::vector<int>{49, 1, 0x0C, 128}));
	EXPECT_EQ(valuesOf(module.samples[0]).size(), 8u);
}

TEST(LoaderMOD, AnalyserRunsOverTheConvertedCells)
{
	ModBuilder mod = simpleMod();
	mod.cell(0, 0, 856, 1, 0, 0);
	// Instrument 1 plays on row 0; row 1 brings instrument 2 with effect 3 (tone portamento) and
	// operand 0x10.
	mod.cell(1, 0, 428, 2, 0x3, 0x10);
	XModule module;
	ASSERT_EQ(loadBytes(module, mod.build()), 0);
	EXPECT_EQ(module.header.flags & TModuleHeader::FLAG_PROTRACKER2_SWAP, TModuleHeader::FLAG_PROTRACKER2_SWAP) << "an instrument change under tone portamento";
}

TEST(LoaderMOD, CutFiles)
{
	ModBuilder mod = simpleMod();
	mod.cell(0, 0, 856, 1, 0, 0);
	mod.cell(40, 0, 856, 1, 0, 0);
	mod.samples[0] = modSample("s", 100, 0, 64, 10, 20);
	std::vector<uint8_t> bytes = mod.build();

	// The 31-instrument header is 20 + 31 x 30 + 2 + 128 + 4 = 1084 bytes and each 4-channel row
	// is 16 bytes. The cut falls at the start of row 40 and leaves no sample data.
	std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + 1084 + 16 * 40);
	XModule module;
	ASSERT_EQ(loadBytes(module, cut), 0) << "a file cut inside its patterns loads with empty cells from there";
	EXPECT_EQ(cellOf(module, 0, 0, 0)[0], 37);
	EXPECT_EQ(cellOf(module, 0, 40, 0)[0], 0);
	EXPECT_EQ(module.samples[0].length, 0u);
	EXPECT_EQ(module.samples[0].loopStart, 0u) << "a sample cut to nothing keeps no loop";
	EXPECT_EQ(module.samples[0].loopLength, 0u);
	EXPECT_TRUE(songKeepsInvariants(module));

	// One 64-row pattern is 1024 bytes, so 50 bytes of the sample remain. Its loop, from byte 20
	// for 40 bytes, would end at 60, so it is cut to 30.
	cut.assign(bytes.begin(), bytes.begin() + 1084 + 1024 + 50);
	ASSERT_EQ(loadBytes(module, cut), 0) << "a sample cut short keeps what the file holds";
	EXPECT_EQ(module.samples[0].length, 50u);
	EXPECT_EQ(module.samples[0].loopLength, 30u);

	// One byte short of the 1084-byte header.
	cut.assign(bytes.begin(), bytes.begin() + 1083);
	EXPECT_EQ(identifyBytes(cut), nullptr);
	ModBuilder old("", 4);
	old.addPattern();
	cut = old.build();
	// The 15-instrument header is 20 + 15 x 30 + 2 + 128 = 600 bytes, and with one 1024-byte
	// pattern the file is 1624 bytes, so 1623 is one byte short.
	cut.resize(1623);
	EXPECT_STREQ(identifyBytes(cut), "M15") << "recognised on the zero-filled header";
	EXPECT_EQ(loadBytes(module, cut), MODULE_LOAD_UNKNOWN_FORMAT) << "but too short to hold its pattern: no 15-instrument file";
}

// Recognised by structure: junk in the texts loads as it stands; what the
// identification header cannot show (the file's size, cells past it)
// refuses the file as unknown.
TEST(LoaderMOD, FifteenInstrumentFilesByStructure)
{
	const std::vector<uint8_t> odd = readerFixtureBytes("MOD M15 odd texts");
	XModule module;
	ASSERT_EQ(loadBytes(module, odd), 0);
	EXPECT_EQ(std::string(module.header.title), "odd\x01texts\x1F");
	EXPECT_EQ(std::string(module.instruments[0].name), "\xFFloop");
	EXPECT_EQ(std::string(module.instruments[1].name), "\x05plain");
	EXPECT_EQ(std::string(module.instruments[3].name), "whole");
	EXPECT_EQ(module.header.patternCount, 2);
	EXPECT_EQ(module.header.sampleCount, 3);

	ModBuilder mod("", 4);
	mod.samples[0] = modSample("sample", 4);
	mod.orders[0] = 1;
	mod.addPattern().addPattern();
	// Rows 30-46 of pattern 1 get period 0x123, which matches no note.
	for (int row = 30; row < 47; row++)
		mod.cell(row, 1, 0x123, 1, 0, 0);
	const std::vector<uint8_t> foreign = mod.build();
	EXPECT_STREQ(identifyBytes(foreign), "M15") << "pattern 1 lies past the identification header";
	EXPECT_EQ(loadBytes(module, foreign), MODULE_LOAD_UNKNOWN_FORMAT) << "17 cells of no note's period";
}

// FLT8 stores each 8-channel pattern as two 4-channel patterns (channels
// 0-3, then 4-7) and names them by even order entries.
TEST(LoaderMOD, FLT8PatternPairs)
{
	ModBuilder mod("FLT8", 8);
	mod.songLength = 3;
	mod.orders[1] = 1;
	mod.samples[0] = modSample("after the patterns", 2, 0, 64, 0, 0, {1, 2, 3, 4});
	mod.addPattern().cell(0, 0, 856, 1, 0, 0).cell(63, 7, 428, 1, 0xC, 0x20);
	mod.addPattern().cell(10, 3, 214, 1, 0, 0).cell(10, 4, 453, 1, 0, 0);
	const std::vector<uint8_t> bytes = mod.build();
	// The order table starts at byte 20 + 31 x 30 + 2 = 952, so this is order entry 1. The loader
	// halves it to pattern 1, as checked below.
	EXPECT_EQ(bytes[952 + 1], 2) << "the file names the second pair 2";
	XModule module;
	ASSERT_EQ(loadBytes(module, bytes), 0);
	EXPECT_EQ(module.header.channelCount, 8);
	EXPECT_EQ(module.header.patternCount, 2);
	EXPECT_EQ(module.header.orders[1], 1);
	EXPECT_EQ(module.header.flags & 0x200, 0x200u);
	EXPECT_EQ(cellOf(module, 0, 0, 0), (std::vector<int>{37, 1, 0, 0}));
	EXPECT_EQ(cellOf(module, 0, 63, 7), (std::vector<int>{49, 1, 0x0C, 128}));
	EXPECT_EQ(cellOf(module, 1, 10, 3)[0], 61);
	// Channels 3 and 4 of pattern 1 come from the two halves of the second pair, with periods 214
	// and 453.
	EXPECT_EQ(cellOf(module, 1, 10, 4)[0], 48);
	EXPECT_EQ(valuesOf(module.samples[0]), (std::vector<int>{1, 2, 3, 4}));
}

// "M.K." files with 8 channels: the size must be that of 8-channel
// patterns, the restart byte 0 and every sample at finetune 0 and volume 64.
TEST(LoaderMOD, MKFilesWithEightChannels)
{
	XModule module;
	ASSERT_EQ(loadBytes(module, readerFixtureBytes("MOD M.K. 8 channels")), 0);
	EXPECT_EQ(module.header.channelCount, 8);
	EXPECT_EQ(module.header.patternCount, 2);
	EXPECT_EQ(cellOf(module, 1, 63, 7), (std::vector<int>{37, 2, 0x0D, 0}));
	EXPECT_EQ(valuesOf(module.samples[2]).size(), 32u) << "the samples follow the 8-channel patterns";

	struct Case
	{
		std::string what;
		std::function<void(ModBuilder&)> change;
		size_t extraBytes;
		int channels;
	};
	// One extra byte still counts as the 8-channel size, but two do not. A changed volume on an
	// empty sample does not matter; on a sample with data it does.
	const Case cases[] = {
		{"all guards pass", [](ModBuilder&) {}, 0, 8},
		{"an odd byte after the samples", [](ModBuilder&) {}, 1, 8},
		{"two bytes more", [](ModBuilder&) {}, 2, 4},
		{"restart byte 127", [](ModBuilder& m) { m.restart = 127; }, 0, 4},
		{"a sample at volume 63", [](ModBuilder& m) { m.samples[1].volume = 63; }, 0, 4},
		{"a sample at finetune 1", [](ModBuilder& m) { m.samples[1].finetune = 1; }, 0, 4},
		{"an empty sample at volume 0", [](ModBuilder& m) { m.samples[5].volume = 0; }, 0, 8},
	};
	for (const Case& c : cases)
	{
		ModBuilder mod("M.K.", 8);
		mod.addPattern().cell(0, 7, 856, 1, 0, 0);
		mod.samples[0] = modSample("a", 512);
		mod.samples[1] = modSample("b", 512);
		c.change(mod);
		std::vector<uint8_t> bytes = mod.build();
		// Padding with zero bytes changes only the file size.
		bytes.resize(bytes.size() + c.extraBytes, 0);
		ASSERT_EQ(loadBytes(module, bytes), 0) << c.what;
		EXPECT_EQ(module.header.channelCount, c.channels) << c.what;
		// Loaded as 4 channels, the note written to channel 7 is not there, so channel 3 reads 0.
		EXPECT_EQ(cellOf(module, 0, 0, c.channels - 1)[0], c.channels == 8 ? 37 : 0) << c.what;
	}
}
