/*
 * Tests for the first Digitrekker loader. Each test builds a song with DTM1Builder, loads the
 * bytes into an XModule and checks the header, converted rows, samples and the handling of broken
 * sizes. simpleDTM gives every test the same start: a two-channel song with one empty 16-row track
 * and one pattern that uses that track in both channels. convertedRow changes only the first row
 * of that track and returns the converted cell. The hostile cases find size fields through
 * sizeFields and patch them in freshly built bytes, so each case starts from the same valid file.
 */
#include "quibbplay/formats/dtm/LoaderDTM_1.h"
#include "support/formats/DTMBuilder.h"
#include "support/formats/ReaderTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace
{
	// Pattern {0, 0} maps both channels to track 0, so anything written to track 0 shows up in
	// channels 0 and 1 alike. Tracks a test adds are referenced from index 1 up.
	DTM1Builder simpleDTM()
	{
		DTM1Builder dtm;
		dtm.title = "digitrekker song";
		dtm.channels = 2;
		dtm.orders = {0};
		DTM1TrackSpec track;
		track.rows.assign(16, std::array<uint8_t, 6>{0, 0, 0, 0, 0, 0});
		dtm.tracks.push_back(track);
		dtm.patterns = {{0, 0}};
		return dtm;
	}

	// cellOf reads pattern 0, row 0, channel 0. A failed load is reported through EXPECT_EQ, which
	// does not stop the test, so the caller's comparison of the returned cell fails as well.
	std::vector<int> convertedRow(const std::array<uint8_t, 6>& fields)
	{
		DTM1Builder dtm = simpleDTM();
		dtm.tracks[0].rows[0] = fields;
		XModule module;
		EXPECT_EQ(loadBytes(module, dtm.build()), MODULE_LOAD_OK);
		return cellOf(module, 0, 0, 0);
	}
}

TEST(LoaderDTM_1, HeaderAndRows)
{
	DTM1Builder dtm = simpleDTM();
	dtm.speed = 3;
	dtm.tempo = 140;
	dtm.orders = {1, 0, 2};
	DTM1TrackSpec longer;
	longer.rows.assign(64, std::array<uint8_t, 6>{0, 0, 0, 0, 0, 0});
	// Only the last row of the 64-row track carries data, so cell (0, 63, 1) holds these six
	// values only if pattern 0 takes the length of its longest track.
	longer.rows[63] = {50, 2, 0, 0, 0, 0};
	dtm.tracks.push_back(longer);
	// Channel 0 a 16-row track, channel 1 a 64-row one; then an invalid
	// track number; then no valid track at all.
	dtm.patterns = {{0, 1}, {0, 7}, {7, 8}};
	XModule module;
	ASSERT_EQ(loadBytes(module, dtm.build()), MODULE_LOAD_OK);
	EXPECT_EQ(module.type, XModule::ModuleType_DTM_1);
	EXPECT_STREQ(module.header.title, "digitrekker song");
	EXPECT_STREQ(module.header.tracker, "Digitrekker");
	EXPECT_EQ(module.header.speed, 3);
	EXPECT_EQ(module.header.tempo, 140);
	EXPECT_EQ(module.header.orderCount, 3);
	EXPECT_EQ(module.header.patternCount, 3);
	// Rows follow the valid tracks. {0, 1} gives max(16, 64) = 64. {0, 7} keeps only track 0's 16
	// rows. {7, 8} has no valid track and still gets 1 row.
	EXPECT_EQ(module.patterns[0].rows, 64);
	EXPECT_EQ(cellOf(module, 0, 63, 1), (std::vector<int>{50, 2, 0, 0, 0, 0}));
	EXPECT_EQ(module.patterns[1].rows, 16);
	EXPECT_EQ(module.patterns[2].rows, 1);
	EXPECT_TRUE(songKeepsInvariants(module));
}

TEST(LoaderDTM_1, Events)
{
	// Each case is one raw six-byte row and the six values expected from cellOf. Effect 11 and
	// effect 18 are each tried with several parameter pairs, and effect 12 is expected to leave
	// the cell empty.
	const struct
	{
		std::array<uint8_t, 6> fields;
		std::vector<int> expected;
	} cases[] = {
		{{128, 3, 0, 0, 0, 0}, {121, 3, 0, 0, 0, 0}},
		{{121, 0, 1, 0, 0, 0}, {0, 0, 0x0C, 0, 0, 0}},
		{{60, 0, 65, 0, 0, 0}, {60, 0, 0x0C, 255, 0, 0}},
		{{0, 0, 200, 8, 20, 3}, {0, 0, 0x0C, 255, 0x07, 0xF3}},
		{{0, 0, 0, 10, 0x12, 0x34}, {0, 0, 0, 0, 0x09, 0x23}},
		{{0, 0, 0, 11, 0, 5}, {0, 0, 0, 0, 0x0A, 5}},
		{{0, 0, 0, 11, 3, 5}, {0, 0, 0, 0, 0x0A, 0x30}},
		{{0, 0, 0, 11, 255, 20}, {0, 0, 0, 0, 0x0A, 15}},
		{{0, 0, 0, 11, 0, 0}, {0, 0, 0, 0, 0, 0}},
		{{0, 0, 0, 17, 9, 150}, {0, 0, 0, 0, 0x16, 150}},
		{{0, 0, 0, 18, 64, 64}, {0, 0, 0, 0, 0x08, 127}},
		{{0, 0, 0, 18, 0, 64}, {0, 0, 0, 0, 0x08, 0}},
		{{0, 0, 0, 18, 64, 0}, {0, 0, 0, 0, 0x08, 255}},
		{{0, 0, 0, 18, 32, 64}, {0, 0, 0, 0, 0x08, 64}},
		{{0, 0, 0, 12, 9, 9}, {0, 0, 0, 0, 0, 0}},
	};
	for (const auto& c : cases)
		EXPECT_EQ(convertedRow(c.fields), c.expected) << (int)c.fields[0] << " " << (int)c.fields[3];
}

TEST(LoaderDTM_1, Samples)
{
	DTM1Builder dtm = simpleDTM();
	// The first instrument has no data, so it stays an instrument without samples and only the
	// second one makes sample 0, which instrument 1 maps at key 10.
	DTM1InstrumentSpec empty;
	empty.name = "empty";
	dtm.instruments.push_back(empty);
	DTM1InstrumentSpec wide;
	wide.name = "wide";
	wide.fileName = "WIDE.SMP";
	wide.sixteenBit = true;
	wide.rate = 16726;
	wide.volume = 32;
	wide.loopStart = 1;
	wide.loopEnd = 3;
	// Eight bytes of 16-bit data make four frames read low byte first: 01 02 is 0x0201, FF FF is
	// -1 and 00 80 is -32768. Loop points 1 and 3 are in frames, giving loopStart 1 and loopLength
	// 3 - 1 = 2.
	wide.data = {0x01, 0x02, 0xFF, 0xFF, 0x00, 0x80, 0x10, 0x00};
	dtm.instruments.push_back(wide);
	XModule module;
	ASSERT_EQ(loadBytes(module, dtm.build()), MODULE_LOAD_OK);
	EXPECT_EQ(module.header.instrumentCount, 2);
	ASSERT_EQ(module.header.sampleCount, 1);
	EXPECT_STREQ(module.instruments[0].name, "empty");
	EXPECT_EQ(module.instruments[0].sampleCount, 0);
	EXPECT_EQ(module.instruments[1].sampleMap[10], 0);
	const TXMSample& sample = module.samples[0];
	EXPECT_STREQ(sample.name, "WIDE.SMP");
	EXPECT_TRUE(sample.is16Bit());
	EXPECT_EQ(sample.length, 4u);
	EXPECT_EQ(sample.loopStart, 1u);
	EXPECT_EQ(sample.loopLength, 2u);
	// Volume 32 is expected as 128, and rate 16726 as a relativeNote of 12.
	EXPECT_EQ(sample.volume, 128);
	EXPECT_EQ(sample.relativeNote, 12);
	EXPECT_EQ(valuesOf(sample), (std::vector<int>{0x0201, -1, -32768, 0x10}));
	EXPECT_TRUE(songKeepsInvariants(module));
}

TEST(LoaderDTM_1, HostileSongs)
{
	// Each case overwrites one named size field of the same valid song. It then checks both the
	// result code and loadsCleanly on the patched bytes, so out-of-range counts and lengths are
	// tried without a crash.
	const struct
	{
		const char* what;
		const char* field;
		uint32_t value;
		qb_sint32 result;
	} cases[] = {
		{"no channels", "channels", 0, MODULE_LOAD_MALFORMED},
		{"33 channels", "channels", 33, MODULE_LOAD_MALFORMED},
		{"32 channels", "channels", 32, MODULE_LOAD_OK},
		{"more tracks than announced", "track count", 0, MODULE_LOAD_MALFORMED},
		{"65535 patterns", "pattern count", 0xFFFF, MODULE_LOAD_OK},
		{"65535 instruments", "instrument count", 0xFFFF, MODULE_LOAD_OK},
		{"info length 0xFFFFFFF0 hides the chunks from identification", "info length", 0xFFFFFFF0, MODULE_LOAD_UNKNOWN_FORMAT},
		{"song length 0xFFFFFFF0, a container entered", "song length", 0xFFFFFFF0, MODULE_LOAD_OK},
	};
	DTM1Builder base = simpleDTM();
	DTM1InstrumentSpec sample;
	sample.name = "s";
	// The base song carries one 20-byte sample, so the patched counts and lengths sit in front of
	// real sample data.
	sample.data.assign(20, 7);
	base.instruments.push_back(sample);
	for (const auto& c : cases)
	{
		std::vector<uint8_t> bytes = base.build();
		for (const FieldLocation& field : base.sizeFields())
		{
			// A field name that matches nothing leaves the bytes unchanged, and the case then
			// tests the unpatched file.
			if (std::strcmp(field.name, c.field) == 0)
				putField(bytes, field.offset, c.value, field.width);
		}
		XModule module;
		EXPECT_EQ(loadBytes(module, bytes), c.result) << c.what;
		EXPECT_TRUE(loadsCleanly(bytes)) << c.what;
	}

	DTM1Builder noInit = simpleDTM();
	// With withInit cleared, identifyBytes is expected to recognise no format at all.
	noInit.withInit = false;
	XModule module;
	EXPECT_EQ(identifyBytes(noInit.build()), nullptr);
	// A track longer than the song's rows fills 256 of them.
	DTM1Builder longTrack = simpleDTM();
	// Every one of the 300 rows holds note 1, so row 255, the last one kept, must still show it.
	longTrack.tracks[0].rows.assign(300, std::array<uint8_t, 6>{1, 0, 0, 0, 0, 0});
	ASSERT_EQ(loadBytes(module, longTrack.build()), MODULE_LOAD_OK);
	EXPECT_EQ(module.patterns[0].rows, 256);
	EXPECT_EQ(cellOf(module, 0, 255, 0)[0], 1);
}

// Sample headers after the data (a second INST list, longer and 16-bit)
// are not the song's: the samples keep the headers their data were read
// by, and no length outgrows its data.
TEST(LoaderDTM_1, HeadersAfterTheDataAreNotRead)
{
	DTM1Builder dtm = simpleDTM();
	DTM1InstrumentSpec sample;
	sample.name = "s";
	sample.data = {1, 2, 3, 4, 5, 6, 7, 8};
	dtm.instruments.push_back(sample);
	// longer is a copy of the same song whose only sample is 16-bit and 4000 bytes long, so its
	// INST chunk describes data the first file does not have.
	DTM1Builder longer = dtm;
	longer.instruments[0].sixteenBit = true;
	longer.instruments[0].data.assign(4000, 9);
	std::vector<uint8_t> bytes = dtm.build();
	const std::vector<uint8_t> other = longer.build();
	const char tag[] = "INST";
	const auto inst = std::search(other.begin(), other.end(), tag, tag + 4);
	ASSERT_NE(inst, other.end());
	// The chunk size is the 8 bytes of tag and length plus the length's low two bytes, read low
	// byte first.
	const size_t size = 8 + (size_t)inst[4] + ((size_t)inst[5] << 8);
	bytes.insert(bytes.end(), inst, inst + (std::ptrdiff_t)size);
	// The 32-bit field at offset 4 is rewritten to the new file size minus 8, so the appended
	// chunk lies inside the length the file announces.
	putField(bytes, 4, (uint32_t)(bytes.size() - 8), 4);
	XModule module;
	ASSERT_EQ(loadBytes(module, bytes), MODULE_LOAD_OK);
	ASSERT_EQ(module.header.sampleCount, 1);
	// The sample stays 8-bit with its 8 original bytes, so the second header changes neither its
	// type nor its length.
	EXPECT_FALSE(module.samples[0].is16Bit());
	EXPECT_EQ(valuesOf(module.samples[0]), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
	EXPECT_TRUE(songKeepsInvariants(module));
}

// The chunks a song uses at their largest: a name past the title's 32
// characters, followed by the speeds; the pattern table of the most
// patterns (256) of the most channels (32), whose last entry names a track
// of its own; an unknown chunk between.
TEST(LoaderDTM_1, ChunksAtTheLargestASongUses)
{
	DTM1Builder dtm = simpleDTM();
	// The title is 39 characters long and only its first 32 are compared.
	dtm.title = "a name of forty characters, cut at 32..";
	dtm.speed = 4;
	dtm.channels = 32;
	// junk adds 100 bytes of 0xEE as a chunk the song does not use, which the loader has to pass
	// over.
	dtm.junk.assign(100, 0xEE);
	DTM1TrackSpec last;
	last.rows.assign(16, std::array<uint8_t, 6>{0, 0, 0, 0, 0, 0});
	last.rows[15] = {61, 1, 0, 0, 0, 0};
	dtm.tracks.push_back(last);
	// All 256 patterns of 32 channels point at track 0, except the last channel of the last
	// pattern, which points at track 1. Order 255 plays that last pattern.
	dtm.patterns.assign(256, std::vector<uint16_t>(32, 0));
	dtm.patterns.back().back() = 1;
	dtm.orders = {255};
	XModule module;
	ASSERT_EQ(loadBytes(module, dtm.build()), MODULE_LOAD_OK);
	EXPECT_EQ(std::string(module.header.title, 32), dtm.title.substr(0, 32));
	EXPECT_EQ(module.header.speed, 4);
	EXPECT_EQ(module.header.patternCount, 256);
	// Track 1's note 61 in row 15 appears only in channel 31; channel 30, still on the empty track
	// 0, stays 0.
	EXPECT_EQ(cellOf(module, 255, 15, 31)[0], 61);
	EXPECT_EQ(cellOf(module, 255, 15, 30)[0], 0);
	EXPECT_TRUE(songKeepsInvariants(module));
}
