/*
 * Checks the DBM loader against byte images made by DBMBuilder. Most tests fill builder specs,
 * build the file, load it through loadBytes and compare the resulting XModule header, pattern
 * cells, samples and envelopes. Effects and Envelopes instead call convertDBMffects and
 * convertDBMEnvelope directly on hand-made values. The last test reorders chunks and patches
 * single INFO, NAME, SMPL and SONG fields, checking which damage is refused and that every image
 * still passes loadsCleanly.
 */
#include "quibbplay/formats/dbm/LoaderDBM.h"
#include "support/formats/DBMBuilder.h"
#include "support/formats/ReaderTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
	// Builds a sample spec whose values form the run first, first + step, first + 2·step and so
	// on; (1, 16, 0, 4) gives 0, 4, ..., 60 as an 8-bit sample of type 1.
	DBMSampleSpec dbmSample(uint32_t type, size_t length, int first, int step)
	{
		DBMSampleSpec sample;
		sample.type = type;
		for (size_t i = 0; i < length; i++)
			sample.values.push_back(first + (int)i * step);
		return sample;
	}

	DBMInstrumentSpec dbmInstrument(const std::string& name, uint16_t sample)
	{
		DBMInstrumentSpec instrument;
		instrument.name = name;
		instrument.sample = sample;
		return instrument;
	}

	// One instrument playing one 8-bit sample, one empty pattern.
	DBMBuilder simpleDBM()
	{
		DBMBuilder dbm;
		dbm.title = "dbm song";
		dbm.samples = {dbmSample(1, 16, 0, 4)};
		dbm.instruments = {dbmInstrument("first", 1)};
		dbm.patterns = {{64, {}}};
		return dbm;
	}

	// Joins the given event byte runs and appends a 0 byte that closes the row, so each call
	// yields one row of packed pattern data; row({}) is a single empty row.
	std::vector<uint8_t> row(std::initializer_list<std::vector<uint8_t>> events)
	{
		std::vector<uint8_t> bytes;
		for (const std::vector<uint8_t>& event : events)
			bytes.insert(bytes.end(), event.begin(), event.end());
		bytes.push_back(0);
		return bytes;
	}
}

TEST(LoaderDBM, SongFromTheChunks)
{
	DBMBuilder dbm = simpleDBM();
	dbm.channels = 3;
	// Two songs, of which only the first one's orders are used; its 7 names a pattern beyond the
	// two built here.
	dbm.songs = {{1, 0, 1, 7}, {0}};
	// Events name channels from 1, so channel 1 lands in column 0 and channel 3 in column 2, while
	// channel 4 lies beyond the 3 channels; the 300-row pattern is read as 256 rows.
	dbm.patterns = {{16, row({DBMBuilder::event(1, 0x25, 1, 0x0C, 80), DBMBuilder::event(3, 0x1F, -1), DBMBuilder::event(4, 0x30, 1)})},
		{300, row({}) }};
	// The extra 0 byte is an empty row 1, so the event appended next belongs to row 2.
	dbm.patterns[0].packed.push_back(0);
	const std::vector<uint8_t> second = row({DBMBuilder::event(2, 0x00, 2, -1, -1, 0x01, 0xF3)});
	dbm.patterns[0].packed.insert(dbm.patterns[0].packed.end(), second.begin(), second.end());
	XModule module;
	ASSERT_EQ(loadBytes(module, dbm.build()), MODULE_LOAD_OK);
	EXPECT_EQ(module.type, XModule::ModuleType_DBM);
	EXPECT_STREQ(module.header.signature, "DBM0");
	EXPECT_STREQ(module.header.title, "dbm song");
	EXPECT_STREQ(module.header.tracker, "Digibooster Pro");
	EXPECT_EQ(module.header.flags, 0xA00u);
	EXPECT_EQ(module.header.mainVolume, 255);
	EXPECT_EQ(module.header.tempo, 125);
	EXPECT_EQ(module.header.speed, 6);
	EXPECT_EQ(module.header.channelCount, 3);
	// Song 0 only; its order naming no pattern is skipped.
	ASSERT_EQ(module.header.orderCount, 3);
	EXPECT_EQ(std::vector<int>(module.header.orders, module.header.orders + 3), (std::vector<int>{1, 0, 1}));
	EXPECT_EQ(module.patterns[0].rows, 16);
	EXPECT_EQ(module.patterns[0].effectColumns, 2);
	EXPECT_EQ(module.patterns[1].rows, 256);
	// Note 0x25 is stored as 30 and note 0x00 below as 1, that is high nibble × 12 + low nibble +
	// 1; volume 80 reaches the 255 ceiling.
	EXPECT_EQ(cellOf(module, 0, 0, 0), (std::vector<int>{30, 1, 0x0C, 255, 0, 0}));
	// Note 0x1F on channel 3 is stored as a note-off.
	EXPECT_EQ(cellOf(module, 0, 0, 2), (std::vector<int>{XModule::NOTE_OFF, 0, 0, 0, 0, 0}));
	// The second effect, 0x01 with 0xF3, becomes 0x31 with operand 3, matching the Effects table.
	EXPECT_EQ(cellOf(module, 0, 2, 1), (std::vector<int>{1, 2, 0, 0, 0x31, 3}));
	EXPECT_TRUE(songKeepsInvariants(module));
}

// Instrument k plays song sample k, its own copy of the sample it names.
TEST(LoaderDBM, SamplesBoundToInstruments)
{
	DBMBuilder dbm = simpleDBM();
	// Samples 1 to 6: 8-bit, type 4, the 16-bit type 2, an empty one, an unknown type 7, and an
	// 8-bit one stored after type 7.
	dbm.samples = {dbmSample(1, 16, -8, 1), dbmSample(4, 3, 0x01020304, 1), dbmSample(2, 8, -1000, 300), dbmSample(1, 0, 0, 0),
		dbmSample(7, 4, 1, 1), dbmSample(1, 4, 1, 1)};
	DBMInstrumentSpec looped = dbmInstrument("looped", 1);
	looped.loopStart = 4;
	looped.loopLength = 8;
	looped.flags = 1;
	looped.volume = 32;
	// Volume 32 reads as 128 and rate 16726 as relative note 12 in the checks below.
	looped.rate = 16726;
	DBMInstrumentSpec wide = dbmInstrument("wide", 3);
	wide.loopStart = 2;
	// Loop 2 + 40 runs past the 8 values of sample 3, so its length is cut to 8 − 2 = 6.
	wide.loopLength = 40;
	wide.flags = 2;
	DBMInstrumentSpec shared = dbmInstrument("shared", 1);
	// A loop length without flag bits gives no loop.
	shared.loopLength = 8;
	// Instruments 4 to 8 each name a sample that yields nothing: number 0, number 7 past the six
	// samples, the empty one, type 4, and the one after type 7.
	dbm.instruments = {looped, wide, shared, dbmInstrument("none", 0), dbmInstrument("beyond", 7), dbmInstrument("empty", 4),
		dbmInstrument("32-bit", 2), dbmInstrument("after the unknown type", 6)};
	XModule module;
	ASSERT_EQ(loadBytes(module, dbm.build()), MODULE_LOAD_OK);
	ASSERT_EQ(module.header.instrumentCount, 8);
	ASSERT_EQ(module.header.sampleCount, 8);
	EXPECT_STREQ(module.instruments[1].name, "wide");

	const TXMSample& first = module.samples[0];
	// -8 + 15 × 1 = 7.
	EXPECT_EQ(valuesOf(first)[15], 7);
	EXPECT_EQ(first.volume, 128);
	EXPECT_EQ(first.relativeNote, 12);
	EXPECT_EQ(first.loopStart, 4u);
	EXPECT_EQ(first.loopLength, 8u);
	EXPECT_EQ(first.loopKind(), TXMSample::TYPE_LOOP_FORWARD);
	const TXMSample& second = module.samples[1];
	EXPECT_TRUE(second.is16Bit());
	EXPECT_EQ(valuesOf(second), Values({-1000, -700, -400, -100, 200, 500, 800, 1100}));
	EXPECT_EQ(second.loopStart, 2u);
	EXPECT_EQ(second.loopLength, 6u);
	EXPECT_EQ(second.loopKind(), TXMSample::TYPE_LOOP_PINGPONG);
	const TXMSample& copy = module.samples[2];
	// Instruments 1 and 3 both name sample 1, yet each gets separate sample data holding equal
	// values.
	EXPECT_NE(copy.data, first.data);
	EXPECT_EQ(valuesOf(copy), valuesOf(first));
	EXPECT_EQ(copy.loopKind(), 0);
	for (int silent : {3, 4, 5, 6, 7})
	{
		EXPECT_EQ(module.instruments[silent].sampleCount, 0) << silent;
		EXPECT_EQ(module.samples[silent].length, 0u) << silent;
	}
}

// A signed word: 0 is the centre and gives no panning of the sample's own.
TEST(LoaderDBM, Panning)
{
	const struct
	{
		int16_t word;
		int panning;
		int flags;
	} cases[] = {{0, 128, 1}, {1, 129, 3}, {-64, 64, 3}, {-128, 0, 3}, {128, 255, 3}, {-300, 0, 3}, {200, 255, 3}};
	// The sample panning is 128 + word held within 0..255 (-64 gives 64, 200 gives 255), and a
	// non-zero word adds 2 to the flags.
	for (const auto& c : cases)
	{
		DBMBuilder dbm = simpleDBM();
		dbm.instruments[0].panning = c.word;
		XModule module;
		ASSERT_EQ(loadBytes(module, dbm.build()), MODULE_LOAD_OK);
		EXPECT_EQ(module.samples[0].panning, c.panning) << c.word;
		EXPECT_EQ(module.samples[0].flags, c.flags) << c.word;
	}
}

TEST(LoaderDBM, Effects)
{
	const struct
	{
		int effect;
		int operand;
		int converted;
		int value;
	} cases[] = {
		{0, 0, 0, 0}, {0, 0x37, 0x20, 0x37},
		{1, 0x20, 0x01, 0x20}, {1, 0xF3, 0x31, 3}, {2, 0xEF, 0x02, 0xEF}, {2, 0xF5, 0x32, 5},
		{3, 0x10, 0x03, 0x10}, {4, 0x44, 0x04, 0x44}, {7, 0x44, 0x07, 0x44}, {8, 0x80, 0x08, 0x80}, {9, 0x10, 0x09, 0x10},
		{5, 0x12, 0x05, 0x12}, {5, 0x1F, 0, 0}, {6, 0xF1, 0, 0},
		{10, 0x12, 0x49, 0x12}, {11, 3, 0x0B, 3}, {12, 32, 0x0C, 128}, {12, 99, 0x0C, 255}, {13, 0x10, 0x0D, 0x10},
		{14, 0x05, 0, 0}, {14, 0x13, 0x31, 3}, {14, 0x24, 0x32, 4}, {14, 0x31, 0x4F, 1}, {14, 0x45, 0, 0}, {14, 0x71, 0, 0},
		{14, 0x93, 0x39, 3}, {14, 0xD2, 0x3D, 2}, {14, 0xFF, 0x3F, 15},
		{15, 0x06, 0x0F, 6}, {16, 64, 0x10, 255}, {17, 0x20, 0x11, 0x20}, {18, 1, 0, 0}, {19, 1, 0, 0},
		{20, 0, 0x51, 0}, {20, 3, 0x14, 3}, {21, 7, 0x15, 7}, {22, 1, 0, 0}, {27, 1, 0, 0},
		{28, 0x80, 0x52, 0x80}, {29, 1, 0, 0}, {255, 1, 0, 0},
	};
	// convertDBMffects rewrites effect and operand in place; an effect it cannot map comes back as
	// 0 with operand 0 (18, 22, 29, 255), and volume operands are scaled by 4 and held at 255 (12
	// with 32 gives 128, 16 with 64 gives 255).
	for (const auto& c : cases)
	{
		qb_ubyte effect = (qb_ubyte)c.effect;
		qb_ubyte operand = (qb_ubyte)c.operand;
		convertDBMffects(effect, operand);
		EXPECT_EQ(effect, c.converted) << c.effect << " " << c.operand;
		EXPECT_EQ(operand, c.value) << c.effect << " " << c.operand;
	}
}

// Points stop at the record's 32; sustain and loop points beyond them
// switch that feature off.
TEST(LoaderDBM, Envelopes)
{
	const struct
	{
		const char* what;
		uint8_t flags;
		uint8_t last;
		uint8_t sustain;
		uint8_t loopStart;
		uint8_t loopEnd;
		int pointCount;
		int type;
	} cases[] = {
		{"four points", 7, 3, 1, 0, 3, 4, 7},
		{"last point 0", 7, 0, 1, 0, 3, 0, 6},
		{"extra flag bits", 0xF9, 3, 1, 0, 3, 4, 1},
		{"sustain beyond", 3, 3, 4, 0, 0, 4, 1},
		{"loop beyond", 5, 3, 0, 1, 4, 4, 1},
		{"loop backwards", 5, 3, 0, 2, 1, 4, 1},
		{"40 points", 7, 39, 31, 0, 31, 32, 7},
	};
	for (const auto& c : cases)
	{
		// A bare 134-byte envelope record: five header bytes (flags, last point, sustain, loop
		// start, loop end), then 32 points of 4 bytes from offset 6.
		std::vector<uint8_t> record(134, 0);
		record[0] = c.flags;
		record[1] = c.last;
		record[2] = c.sustain;
		record[3] = c.loopStart;
		record[4] = c.loopEnd;
		for (int p = 0; p < 32; p++)
		{
			putField(record, 6 + p * 4, (uint32_t)(p * 10), 2, true);
			// Y values fall by 1 per point except at point 2, whose 1000 tests the upper clamp.
			putField(record, 8 + p * 4, (uint32_t)(p == 2 ? 1000 : 64 - p), 2, true);
		}
		TEnvelope envelope;
		convertDBMEnvelope(envelope, record.data());
		// The point count is last + 1 held at 32, so 39 gives 32; last 0 gives no points and loses
		// flag bit 1 (7 becomes 6).
		EXPECT_EQ(envelope.pointCount, c.pointCount) << c.what;
		// Only flag bits 1, 2 and 4 survive (0xF9 keeps 1); a sustain past the last point clears
		// 2, and a loop ending past it or before its start clears 4.
		EXPECT_EQ(envelope.type, c.type) << c.what;
		if (c.pointCount == 0)
			continue;
		EXPECT_EQ(envelope.points[1].x, 10) << c.what;
		// Y is scaled by 4: 64 − 1 = 63 gives 252, and point 2's 1000 is held at 256.
		EXPECT_EQ(envelope.points[1].y, 252) << c.what;
		EXPECT_EQ(envelope.points[2].y, 256) << c.what;
		if (c.type & TEnvelope::TYPE_SUSTAIN)
		{
			EXPECT_EQ(envelope.sustainStart, c.sustain) << c.what;
		}
		if (c.type & TEnvelope::TYPE_LOOP)
		{
			EXPECT_EQ(envelope.loopEnd, c.loopEnd) << c.what;
		}
	}
}

// Envelopes are numbered as the lists grow and belong to the instrument
// they name; one naming no instrument is passed over.
TEST(LoaderDBM, EnvelopesOfInstruments)
{
	// Instrument 2 is "second"; its envelope comes first in both lists.
	DBMBuilder dbm = simpleDBM();
	dbm.instruments.push_back(dbmInstrument("second", 1));
	DBMEnvelopeSpec first;
	first.instrument = 2;
	first.lastPoint = 1;
	first.points = {{0, 64}, {20, 0}};
	DBMEnvelopeSpec orphan = first;
	orphan.instrument = 9;
	DBMEnvelopeSpec replaced = first;
	replaced.instrument = 1;
	DBMEnvelopeSpec later = first;
	later.instrument = 1;
	later.points = {{0, 10}, {5, 20}};
	// Number 1 goes to first; orphan names instrument 9 and gets none; replaced and later both
	// name instrument 1, so the count stays 2 and later's points end up under number 2.
	dbm.volumeEnvelopes = {first, orphan, replaced, later};
	dbm.panningEnvelopes = {first};
	XModule module;
	ASSERT_EQ(loadBytes(module, dbm.build()), MODULE_LOAD_OK);
	EXPECT_EQ(module.header.volumeEnvelopeCount, 2);
	EXPECT_EQ(module.header.panningEnvelopeCount, 1);
	EXPECT_EQ(module.samples[1].volumeEnvelope, 1);
	EXPECT_EQ(module.samples[1].panningEnvelope, 1);
	EXPECT_EQ(module.samples[0].volumeEnvelope, 2);
	// Instrument 1 has no panning envelope, shown as 0.
	EXPECT_EQ(module.samples[0].panningEnvelope, 0);
	// 20 × 4 = 80 comes from later's second point, not from replaced's 0.
	EXPECT_EQ(module.getEnvelope(XModule::EnvelopeVolume, 2)->points[1].y, 80);
}

TEST(LoaderDBM, ChunksOutOfOrderAndHostileCounts)
{
	const DBMBuilder good = simpleDBM();
	const struct
	{
		const char* what;
		std::vector<std::string> order;
		qb_sint32 result;
	} orders[] = {
		{"INST before INFO", {"INST", "INFO", "SONG", "PATT", "SMPL"}, MODULE_LOAD_MALFORMED},
		{"PATT before INFO", {"PATT", "INFO", "SONG", "INST", "SMPL"}, MODULE_LOAD_MALFORMED},
		{"SMPL before INFO", {"SMPL", "INFO", "SONG", "INST", "PATT"}, MODULE_LOAD_MALFORMED},
		{"SONG before INFO", {"SONG", "INFO", "INST", "PATT", "SMPL"}, MODULE_LOAD_MALFORMED},
		{"VENV before INST", {"INFO", "SONG", "VENV", "INST", "PATT", "SMPL"}, MODULE_LOAD_MALFORMED},
		{"no song", {"INFO", "INST", "PATT", "SMPL"}, MODULE_LOAD_MALFORMED},
		{"no name, samples first", {"INFO", "SMPL", "PATT", "INST", "VENV", "SONG"}, MODULE_LOAD_OK},
		{"no patterns", {"INFO", "SONG", "INST", "SMPL"}, MODULE_LOAD_OK},
	};
	for (const auto& c : orders)
	{
		DBMBuilder dbm = good;
		// One volume envelope gives the VENV chunk a place in the orders.
		dbm.volumeEnvelopes = {DBMEnvelopeSpec()};
		dbm.chunkOrder = c.order;
		const std::vector<uint8_t> bytes = dbm.build();
		XModule module;
		// INFO must precede INST, PATT, SMPL and SONG, INST must precede VENV, and a SONG chunk is
		// required; NAME and PATT may be missing and SMPL may come early.
		EXPECT_EQ(loadBytes(module, bytes), c.result) << c.what;
		// Whatever the result, the same bytes must also pass loadsCleanly.
		EXPECT_TRUE(loadsCleanly(bytes)) << c.what;
	}

	const std::vector<uint8_t> bytes = good.build();
	const size_t info = DBMBuilder::chunkData(bytes, "INFO");
	// Each entry writes a value of the given width at an offset and expects the load result: INFO
	// holds 2-byte counts of instruments (at most 256), samples (at most 4096), songs (at least
	// 1), patterns (at most 256) and channels (1 to 32), and 4 bytes before a chunk's data lies
	// its length.
	expectFieldChangeResults(bytes, {
		{"257 instruments", info, 257, 2, MODULE_LOAD_MALFORMED},
		{"4097 samples", info + 2, 4097, 2, MODULE_LOAD_MALFORMED},
		{"no songs", info + 4, 0, 2, MODULE_LOAD_MALFORMED},
		{"257 patterns", info + 6, 257, 2, MODULE_LOAD_MALFORMED},
		{"256 patterns", info + 6, 256, 2, MODULE_LOAD_OK},
		{"no channels", info + 8, 0, 2, MODULE_LOAD_MALFORMED},
		{"33 channels", info + 8, 33, 2, MODULE_LOAD_MALFORMED},
		{"INFO cut", info - 4, 6, 4, MODULE_LOAD_MALFORMED},
		// Found by fuzzing: an empty chunk has no bytes to take the title from.
		{"empty NAME", DBMBuilder::chunkData(bytes, "NAME") - 4, 0, 4, MODULE_LOAD_MALFORMED},
		{"sample longer than its chunk", DBMBuilder::chunkData(bytes, "SMPL") + 4, 0x10000000, 4, MODULE_LOAD_OK},
		{"order beyond the patterns", DBMBuilder::chunkData(bytes, "SONG") + 46, 3, 2, MODULE_LOAD_OK},
	}, true);
}
