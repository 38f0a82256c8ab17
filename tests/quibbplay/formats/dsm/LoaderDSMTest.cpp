/*
 * Checks two loaders: the DSM loader across its flat and RIFF layouts, built by DSMBuilder with
 * its riff flag, and the DSm loader, built by DSmBuilder. Most DSM tests run the same spec through
 * both layouts under SCOPED_TRACE and compare header fields, pattern channel counts, converted
 * cells and samples after loadBytes. RiffChunks and HostileFields feed unusual chunks and
 * out-of-range fields and expect refusal, a held value, or a load that passes loadsCleanly.
 */
#include "quibbplay/formats/dsm/LoaderDSMv1.h"
#include "quibbplay/formats/dsm/LoaderDSMv2.h"
#include "quibbplay/formats/dsm/LoaderDSm.h"
#include "quibbplay/formats/LoaderToolkit.h"
#include "support/formats/DSMBuilder.h"
#include "support/formats/ReaderTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
	// One order, one empty pattern and one 16-byte sample in the chosen layout.
	DSMBuilder simpleDSM(bool riff)
	{
		DSMBuilder dsm;
		dsm.riff = riff;
		dsm.title = "dsm song";
		dsm.orders = {0};
		dsm.patterns.emplace_back();
		DSMSampleSpec sample;
		sample.name = "sample";
		sample.fileName = "SAMPLE.SMP";
		sample.data.assign(16, 0x10);
		dsm.samples.push_back(sample);
		return dsm;
	}

	// One order, one empty pattern and one instrument with 16 data bytes.
	DSmBuilder simpleDSm()
	{
		DSmBuilder dsm;
		dsm.title = "dynamic";
		dsm.orders = {0};
		dsm.patterns.emplace_back();
		DSmInstrumentSpec instrument;
		instrument.name = "instrument";
		instrument.data.assign(16, 0x10);
		dsm.instruments.push_back(instrument);
		return dsm;
	}
}

TEST(LoaderDSM, HeadersOfBothLayouts)
{
	for (bool riff : {false, true})
	{
		SCOPED_TRACE(riff ? "RIFF" : "flat");
		DSMBuilder dsm = simpleDSM(riff);
		// The title is cut to 28 characters, and main volume 32 becomes 128.
		dsm.title = "a title of more than 28 characters";
		dsm.channels = 6;
		dsm.speed = 4;
		dsm.tempo = 140;
		dsm.mainVolume = 32;
		dsm.orders = {1, 0, 1};
		dsm.patterns.emplace_back();
		XModule module;
		ASSERT_EQ(loadBytes(module, dsm.build()), MODULE_LOAD_OK);
		EXPECT_EQ(module.type, XModule::ModuleType_DSM);
		EXPECT_STREQ(module.header.signature, riff ? "DSMF" : "DSM");
		EXPECT_EQ(std::string(module.header.title), "a title of more than 28 char");
		EXPECT_STREQ(module.header.tracker, "Digisound Interface Kit");
		EXPECT_EQ(module.header.frequencyTable, 0);
		EXPECT_EQ(module.header.flags, 0u);
		EXPECT_EQ(module.header.mainVolume, 128);
		EXPECT_EQ(module.header.speed, 4);
		EXPECT_EQ(module.header.tempo, 140);
		EXPECT_EQ(module.header.channelCount, 6);
		EXPECT_EQ(module.header.orderCount, 3);
		EXPECT_EQ(module.header.orders[0], 1);
		EXPECT_EQ(module.header.patternCount, 2);
		EXPECT_EQ(module.patterns[1].rows, 64);
		EXPECT_EQ(module.patterns[1].effectColumns, 2);
		EXPECT_TRUE(songKeepsInvariants(module));
	}
}

// Flag bytes of the flat layout are XORed with their offset + 3; the
// bytes after them are plain. A flag that XORs to 0 ends the row.
TEST(LoaderDSM, FlatLayoutFlagBytes)
{
	const struct
	{
		const char* what;
		std::vector<uint8_t> packed;
		std::vector<int> row0channel0;
		std::vector<int> row0channel1;
		std::vector<int> row1channel0;
	} cases[] = {
		{"0x03 ends row 0", {0x03, 0x80 ^ 4, 0x30, 0x06}, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, {72, 0, 0, 0, 0, 0}},
		{"0x83 is a note on channel 0", {0x83, 0x30, 0x05, 0x80 ^ 6, 0x10}, {72, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, {40, 0, 0, 0, 0, 0}},
		{"the next flag XORed with 5", {0x83, 0x30, 0xC1 ^ 5, 0x31, 0x02}, {72, 0, 0, 0, 0, 0}, {73, 2, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}},
		{"an event cut by the end", {0x83, 0x30, 0xF1 ^ 5, 0x31, 0x02}, {72, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}},
	};
	// Trace of the first case: 0x03 ^ 3 = 0 ends row 0; (0x80 ^ 4) ^ 4 = 0x80 is a note on channel
	// 0 of row 1, and its note 0x30 is stored 24 higher as 72; 0x06 ^ 6 = 0 ends row 1. In the
	// third case 0xC1 is channel 1 with note 0x31 (73) and instrument 2; in the last, 0xF1 asks
	// for more bytes than follow, so that event is dropped.
	for (const auto& c : cases)
	{
		DSMBuilder dsm = simpleDSM(false);
		dsm.patterns[0].raw = c.packed;
		XModule module;
		ASSERT_EQ(loadBytes(module, dsm.build()), MODULE_LOAD_OK) << c.what;
		// The highest channel starts at 1: two channels at least.
		ASSERT_EQ(module.patterns[0].channels, 2) << c.what;
		EXPECT_EQ(cellOf(module, 0, 0, 0), c.row0channel0) << c.what;
		EXPECT_EQ(cellOf(module, 0, 0, 1), c.row0channel1) << c.what;
		EXPECT_EQ(cellOf(module, 0, 1, 0), c.row1channel0) << c.what;
	}
}

// A pattern keeps one channel above the highest its events name (at least
// 2, at most the song's); a flat pattern without position is one empty
// channel.
TEST(LoaderDSM, PatternChannelsFromTheData)
{
	for (bool riff : {false, true})
	{
		SCOPED_TRACE(riff ? "RIFF" : "flat");
		DSMBuilder dsm = simpleDSM(riff);
		dsm.channels = 8;
		dsm.patterns.clear();
		DSMPatternSpec fourChannels;
		for (uint8_t c = 0; c < 4; c++)
			fourChannels.events.push_back({5, c, 40 + c});
		DSMPatternSpec firstOnly;
		firstOnly.events.push_back({0, 0, 40});
		DSMPatternSpec beyondTheSong;
		beyondTheSong.events.push_back({63, 12, 40});
		// Events on channels 0 to 3, on channel 0 only, on channel 12 of an 8-channel song, and a
		// pattern marked absent.
		dsm.patterns = {fourChannels, firstOnly, beyondTheSong, DSMPatternSpec()};
		dsm.patterns[3].absent = true;
		XModule module;
		ASSERT_EQ(loadBytes(module, dsm.build()), MODULE_LOAD_OK);
		EXPECT_EQ(module.patterns[0].channels, 4);
		// Note 43 is kept in RIFF and raised by 24 to 67 in the flat layout.
		EXPECT_EQ(cellOf(module, 0, 5, 3)[0], riff ? 43 : 67);
		EXPECT_EQ(module.patterns[1].channels, 2);
		EXPECT_EQ(module.patterns[2].channels, 8);
		// An absent pattern has one channel in the flat layout and two in RIFF.
		EXPECT_EQ(module.patterns[3].channels, riff ? 2 : 1);
		EXPECT_TRUE(songKeepsInvariants(module));
	}
}

// One event per case on channel 0 of row 0, through the shared conversion.
TEST(LoaderDSM, EventConversion)
{
	const struct
	{
		PackedEventSpec event;
		std::vector<int> flat;
		std::vector<int> riff;
	} cases[] = {
		{{0, 0, 48, 3}, {72, 3, 0, 0, 0, 0}, {48, 3, 0, 0, 0, 0}},
		{{0, 0, 97}, {0, 0, 0, 0, 0, 0}, {97, 0, 0, 0, 0, 0}},
		{{0, 0, 121}, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}},
		{{0, 0, -1, -1, 0xFF}, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}},
		{{0, 0, -1, -1, 0}, {0, 0, 0x0C, 0, 0, 0}, {0, 0, 0x0C, 0, 0, 0}},
		{{0, 0, -1, -1, 64}, {0, 0, 0x0C, 255, 0, 0}, {0, 0, 0x0C, 255, 0, 0}},
		{{0, 0, -1, -1, 65}, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}},
		{{0, 0, -1, -1, -1, 0x0E, {0x87}}, {0, 0, 0, 0, 0x08, 0x70}, {0, 0, 0, 0, 0x08, 0x70}},
		{{0, 0, -1, -1, -1, 0x0E, {0x8F}}, {0, 0, 0, 0, 0x08, 0xFF}, {0, 0, 0, 0, 0x08, 0xFF}},
		{{0, 0, -1, -1, -1, 0x0E, {0x62}}, {0, 0, 0, 0, 0x36, 2}, {0, 0, 0, 0, 0x36, 2}},
		{{0, 0, -1, -1, -1, 0x00, {0x37}}, {0, 0, 0, 0, 0x20, 0x37}, {0, 0, 0, 0, 0x20, 0x37}},
		{{0, 0, -1, -1, -1, 0x05, {0x00}}, {0, 0, 0, 0, 0x03, 0}, {0, 0, 0, 0, 0x03, 0}},
		{{0, 0, -1, -1, -1, 0x06, {0x00}}, {0, 0, 0, 0, 0x04, 0}, {0, 0, 0, 0, 0x04, 0}},
		{{0, 0, -1, -1, -1, 0x06, {0x12}}, {0, 0, 0, 0, 0x06, 0x12}, {0, 0, 0, 0, 0x06, 0x12}},
		{{0, 0, -1, -1, -1, 0x0C, {32}}, {0, 0, 0, 0, 0x0C, 128}, {0, 0, 0, 0, 0x0C, 128}},
		{{0, 0, -1, -1, -1, 0x0F, {0x07}}, {0, 0, 0, 0, 0x0F, 7}, {0, 0, 0, 0, 0x0F, 7}},
		{{0, 0, -1, -1, -1, 0x10, {0x07}}, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}},
	};
	// Flat notes gain 24, so 97 becomes 121 and is dropped, while RIFF keeps 97 and drops 121.
	// Volume 0xFF is none, 0 to 64 are scaled by 4 and held at 255, and 65 is dropped. Effect 0x0E
	// with 0x87 gives panning 0x08 with 0x70, and 0x8F gives 0xFF; 5 and 6 with 0 become 3 and 4;
	// 0x10 is dropped.
	for (const auto& c : cases)
	{
		for (bool riff : {false, true})
		{
			DSMBuilder dsm = simpleDSM(riff);
			dsm.patterns[0].events.push_back(c.event);
			XModule module;
			ASSERT_EQ(loadBytes(module, dsm.build()), MODULE_LOAD_OK);
			EXPECT_EQ(cellOf(module, 0, 0, 0), riff ? c.riff : c.flat) << (riff ? "RIFF " : "flat ") << c.event.effect << " "
				<< (int)c.event.operand() << " volume " << c.event.volume << " note " << c.event.note;
		}
	}
}

// Samples in instrument order; a flat record without its tag and a sample
// without length make none, and the numbering goes on with the next.
TEST(LoaderDSM, Samples)
{
	for (bool riff : {false, true})
	{
		SCOPED_TRACE(riff ? "RIFF" : "flat");
		DSMBuilder dsm = simpleDSM(riff);
		dsm.samples.clear();
		DSMSampleSpec looped;
		looped.name = "looped";
		looped.fileName = "LOOPED.SMP";
		for (int i = 0; i < 100; i++)
			looped.data.push_back((uint8_t)i);
		looped.looped = true;
		looped.loopStart = 10;
		// Values are 0 to 99, so loop end 500 runs past them and loopLength becomes 100 − 10 = 90.
		looped.loopEnd = 500;
		// Rate 16726 gives relative note 12, and volume 32 gives 128.
		looped.rate = 16726;
		looped.volume = 32;
		DSMSampleSpec untagged = looped;
		untagged.name = "untagged";
		// Untagged only in the flat layout, where that record then yields neither a sample nor a
		// name.
		untagged.tagged = riff;
		untagged.data = {1, 2, 3};
		DSMSampleSpec empty;
		empty.name = "empty";
		DSMSampleSpec last;
		last.name = "last";
		last.fileName = "LAST.SMP";
		last.data = {0x80, 0x81, 0x7F};
		last.signedData = false;
		dsm.samples = {looped, untagged, empty, last};
		XModule module;
		ASSERT_EQ(loadBytes(module, dsm.build()), MODULE_LOAD_OK);
		EXPECT_EQ(module.header.instrumentCount, 4);
		// The flat layout makes looped and last; RIFF adds untagged; the empty sample makes none
		// in either.
		const int made = riff ? 3 : 2;
		ASSERT_EQ(module.header.sampleCount, made);
		EXPECT_STREQ(module.instruments[0].name, "looped");
		// RIFF names the sample by its file name.
		EXPECT_STREQ(module.samples[0].name, riff ? "LOOPED.SMP" : "looped");
		EXPECT_EQ(module.samples[0].length, 100u);
		EXPECT_EQ(module.samples[0].loopStart, 10u);
		EXPECT_EQ(module.samples[0].loopLength, 90u);
		EXPECT_EQ(module.samples[0].type & TXMSample::TYPE_LOOP_FORWARD, TXMSample::TYPE_LOOP_FORWARD);
		EXPECT_EQ(module.samples[0].volume, 128);
		EXPECT_EQ(module.samples[0].relativeNote, 12);
		EXPECT_EQ(module.samples[0].panning, 128);
		EXPECT_EQ(valuesOf(module.samples[0])[99], 99);
		EXPECT_STREQ(module.instruments[1].name, riff ? "untagged" : "");
		EXPECT_EQ(module.instruments[1].sampleCount, riff ? 1 : 0);
		EXPECT_STREQ(module.instruments[2].name, "empty");
		EXPECT_EQ(module.instruments[2].sampleCount, 0);
		// The last instrument maps to the last sample made, as numbering passes over those not
		// made.
		EXPECT_EQ(module.instruments[3].sampleMap[60], made - 1);
		// RIFF: unsigned data by the flag (flipped with 0x7F as every
		// unsigned reader does); the flat layout is always signed.
		EXPECT_EQ(valuesOf(module.samples[made - 1]), riff ? std::vector<int>({-1, -2, 0}) : std::vector<int>({-128, -127, 127}));
		EXPECT_TRUE(songKeepsInvariants(module));
	}
}

// The RIFF layout reads its chunks field by field: an unknown chunk is
// stepped over by its length (its data are not read as chunk heads), a
// song chunk of another size is refused.
TEST(LoaderDSM, RiffChunks)
{
	DSMBuilder dsm = simpleDSM(true);
	dsm.patterns[0].events.push_back({2, 1, 50, 1});
	// A JUNK chunk of length 8 whose data look like a PATT chunk head; read as a chunk, they would
	// replace the real pattern.
	dsm.leadingBytes = {'J', 'U', 'N', 'K', 8, 0, 0, 0, 'P', 'A', 'T', 'T', 9, 0, 0, 0};
	XModule module;
	ASSERT_EQ(loadBytes(module, dsm.build()), MODULE_LOAD_OK);
	// Row 2, channel 1 keeps note 50 from the real pattern, and the sample keeps its 16 bytes.
	EXPECT_EQ(cellOf(module, 0, 2, 1)[0], 50);
	EXPECT_EQ(module.samples[0].length, 16u);

	dsm.songSize = 191;
	EXPECT_EQ(loadBytes(module, dsm.build()), MODULE_LOAD_MALFORMED);
}

TEST(LoaderDSm, Header)
{
	const struct
	{
		uint8_t volume;
		int expected;
	} volumes[] = {{100, 255}, {50, 127}, {0, 0}, {255, 255}};
	// Main volume is scaled so that 100 gives 255: 50 gives 127, and 255 is held at 255.
	for (const auto& v : volumes)
	{
		DSmBuilder dsm = simpleDSm();
		dsm.title = "a title of more than twenty characters";
		dsm.channels = 6;
		dsm.mainVolume = v.volume;
		// Pannings 0, 7 and 14 give 0, 112 and 224; 15 and above give 255.
		dsm.pannings = {0, 7, 14, 15, 16, 255};
		dsm.orders = {2, 0};
		dsm.patterns.resize(3);
		XModule module;
		ASSERT_EQ(loadBytes(module, dsm.build()), MODULE_LOAD_OK);
		EXPECT_EQ(module.header.mainVolume, v.expected) << (int)v.volume;
		EXPECT_EQ(module.type, XModule::ModuleType_DSm);
		EXPECT_STREQ(module.header.signature, "DSm");
		EXPECT_EQ(std::string(module.header.title), "a title of more than");
		EXPECT_STREQ(module.header.tracker, "Dynamic Studio");
		EXPECT_EQ(module.header.speed, 6);
		EXPECT_EQ(module.header.tempo, 125);
		EXPECT_EQ(module.header.patternCount, 3);
		EXPECT_EQ(module.header.orderCount, 2);
		EXPECT_EQ(module.patterns[2].effectColumns, 1);
		EXPECT_EQ(module.patterns[2].channels, 6);
		// Pannings are kept: no default panning.
		EXPECT_EQ(std::vector<int>(module.header.panning, module.header.panning + 6), (std::vector<int>{0, 112, 224, 255, 255, 255}));
		EXPECT_TRUE(songKeepsInvariants(module));
	}
}

TEST(LoaderDSm, Cells)
{
	const struct
	{
		std::array<uint8_t, 4> bytes;
		std::vector<int> expected;
	} cases[] = {
		{{3, 0x30, 0, 0}, {48, 3, 0, 0}},
		{{0, 0x01, 0, 0}, {24, 0, 0, 0}},
		{{0, 0xC0, 0, 0}, {120, 0, 0, 0}},
		{{0, 0xC2, 0, 0}, {0, 0, 0, 0}},
		{{0, 0, 0x00, 0x37}, {0, 0, 0x20, 0x37}},
		{{0, 0, 0x00, 0x00}, {0, 0, 0, 0}},
		{{0, 0, 0x01, 0x05}, {0, 0, 0x01, 0x05}},
		{{0, 0, 0x11, 0x00}, {0, 0, 0, 0}},
		{{0, 0, 0x12, 0x04}, {0, 0, 0x02, 0x04}},
		{{0, 0, 0x05, 0x00}, {0, 0, 0x03, 0}},
		{{0, 0, 0x05, 0x21}, {0, 0, 0x05, 0x21}},
		{{0, 0, 0x06, 0x00}, {0, 0, 0x04, 0}},
		{{0, 0, 0x08, 0x35}, {0, 0, 0x31, 5}},
		{{0, 0, 0x08, 0x4A}, {0, 0, 0x32, 0x0A}},
		{{0, 0, 0x08, 0x07}, {0, 0, 0x08, 0x70}},
		{{0, 0, 0x08, 0x0F}, {0, 0, 0x08, 0xFF}},
		{{0, 0, 0x08, 0x80}, {0, 0, 0x08, 0x80}},
		{{0, 0, 0x0A, 0x00}, {0, 0, 0, 0}},
		{{0, 0, 0x0A, 0x0F}, {0, 0, 0x0A, 0x0F}},
		{{0, 0, 0x0C, 32}, {0, 0, 0x0C, 128}},
		{{0, 0, 0x0E, 0x93}, {0, 0, 0x39, 3}},
		{{0, 0, 0x0F, 0x06}, {0, 0, 0x0F, 6}},
		{{0, 0, 0x10, 0x06}, {0, 0, 0, 0}},
		{{0, 0, 0x13, 0x06}, {0, 0, 0, 0}},
	};
	// Bytes are instrument, note, effect and operand. Note 0xC2 is dropped; effect 0x0C scales by
	// 4; 0x08 with 0x3x or 0x4x becomes 0x31 or 0x32 with the low nibble, 0x07 becomes 0x70, 0x0F
	// becomes 0xFF, and 0x80 stays; 0x10 and 0x13 are dropped.
	for (const auto& c : cases)
	{
		DSmBuilder dsm = simpleDSm();
		dsm.patterns[0].push_back({0, 0, c.bytes});
		XModule module;
		ASSERT_EQ(loadBytes(module, dsm.build()), MODULE_LOAD_OK);
		EXPECT_EQ(cellOf(module, 0, 0, 0), c.expected) << (int)c.bytes[1] << " " << (int)c.bytes[2] << " " << (int)c.bytes[3];
	}
}

// Samples of type 0 or of 2 values or fewer make none but keep their bytes
// in the sequential data; the finetune index uses its low 4 bits.
TEST(LoaderDSm, Samples)
{
	DSmBuilder dsm = simpleDSm();
	DSmInstrumentSpec looped;
	looped.name = "looped";
	for (int i = 0; i < 100; i++)
		looped.data.push_back((uint8_t)i);
	// Loop 10 + 200 runs past the 100 values and is cut to length 90.
	looped.loopStart = 10;
	looped.loopLength = 200;
	// Finetune 0x17 uses index 7, checked below against sfinetunes[7] through convertc4spd.
	looped.finetune = 0x17;
	looped.volume = 32;
	DSmInstrumentSpec none;
	none.name = "type 0";
	none.type = 0;
	none.data.assign(5, 0x55);
	DSmInstrumentSpec tiny;
	tiny.name = "tiny";
	tiny.data.assign(2, 0x66);
	DSmInstrumentSpec wide;
	wide.name = "wide";
	wide.type = 0x10;
	// 16-bit little-endian values 0x0100, 0x8000 and 0x7FFF, read as 256, -32768 and 32767.
	wide.data = {0x00, 0x01, 0x00, 0x80, 0xFF, 0x7F};
	wide.loopLength = 2;
	dsm.instruments = {looped, none, tiny, wide};
	XModule module;
	ASSERT_EQ(loadBytes(module, dsm.build()), MODULE_LOAD_OK);
	EXPECT_EQ(module.header.instrumentCount, 4);
	// Only looped and wide make samples, so wide becomes sample 1.
	ASSERT_EQ(module.header.sampleCount, 2);
	EXPECT_STREQ(module.samples[0].name, "looped");
	EXPECT_EQ(module.samples[0].loopStart, 10u);
	EXPECT_EQ(module.samples[0].loopLength, 90u);
	EXPECT_EQ(module.samples[0].volume, 128);
	qb_sbyte finetune, relativeNote;
	XModule::convertc4spd((qb_uint32)LoaderToolkit::sfinetunes[7], &finetune, &relativeNote);
	EXPECT_EQ(module.samples[0].finetune, finetune);
	EXPECT_EQ(module.samples[0].relativeNote, relativeNote);
	EXPECT_EQ(valuesOf(module.samples[0])[99], 99);
	EXPECT_STREQ(module.instruments[1].name, "type 0");
	EXPECT_EQ(module.instruments[1].sampleCount, 0);
	EXPECT_EQ(module.instruments[2].sampleCount, 0);
	EXPECT_EQ(module.instruments[3].sampleMap[60], 1);
	EXPECT_TRUE(module.samples[1].is16Bit());
	// A loop of 2 values or fewer is none.
	EXPECT_EQ(module.samples[1].type & TXMSample::TYPE_LOOP_MASK, 0);
	EXPECT_EQ(valuesOf(module.samples[1]), (std::vector<int>{256, -32768, 32767}));
	EXPECT_TRUE(songKeepsInvariants(module));
}

// Values of the files that would reach past the song's tables or the
// pattern grid are held or refused.
TEST(LoaderDSM, HostileFields)
{
	XModule module;
	DSmBuilder wideDSm = simpleDSm();
	// DSm refuses 0 or 33 channels, while both DSM layouts below hold them at 1 and 32.
	wideDSm.channels = 33;
	EXPECT_EQ(loadBytes(module, wideDSm.build()), MODULE_LOAD_MALFORMED);
	wideDSm.channels = 0;
	EXPECT_EQ(loadBytes(module, wideDSm.build()), MODULE_LOAD_MALFORMED);
	DSmBuilder highOrder = simpleDSm();
	// Order 255 names no pattern; the load must still pass loadsCleanly.
	highOrder.orders = {255};
	EXPECT_TRUE(loadsCleanly(highOrder.build()));
	std::vector<uint8_t> version = simpleDSm().build();
	// Byte 4 set to 0x21 makes the DSm reader refuse the file.
	version[4] = 0x21;
	EXPECT_EQ(readBytes<LoaderDSm>(module, version), MODULE_LOAD_MALFORMED);

	for (bool riff : {false, true})
	{
		SCOPED_TRACE(riff ? "RIFF" : "flat");
		DSMBuilder dsm = simpleDSM(riff);
		// 255 orders are cut to 128.
		dsm.orderCount = 255;
		dsm.channels = 33;
		ASSERT_EQ(loadBytes(module, dsm.build()), MODULE_LOAD_OK);
		EXPECT_EQ(module.header.orderCount, 128);
		EXPECT_EQ(module.header.channelCount, 32);
		dsm.channels = 0;
		ASSERT_EQ(loadBytes(module, dsm.build()), MODULE_LOAD_OK);
		EXPECT_EQ(module.header.channelCount, 1);
		// More than 64 rows of packed data: the rest is dropped.
		DSMBuilder rows = simpleDSM(riff);
		// 64 rows of events packed twice give data for 128 rows.
		for (int row = 0; row < 64; row++)
			rows.patterns[0].events.push_back({row, 0, 40});
		std::vector<uint8_t> packed = rows.packedBytes(rows.patterns[0]);
		packed.insert(packed.end(), packed.begin(), packed.end());
		rows.patterns[0].raw = packed;
		EXPECT_TRUE(loadsCleanly(rows.build()));
		DSMBuilder huge = simpleDSM(riff);
		// A pattern size of 0xFFFF, then a loop end of 0xFFFF on a sample with no data.
		huge.patterns[0].size = 0xFFFF;
		EXPECT_TRUE(loadsCleanly(huge.build()));
		huge.samples[0].data.clear();
		huge.samples[0].loopEnd = 0xFFFF;
		EXPECT_TRUE(loadsCleanly(huge.build()));
	}
	std::vector<uint8_t> riffLength = simpleDSM(true).build();
	// The sample length, behind the pattern chunk of 64 row ends.
	putField(riffLength, 212 + 74 + 24, 0xFFFFFFF0, 4);
	EXPECT_TRUE(loadsCleanly(riffLength));
}
