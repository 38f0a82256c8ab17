/*
 * Tests LoaderUNI on files built with UNIBuilder and read with readBytes<LoaderUNI> or loadBytes.
 * oneTrack gives a minimal song: one channel, one pattern playing track 0, and one instrument
 * holding an 8-frame sample. Each test then replaces the part it is about. The tests cover how
 * track bytes decode into notes and effect columns, row counts and track references of patterns,
 * header fields in versions '4' and '5', sample flags and pitch conversion, instruments with their
 * envelopes, and counts the loader must refuse.
 */
#include "quibbplay/formats/uni/LoaderUNI.h"
#include "support/formats/ReaderTestSupport.h"
#include "support/formats/UNIBuilder.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
	// Flag bit 0 makes the sample 16-bit, which doubles the byte count. The data is a ramp of i *
	// 5 truncated to a byte.
	UNISampleSpec uniSample(uint32_t length, uint16_t flags = 0x02)
	{
		UNISampleSpec sample;
		sample.length = length;
		sample.flags = flags;
		const size_t bytes = length * ((flags & 1) ? 2 : 1);
		for (size_t i = 0; i < bytes; i++)
			sample.data.push_back((uint8_t)(i * 5));
		return sample;
	}

	// One channel, one pattern of `rows` rows playing `track`, one
	// instrument of one sample.
	UNIBuilder oneTrack(const std::vector<uint8_t>& track, uint16_t rows = 8)
	{
		UNIBuilder uni;
		uni.channels = 1;
		uni.tracks = {track};
		uni.rowCounts = {rows};
		uni.trackNumbers = {0};
		UNIInstrumentSpec instrument;
		instrument.samples = {uniSample(8)};
		uni.instruments = {instrument};
		return uni;
	}

	// Reads rows 0 up to rows - 1 of pattern 0, channel 0. The pattern must have that many rows.
	std::vector<std::vector<int>> cellsOfChannel0(const XModule& module, int rows)
	{
		std::vector<std::vector<int>> cells;
		for (int row = 0; row < rows; row++)
			cells.push_back(cellOf(module, 0, row, 0));
		return cells;
	}
}

// In each entry byte, the low five bits give the entry's length including itself, and the top
// three bits give extra repeats of the row. So 0x43 is a 3-byte entry played on three rows. Opcode
// 1 is a note and opcode 2 an instrument, each read back one higher (47 gives 48, instrument 0
// gives 1). Note 96 becomes key off, and 120 is dropped.
TEST(LoaderUNI, DecodesTracks)
{
	typedef std::vector<std::vector<int>> Cells;
	struct Case
	{
		const char* what;
		std::vector<uint8_t> track;
		int columns;
		Cells cells;   // the first rows
	};
	// Volume opcodes are scaled by four into column one: 32 gives 128, and 64 is capped at 255.
	// Other opcodes fill the next columns, up to four in all, and a slide of 0 still reserves its
	// column.
	const Case cases[] = {
		{"entry 0x43 repeats a note on three rows", {0x43, 1, 47, 0}, 1, {{48, 0}, {48, 0}, {48, 0}, {0, 0}}},
		{"notes only", {0x05, 1, 10, 2, 0, 0x01, 0x05, 1, 11, 2, 1, 0}, 1, {{11, 1}, {0, 0}, {12, 2}, {0, 0}}},
		{"volume and two effects", {0x07, 15, 32, 4, 5, 3, 0x12, 0}, 3, {{0, 0, 0x0C, 128, 0x01, 5, 0x20, 0x12}, {0, 0, 0, 0, 0, 0, 0, 0}}},
		{"volume slide 0 keeps its column", {0x05, 13, 0, 4, 5, 0}, 3, {{0, 0, 0, 0, 0, 0, 0x01, 5}}},
		{"break and extended command", {0x05, 16, 32, 17, 0x1A, 0}, 3, {{0, 0, 0, 0, 0x0D, 0x32, 0x31, 0x0A}}},
		{"key off", {0x03, 1, 96, 0}, 1, {{XModule::NOTE_OFF, 0}}},
		{"note past the last", {0x03, 1, 120, 0}, 1, {{0, 0}}},
		{"speed, tempo and S3M forms", {0x07, 19, 3, 25, 140, 20, 0x0F, 0x07, 21, 2, 22, 3, 24, 0x31, 0}, 4,
			{{0, 0, 0, 0, 0x0F, 3, 0x0F, 140, 0x49, 0x0F}, {0, 0, 0, 0, 0x48, 2, 0x47, 3, 0x1B, 0x31}}},
		{"tremor, global volume, slides", {0x07, 23, 0x23, 27, 32, 28, 0x10, 0x05, 29, 0x20, 26, 0x02, 0}, 4,
			{{0, 0, 0, 0, 0x1D, 0x23, 0x10, 128, 0x11, 0x10}, {0, 0, 0, 0, 0x19, 0x20, 0x0A, 0x02, 0, 0}}},
		{"unknown opcodes take their column", {0x05, 30, 1, 8, 0x44, 0}, 3, {{0, 0, 0, 0, 0, 0, 0x05, 0x44}}},
		{"effects past the fourth column are dropped", {0x0B, 4, 1, 5, 2, 6, 3, 7, 4, 15, 64, 0}, 4,
			{{0, 0, 0x0C, 255, 0x01, 1, 0x02, 2, 0x03, 3}}},
		{"opcode 0 ends the entry's data", {0x07, 1, 10, 0, 4, 5, 0x01, 1, 12, 0x01, 0}, 1, {{11, 0}, {0, 0}}},
		{"an entry byte 0 ends the track", {0x03, 1, 10, 0, 0x03, 1, 11}, 1, {{11, 0}, {0, 0}, {0, 0}}},
		{"a track cut inside an entry", {0x01, 0x07, 1, 10, 4}, 1, {{0, 0}, {11, 0}, {0, 0}}},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		XModule module;
		ASSERT_EQ(readBytes<LoaderUNI>(module, oneTrack(c.track).build()), MODULE_LOAD_OK);
		// The number of effect columns follows the opcodes the track uses, so the expected cell
		// width changes per case.
		ASSERT_EQ(module.patterns[0].effectColumns, c.columns);
		Cells expected = c.cells;
		// Each case lists only a cell's leading values, and this pads the rest with zeros to 2 + 2
		// * columns.
		for (std::vector<int>& cell : expected)
			cell.resize(2 + 2 * c.columns, 0);
		EXPECT_EQ(cellsOfChannel0(module, (int)expected.size()), expected);
	}
}

TEST(LoaderUNI, PatternsTakeTheirRowsAndTracks)
{
	// 300 rows of note 40 are expected back as note 41 in every row the pattern keeps.
	UNIBuilder uni = oneTrack(UNIBuilder::packTrack(std::vector<UNIRow>(300, UNIRow{{1, 40}})));
	uni.channels = 3;
	// Row counts of 0 and 300 are expected as 1 and 256. The track numbers run pattern by pattern,
	// three channels each, so pattern 1 channel 1 and all of pattern 2 name the missing track 7
	// and come out empty.
	uni.rowCounts = {0, 300, 2};
	// Track 7 does not exist.
	uni.trackNumbers = {0, 0, 0, 0, 7, 0, 7, 7, 7};
	XModule module;
	ASSERT_EQ(readBytes<LoaderUNI>(module, uni.build()), MODULE_LOAD_OK);
	EXPECT_EQ(module.patterns[0].rows, 1);
	EXPECT_EQ(module.patterns[1].rows, 256);
	EXPECT_EQ(module.patterns[2].rows, 2);
	EXPECT_EQ(cellOf(module, 1, 255, 0), (std::vector<int>{41, 0, 0, 0}));
	EXPECT_EQ(cellOf(module, 1, 255, 1), (std::vector<int>{0, 0, 0, 0}));
	EXPECT_EQ(cellOf(module, 1, 255, 2), (std::vector<int>{41, 0, 0, 0}));
	EXPECT_EQ(cellOf(module, 2, 1, 0), (std::vector<int>{0, 0, 0, 0}));
}

TEST(LoaderUNI, ReadsHeaderInBothVersions)
{
	// Only version '5' is expected to read the restart position. The title is cut to 32 bytes, and
	// the type text is cut to 16 bytes into the signature.
	for (char version : {'4', '5'})
	{
		SCOPED_TRACE(version);
		UNIBuilder uni = oneTrack({0});
		uni.version = version;
		uni.channels = 6;
		uni.orders = {0, 0, 0};
		uni.restart = 2;
		uni.speed = 4;
		uni.tempo = 150;
		uni.flags = 0x02;
		uni.title = "a title longer than the thirty-two bytes kept";
		uni.typeText = "type text of more than sixteen bytes";
		uni.comment = "comment";
		// Points each of the six channels of the single pattern at track 0.
		uni.trackNumbers.assign(6, 0);
		XModule module;
		ASSERT_EQ(readBytes<LoaderUNI>(module, uni.build()), MODULE_LOAD_OK);
		EXPECT_EQ(module.header.channelCount, 6);
		EXPECT_EQ(module.header.orderCount, 3);
		EXPECT_EQ(module.header.restartPosition, version == '5' ? 2 : 0);
		EXPECT_EQ(module.header.speed, 4);
		EXPECT_EQ(module.header.tempo, 150);
		EXPECT_EQ(module.header.frequencyTable, 1);
		EXPECT_EQ(module.header.mainVolume, 255);
		EXPECT_EQ(std::string(module.header.title, 32), "a title longer than the thirty-t");
		EXPECT_EQ(std::string(module.header.signature), "type text of mor");
		EXPECT_STREQ(module.header.tracker, "..converted..");
		EXPECT_EQ(module.header.sampleCount, 1);
	}
}

// The same flag bits mean different things in versions '4' and '5', as the cases show. Without
// header flag 0x01, the rate is turned into relativeNote and finetune and the transpose of 3 is
// ignored: 8651 gives finetune 96, and 8000 gives -1 and 30. With the flag set, the transpose of
// -5 is kept as the relative note.
TEST(LoaderUNI, ReadsSampleFlagsAndPitch)
{
	struct Case
	{
		const char* what;
		char version;
		uint8_t headerFlags;
		uint16_t flags;
		uint16_t rate;
		int8_t transpose;
		bool wide;
		int loopKind;
		std::vector<int> values;   // of data bytes 0, 5, 10, 15 (as 16-bit: 0x0500, 0x0F0A)
		int relativeNote;
		int finetune;
	};
	const Case cases[] = {
		{"version 5: 16-bit forward signed", '5', 0, 0x13, 8363, 0, true, 1, {0x0500, 0x0F0A}, 0, 0},
		{"version 5: 16-bit ping-pong", '5', 0, 0x33, 8363, 0, true, 2, {0x0500, 0x0F0A}, 0, 0},
		{"version 5: loop bits 2 are none", '5', 0, 0x22, 8363, 0, false, 0, {0, 5, 10, 15}, 0, 0},
		{"version 5: unsigned delta", '5', 0, 0x04, 8363, 0, false, 0, {0x7F, 0x7A, 0x70, 0x61}, 0, 0},
		{"version 4: signed forward", '4', 0, 0x0C, 8363, 0, false, 1, {0, 5, 10, 15}, 0, 0},
		{"version 4: both loop bits ping-pong", '4', 0, 0x1C, 8363, 0, false, 2, {0, 5, 10, 15}, 0, 0},
		{"version 4: unsigned delta", '4', 0, 0x20, 8363, 0, false, 0, {0x7F, 0x7A, 0x70, 0x61}, 0, 0},
		{"MOD rate of finetune 5", '5', 0, 0x02, 8651, 3, false, 0, {0, 5, 10, 15}, 0, 96},
		{"MOD rate of finetune 7", '5', 0, 0x02, 8757, 3, false, 0, {0, 5, 10, 15}, 0, 127},
		{"MOD rate of finetune -1", '5', 0, 0x02, 8280, 3, false, 0, {0, 5, 10, 15}, 0, -16},
		{"another rate", '5', 0, 0x02, 8000, 3, false, 0, {0, 5, 10, 15}, -1, 30},
		{"finetune stored", '5', 0x01, 0x02, 108, -5, false, 0, {0, 5, 10, 15}, -5, -20},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		UNIBuilder uni = oneTrack({0});
		uni.version = c.version;
		uni.flags = c.headerFlags;
		UNISampleSpec sample = uniSample(8, c.flags);
		sample.rate = c.rate;
		sample.transpose = c.transpose;
		// Loop points count frames in both widths, so 2..6 is expected as start 2 and length 4 for
		// 16-bit data too.
		sample.loopStart = 2;
		sample.loopEnd = 6;
		uni.instruments[0].samples = {sample};
		XModule module;
		ASSERT_EQ(readBytes<LoaderUNI>(module, uni.build()), MODULE_LOAD_OK);
		const TXMSample& read = module.samples[0];
		EXPECT_EQ(read.is16Bit(), c.wide);
		EXPECT_EQ(read.loopKind(), c.loopKind);
		EXPECT_EQ(read.length, 8u);
		EXPECT_EQ(read.loopStart, 2u);
		EXPECT_EQ(read.loopLength, 4u);
		for (size_t i = 0; i < c.values.size(); i++)
			EXPECT_EQ(read.getSampleValue((qb_uint32)i), c.wide ? (qb_sword)c.values[i] : (qb_sbyte)c.values[i]) << i;
		EXPECT_EQ(read.relativeNote, c.relativeNote);
		EXPECT_EQ(read.finetune, c.finetune);
	}
}

TEST(LoaderUNI, ReadsInstrumentsAndEnvelopes)
{
	UNIBuilder uni = oneTrack({0});
	UNIInstrumentSpec second;
	second.name = "second";
	// Map entries are local sample numbers. Local 0 and 1 become module samples 1 and 2, since
	// instrument 0's sample is 0. Local 2 and 255 name no sample and give -1. Key 4 is expected at
	// 1, and keys 96 and 119 are expected at 0.
	second.map = {1, 0, 2, 255};
	// Vibrato depth 4 is expected as 8, fadeout 100 as 200, and sample volume 32 as 128.
	second.vibrato[0] = 2;
	second.vibrato[1] = 3;
	second.vibrato[2] = 4;
	second.vibrato[3] = 5;
	second.fadeout = 100;
	// Envelope values are scaled by four: y 32 gives 128, and panning y 64 gives 256. Envelope
	// numbers start at 1, so this second instrument's envelopes are number 2.
	second.volume = {0x0F, 14, 12, 1, 2, {{0, 64}, {5, 32}, {9, 0}}};
	second.panning = {0x05, 3, 0, 1, 3, {{0, 32}, {4, 0}, {8, 64}}};
	UNISampleSpec named = uniSample(4);
	named.name = "a sample name longer than thirty-two bytes";
	named.volume = 32;
	named.panning = 77;
	second.samples = {named, uniSample(6)};
	uni.instruments.push_back(second);

	XModule module;
	ASSERT_EQ(readBytes<LoaderUNI>(module, uni.build()), MODULE_LOAD_OK);
	EXPECT_EQ(module.header.sampleCount, 3);
	EXPECT_EQ(module.header.volumeEnvelopeCount, 2);
	EXPECT_EQ(module.header.panningEnvelopeCount, 2);
	const TModuleInstrument& instrument = module.instruments[1];
	EXPECT_EQ(0, std::strncmp(instrument.name, "second", 32));
	EXPECT_EQ(instrument.sampleCount, 2);
	EXPECT_EQ((std::vector<int>{instrument.sampleMap[0], instrument.sampleMap[1], instrument.sampleMap[2], instrument.sampleMap[3],
		instrument.sampleMap[4], instrument.sampleMap[96], instrument.sampleMap[119]}), (std::vector<int>{2, 1, -1, -1, 1, 0, 0}));

	const TXMSample& sample = module.samples[1];
	EXPECT_EQ(std::string(sample.name, 32), "a sample name longer than thirty");
	EXPECT_EQ(sample.volume, 128);
	EXPECT_EQ(sample.panning, 77);
	EXPECT_EQ(sample.flags, TXMSample::FLAGS_DEFAULT);
	EXPECT_EQ((std::vector<int>{sample.vibratoType, sample.vibratoSweep, sample.vibratoDepth, sample.vibratoRate}), (std::vector<int>{2, 3, 8, 5}));
	EXPECT_EQ(sample.fadeout, 200);
	EXPECT_EQ(sample.volumeEnvelope, 2);
	EXPECT_EQ(sample.panningEnvelope, 2);
	EXPECT_EQ(module.samples[0].volumeEnvelope, 1);

	const TEnvelope* volume = module.getEnvelope(XModule::EnvelopeVolume, 2);
	ASSERT_NE(volume, nullptr);
	// 14 points stop at the record's 12; sustain point 12 lies beyond them.
	EXPECT_EQ(volume->pointCount, 12);
	EXPECT_EQ(volume->type, TEnvelope::TYPE_ON | TEnvelope::TYPE_LOOP);
	EXPECT_EQ(volume->points[1].x, 5);
	EXPECT_EQ(volume->points[1].y, 128);
	const TEnvelope* panning = module.getEnvelope(XModule::EnvelopePanning, 2);
	ASSERT_NE(panning, nullptr);
	EXPECT_EQ(panning->pointCount, 3);
	// The loop ends at point 3 of three.
	EXPECT_EQ(panning->type, TEnvelope::TYPE_ON);
	EXPECT_EQ(panning->points[2].y, 256);
}

TEST(LoaderUNI, RefusesBrokenCounts)
{
	// Channels must be 1 to 32. Orders, patterns and instruments load up to 256, and 257 is
	// refused. A title length reaching past the end is refused, while a track count of 0xFFFF
	// still loads.
	expectFieldChangeResults(oneTrack({0}).build(), {
		{"no channels", 4, 0, 1, MODULE_LOAD_MALFORMED},
		{"33 channels", 4, 33, 1, MODULE_LOAD_MALFORMED},
		{"257 orders", 5, 257, 2, MODULE_LOAD_MALFORMED},
		{"256 orders", 5, 256, 2, MODULE_LOAD_OK},
		{"257 patterns", 9, 257, 2, MODULE_LOAD_MALFORMED},
		{"257 instruments", 13, 257, 2, MODULE_LOAD_MALFORMED},
		{"title longer than the file", 306, 0xFFFF, 2, MODULE_LOAD_MALFORMED},
		{"many tracks", 11, 0xFFFF, 2, MODULE_LOAD_OK},
	});

	UNIBuilder many = oneTrack({0});
	UNIInstrumentSpec crowded;
	// 17 instruments of 255 samples each, 4335 in all, must be refused.
	crowded.samples.assign(255, UNISampleSpec());
	many.instruments.assign(17, crowded);
	XModule module;
	EXPECT_EQ(loadBytes(module, many.build()), MODULE_LOAD_MALFORMED);
}
