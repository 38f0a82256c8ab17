/*
 * Tests for the second Digital Tracker loader. They build files with DTM2Builder and check the
 * header, the clean-up of the title, cell decoding under two cell formats, 16-bit sample data and
 * the clipping of hostile sizes. simpleDTM makes a two-channel song with one pattern from
 * dtm.pattern(0). convertedCell writes four bytes into row 0, channel 1 of that pattern under a
 * chosen cell format and returns the converted cell. Patched offsets come from sizeFields through
 * the at lambda, so the cases follow the builder's layout.
 */
#include "quibbplay/formats/dtm/LoaderDTM_2.h"
#include "support/formats/DTMBuilder.h"
#include "support/formats/ReaderTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
	DTM2Builder simpleDTM()
	{
		DTM2Builder dtm;
		dtm.name = "dtm song";
		dtm.channels = 2;
		dtm.orders = {0};
		dtm.patterns.push_back(dtm.pattern(0));
		return dtm;
	}

	// The format is stored in cellFormat before building, so the same four bytes can be decoded
	// under each format the Cells table names.
	std::vector<int> convertedCell(const std::array<uint8_t, 4>& bytes, const std::string& format = "2.04")
	{
		DTM2Builder dtm = simpleDTM();
		dtm.cellFormat = format;
		DTM2Builder::set(dtm.patterns[0], dtm.channels, 0, 1, bytes);
		XModule module;
		EXPECT_EQ(loadBytes(module, dtm.build()), MODULE_LOAD_OK);
		return cellOf(module, 0, 0, 1);
	}
}

TEST(LoaderDTM_2, HeaderAndTitle)
{
	const struct
	{
		std::string name;
		std::string title;
	} cases[] = {
		{"   three blanks", "three blanks                    "},
		{std::string("\0 \0five", 7), "five                            "},
		{"a name longer than thirty-two characters", "a name longer than thirty-two ch"},
		{"", "                                "},
	};
	for (const auto& c : cases)
	{
		DTM2Builder dtm = simpleDTM();
		dtm.name = c.name;
		dtm.speed = 4;
		// A tempo of 0 in the file is expected to load as 125, while speed 4 and restart 2 pass
		// through unchanged.
		dtm.tempo = 0;
		dtm.orders = {0, 0, 0};
		dtm.restart = 2;
		XModule module;
		ASSERT_EQ(loadBytes(module, dtm.build()), MODULE_LOAD_OK) << c.name;
		EXPECT_EQ(std::string(module.header.title, 32), c.title);
		EXPECT_EQ(module.type, XModule::ModuleType_DTM_2);
		EXPECT_STREQ(module.header.tracker, "Digital Tracker");
		// Both ProTracker flags are expected, and no other flag.
		EXPECT_EQ(module.header.flags, TModuleHeader::FLAG_PROTRACKER_RULES | TModuleHeader::FLAG_PROTRACKER2_SWAP);
		EXPECT_EQ(module.header.speed, 4);
		EXPECT_EQ(module.header.tempo, 125);
		EXPECT_EQ(module.header.orderCount, 3);
		EXPECT_EQ(module.header.restartPosition, 2);
		EXPECT_EQ(module.header.channelCount, 2);
		EXPECT_TRUE(songKeepsInvariants(module));
	}
}

TEST(LoaderDTM_2, Cells)
{
	// Each case gives four raw bytes, the format string and the six values expected from cellOf.
	// The first six use 2.04, where bytes 0x9C and 0x9D give note 120 and an empty note. The last
	// case is expected to convert to an empty cell.
	const struct
	{
		std::array<uint8_t, 4> bytes;
		std::string format;
		std::vector<int> expected;
	} cases[] = {
		{{0x34, 0x06, 0x1A, 0x20}, "2.04", {40, 33, 0x0C, 0, 0x0A, 0x20}},
		{{0x30, 0xFD, 0x11, 0x00}, "2.04", {0, 17, 0x0C, 255, 0, 0}},
		{{0x04, 0x7C, 0x00, 0x37}, "2.04", {0, 0, 0x0C, 123, 0x20, 0x37}},
		{{0xFF, 0x00, 0x0E, 0x93}, "2.04", {0, 0, 0, 0, 0x39, 0x03}},
		{{0x9C, 0x00, 0x05, 0x00}, "2.04", {120, 0, 0, 0, 0x03, 0}},
		{{0x9D, 0x00, 0x0C, 0x20}, "2.04", {0, 0, 0, 0, 0x0C, 128}},
		{{0x11, 0xAC, 0x32, 0x05}, "", {49, 0x13, 0, 0, 0x02, 0x05}},
		{{0x00, 0x00, 0x01, 0x00}, "", {0, 0, 0, 0, 0, 0}},
	};
	for (const auto& c : cases)
		EXPECT_EQ(convertedCell(c.bytes, c.format), c.expected) << (int)c.bytes[0] << " " << c.format;
}

TEST(LoaderDTM_2, InstrumentsAndData)
{
	DTM2Builder dtm = simpleDTM();
	DTM2InstrumentSpec none;
	none.name = "no data";
	dtm.instruments.push_back(none);
	DTM2InstrumentSpec wide;
	wide.name = "wide";
	wide.sixteenBit = true;
	wide.finetune = 0xF8;
	wide.rate = 16726;
	wide.loopStart = 4;
	wide.loopLength = 8;
	// Twelve bytes of 16-bit data, read high byte first, make six frames: 01 02 is 0x0102, FF FE
	// is -2 and 80 00 is -32768. The loop values 4 and 8 are in bytes and halve to loopStart 2 and
	// loopLength 4.
	wide.data = {0x01, 0x02, 0xFF, 0xFE, 0x00, 0x10, 0x80, 0x00, 0x12, 0x34, 0x00, 0x00};
	dtm.instruments.push_back(wide);
	XModule module;
	ASSERT_EQ(loadBytes(module, dtm.build()), MODULE_LOAD_OK);
	EXPECT_EQ(module.header.instrumentCount, 2);
	ASSERT_EQ(module.header.sampleCount, 1);
	EXPECT_STREQ(module.instruments[0].name, "no data");
	EXPECT_EQ(module.instruments[0].sampleCount, 0);
	const TXMSample& sample = module.samples[0];
	EXPECT_TRUE(sample.is16Bit());
	EXPECT_EQ(sample.length, 6u);
	EXPECT_EQ(sample.loopStart, 2u);
	EXPECT_EQ(sample.loopLength, 4u);
	EXPECT_EQ(sample.panning, 128);
	// Finetune -8 of twice the ProTracker rate: 7895 × 2, a semitone below C-5.
	EXPECT_EQ(sample.relativeNote * 128 + sample.finetune, 12 * 128 - 128);
	EXPECT_EQ(valuesOf(sample), (std::vector<int>{0x0102, -2, 0x0010, -32768, 0x1234, 0}));
	EXPECT_TRUE(songKeepsInvariants(module));
}

// Files that cannot be read are refused; sizes, counts and numbers beyond
// what the chunks hold are clipped.
TEST(LoaderDTM_2, HostileChunks)
{
	DTM2Builder base = simpleDTM();
	DTM2InstrumentSpec sample;
	sample.name = "s";
	// The 16-byte sample gives the sample length field a chunk to be clipped against in the last
	// check below.
	sample.data.assign(16, 3);
	base.instruments.push_back(sample);
	const std::vector<FieldLocation> fields = base.sizeFields();
	// at returns offset 0 for a name sizeFields does not list, which would patch the start of the
	// file instead of a field.
	auto at = [&](const char* name) {
		for (const FieldLocation& field : fields)
		{
			if (std::strcmp(field.name, name) == 0)
				return field.offset;
		}
		return (size_t)0;
	};
	// Each entry names the case, the byte offset, the value, its width in bytes and the expected
	// result. The unknown cell format is written into the four bytes right after the channel
	// count.
	expectFieldChangeResults(base.build(), {
		{"header type 1", 8, 1, 2, MODULE_LOAD_MALFORMED},
		{"no channels", at("channels"), 0, 2, MODULE_LOAD_MALFORMED},
		{"33 channels", at("channels"), 33, 2, MODULE_LOAD_MALFORMED},
		{"unknown cell format", at("channels") + 4, 0x322E3035, 4, MODULE_LOAD_MALFORMED},
		{"32 channels", at("channels"), 32, 2, MODULE_LOAD_OK},
		{"65535 patterns", at("pattern count"), 0xFFFF, 2, MODULE_LOAD_OK},
		{"65535 orders", at("order count"), 0xFFFF, 2, MODULE_LOAD_OK},
		{"65535 instruments", at("instrument count"), 0xFFFF, 2, MODULE_LOAD_OK},
		{"0 rows", at("pattern rows"), 0, 2, MODULE_LOAD_OK},
		{"300 rows", at("pattern rows"), 300, 2, MODULE_LOAD_OK},
		{"pattern chunk length 0xFFFFFFF0", at("pattern chunk length"), 0xFFFFFFF0, 4, MODULE_LOAD_OK},
		{"sample longer than its chunk", at("sample length"), 0x7FFFFFFF, 4, MODULE_LOAD_OK},
	}, true);

	std::vector<uint8_t> bytes = base.build();
	// The same file is patched step by step: 300 rows load as 256, then 0 rows as 1, then a sample
	// length of 0x7FFFFFFF is cut to the 16 bytes its chunk holds.
	putField(bytes, at("pattern rows"), 300, 2, true);
	XModule module;
	ASSERT_EQ(loadBytes(module, bytes), MODULE_LOAD_OK);
	EXPECT_EQ(module.patterns[0].rows, 256);
	putField(bytes, at("pattern rows"), 0, 2, true);
	ASSERT_EQ(loadBytes(module, bytes), MODULE_LOAD_OK);
	EXPECT_EQ(module.patterns[0].rows, 1);
	putField(bytes, at("sample length"), 0x7FFFFFFF, 4, true);
	ASSERT_EQ(loadBytes(module, bytes), MODULE_LOAD_OK);
	EXPECT_EQ(module.samples[0].length, 16u) << "the data end with their chunk";
}

// The identification walk starts behind the header chunk and sees chunks
// that start below byte 2040.
TEST(LoaderDTM_2, IdentificationWalk)
{
	DTM2Builder dtm = simpleDTM();
	EXPECT_STREQ(identifyBytes(dtm.build()), "DTM_2");
	// A 2040-character name pushes the chunks after the header past byte 2040, and 2010 characters
	// still leave the layout chunk beyond it, so neither file is identified.
	dtm.name = std::string(2040, 'x');
	EXPECT_EQ(identifyBytes(dtm.build()), nullptr);
	dtm.name = std::string(2010, 'x');
	EXPECT_EQ(identifyBytes(dtm.build()), nullptr) << "the layout chunk starts past 2040";
	dtm.name = "x";
	// With a one-character name the early chunks are within reach again, and 40 empty instruments
	// after them do not stop identification.
	DTM2InstrumentSpec filler;
	for (int i = 0; i < 40; i++)
		dtm.instruments.push_back(filler);
	EXPECT_STREQ(identifyBytes(dtm.build()), "DTM_2");
}
