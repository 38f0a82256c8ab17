/*
 * Tests the Imago Orpheus loader on songs from IMFBuilder, most of them started by oneInstrument.
 * The header test varies channel statuses and checks the channel count, the orders and the scaled
 * volumes. The conversion test puts one event at row 1, channel 2 and compares that cell and the
 * empty one above it. Further tests drop events outside a pattern, map instruments, samples and
 * envelopes into the module, and check which broken counts and lengths are refused and which still
 * load.
 */
#include "quibbplay/formats/imf/LoaderIMF.h"
#include "support/formats/IMFBuilder.h"
#include "support/formats/ReaderTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
	// Data byte i holds i × 3, kept to 8 bits, so loaded values can be checked by position: byte 2
	// is 6 and byte 3 is 9.
	IMFSampleSpec imfSample(size_t bytes, uint8_t flags = 0, uint32_t loopStart = 0, uint32_t loopEnd = 0)
	{
		IMFSampleSpec sample;
		for (size_t i = 0; i < bytes; i++)
			sample.data.push_back((uint8_t)(i * 3));
		sample.flags = flags;
		sample.loopStart = loopStart;
		sample.loopEnd = loopEnd;
		return sample;
	}

	// One pattern holding `events` and one instrument of one sample.
	IMFBuilder oneInstrument(const std::vector<IMFEventSpec>& events = {})
	{
		IMFBuilder imf;
		IMFPatternSpec pattern;
		pattern.rows = 4;
		pattern.events = events;
		imf.patterns = {pattern};
		IMFInstrumentSpec instrument;
		instrument.samples = {imfSample(16)};
		imf.instruments = {instrument};
		return imf;
	}
}

TEST(LoaderIMF, ReadsHeaderChannelsAndOrders)
{
	struct Case
	{
		const char* what;
		std::vector<uint8_t> statuses;
		int channels;
	};
	// The channel count ends at the last channel whose status counts, and is at least 1: ten 0
	// statuses give 10, and three statuses with a muted last one still give 3.
	const Case cases[] = {
		{"ten on, the rest off", std::vector<uint8_t>(10, 0), 10},
		{"all off", {}, 1},
		{"a muted last channel counts", {0, 2, 1}, 3},
		{"all 32 on", std::vector<uint8_t>(32, 0), 32},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		IMFBuilder imf = oneInstrument();
		imf.title = "imago";
		imf.channelStatus = c.statuses;
		imf.orders = {0, 1, 255, 2};
		imf.masterVolume = 32;
		XModule module;
		ASSERT_EQ(readBytes<LoaderIMF>(module, imf.build()), MODULE_LOAD_OK);
		EXPECT_EQ(module.header.channelCount, c.channels);
		EXPECT_EQ(module.patterns[0].channels, c.channels);
		EXPECT_EQ(module.header.orderCount, 4);
		// Order 255 is stored as 254, and the slot past the four orders reads 254 too.
		EXPECT_EQ(std::vector<int>(module.header.orders, module.header.orders + 5), (std::vector<int>{0, 1, 254, 2, 254}));
		EXPECT_EQ(0, std::memcmp(module.header.signature, "IM10", 5));
		EXPECT_EQ(0, std::strncmp(module.header.title, "imago", 32));
		EXPECT_STREQ(module.header.tracker, "Imago Orpheus");
		EXPECT_EQ(module.header.flags, 4u);
		EXPECT_EQ(module.header.frequencyTable, 1);
		EXPECT_EQ(module.header.mainVolume, 128);
	}
}

TEST(LoaderIMF, ConvertsNotesAndEffects)
{
	struct Case
	{
		const char* what;
		int note;
		int effect;
		uint8_t operand;
		std::vector<int> cell;   // note, instrument, column 0, column 1 (effect 2 is 0x0A, 0x12)
	};
	// Notes keep the octave in the high nibble and the semitone in the low one, so 0x40 is 4 × 12
	// + 0 + 1 = 49 and 0x30 is 37. 0xA0 is key off while 0xA1 gives no note, and effect −1 leaves
	// column 0 empty. Fine volume slide operands are rearranged (0x03 becomes 0xF3, 0x30 becomes
	// 0x3F). Set volume 70 is held at 255, and global volume 32 becomes 128.
	const Case cases[] = {
		{"note 0x40", 0x40, -1, 0, {49, 1, 0, 0, 0x0A, 0x12}},
		{"key off", 0xA0, -1, 0, {XModule::NOTE_OFF, 1, 0, 0, 0x0A, 0x12}},
		{"octave 10, semitone 1", 0xA1, -1, 0, {0, 1, 0, 0, 0x0A, 0x12}},
		{"no note", 255, -1, 0, {0, 1, 0, 0, 0x0A, 0x12}},
		{"fine volume slide down", 0x30, 14, 0x03, {37, 1, 0x49, 0xF3, 0x0A, 0x12}},
		{"fine volume slide up", 0x30, 14, 0x30, {37, 1, 0x49, 0x3F, 0x0A, 0x12}},
		{"fine volume slide 0", 0x30, 14, 0, {37, 1, 0x49, 0, 0x0A, 0x12}},
		{"note cut", 0x30, 33, 0xC4, {37, 1, 0x3C, 4, 0x0A, 0x12}},
		{"pattern loop", 0x30, 33, 0xA2, {37, 1, 0x36, 2, 0x0A, 0x12}},
		{"pattern delay", 0x30, 33, 0xB3, {37, 1, 0x3E, 3, 0x0A, 0x12}},
		{"note delay", 0x30, 33, 0xD1, {37, 1, 0x3D, 1, 0x0A, 0x12}},
		{"unknown extended command", 0x30, 33, 0xE0, {37, 1, 0, 0, 0x0A, 0x12}},
		{"set volume", 0x30, 12, 70, {37, 1, 0x0C, 255, 0x0A, 0x12}},
		{"set global volume", 0x30, 31, 32, {37, 1, 0x10, 128, 0x0A, 0x12}},
		{"set speed", 0x30, 1, 5, {37, 1, 0x1C, 5, 0x0A, 0x12}},
		{"set tempo", 0x30, 2, 150, {37, 1, 0x16, 150, 0x0A, 0x12}},
		{"fine vibrato", 0x30, 7, 0x44, {37, 1, 0x4A, 0x44, 0x0A, 0x12}},
		{"key off at tick", 0x30, 26, 3, {37, 1, 0x51, 3, 0x0A, 0x12}},
		{"extra fine portamento down", 0x30, 21, 3, {37, 1, 0x42, 3, 0x0A, 0x12}},
		{"set finetune", 0x30, 15, 3, {37, 1, 0x35, 3, 0x0A, 0x12}},
		{"pattern break", 0x30, 30, 0x12, {37, 1, 0x0D, 0x12, 0x0A, 0x12}},
		{"dropped 16", 0x30, 16, 9, {37, 1, 0, 0, 0x0A, 0x12}},
		{"dropped 25", 0x30, 25, 9, {37, 1, 0, 0, 0x0A, 0x12}},
		{"dropped 34", 0x30, 34, 9, {37, 1, 0, 0, 0x0A, 0x12}},
		{"effect 0", 0x30, 0, 9, {37, 1, 0, 0, 0x0A, 0x12}},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		// Every case uses row 1, channel 2 and instrument 1, with effect 13 and 0x12 as the second
		// command; that command lands as 0x0A, 0x12 in column 1.
		IMFEventSpec event{1, 2, c.note, 1, c.effect, c.operand, 13, 0x12};
		XModule module;
		ASSERT_EQ(readBytes<LoaderIMF>(module, oneInstrument({event}).build()), MODULE_LOAD_OK);
		EXPECT_EQ(cellOf(module, 0, 1, 2), c.cell);
		// Row 0 of the same channel stays empty, so the event lands only on its own row.
		EXPECT_EQ(cellOf(module, 0, 0, 2), std::vector<int>(6, 0));
	}
}

// Events of channels the song does not have and of rows past the pattern's
// are dropped.
TEST(LoaderIMF, DropsEventsOutsideThePattern)
{
	// Row 0, channel 4 is on a channel the song lacks, and row 5 is past the 4 rows. Only row 3,
	// channel 1 survives, its note 0x41 reading 4 × 12 + 1 + 1 = 50.
	IMFBuilder imf = oneInstrument({{0, 4, 0x40, 1}, {3, 1, 0x41, 1}, {5, 1, 0x42, 1}});
	XModule module;
	ASSERT_EQ(readBytes<LoaderIMF>(module, imf.build()), MODULE_LOAD_OK);
	EXPECT_EQ(cellOf(module, 0, 3, 1), (std::vector<int>{50, 1, 0, 0, 0, 0}));
	for (int row = 0; row < 3; row++)
	{
		for (int channel = 0; channel < 4; channel++)
			EXPECT_EQ(cellOf(module, 0, row, channel), std::vector<int>(6, 0));
	}
}

TEST(LoaderIMF, ReadsInstrumentsSamplesAndEnvelopes)
{
	IMFBuilder imf = oneInstrument();
	IMFInstrumentSpec withoutVolume;
	withoutVolume.name = "panning only";
	// Map entries index this instrument's own samples. Instrument 0 holds one sample ahead of
	// them, so each entry becomes module index 1 + entry: 1 gives 2 and 0 gives 1. Entries 2 and 7
	// name neither of the two samples and give −1, and notes past the map give 1.
	withoutVolume.map = {1, 0, 2, 7};
	withoutVolume.fadeout = 300;
	withoutVolume.panning = {1 | 4, 3, 0, 1, 2, {{0, 10}, {5, 200}, {9, 30}}};
	// 2000 bytes of 16-bit data with a loop of 200..1000 bytes; the stored
	// length is one byte more, which the next sample's data follows.
	IMFSampleSpec wide = imfSample(2001, 4 | 2 | 8, 200, 1000);
	// The odd last byte is marked, so the next sample reading 0, 3, 6… shows the loader stepped
	// over it instead of taking 0x55.
	wide.data.back() = 0x55;
	wide.rate = 16726;
	wide.panning = 30;
	IMFSampleSpec next = imfSample(8, 1, 2, 100);
	next.volume = 32;
	withoutVolume.samples = {wide, next};
	IMFInstrumentSpec withVolume;
	withVolume.volume = {1 | 2 | 4, 20, 16, 2, 3, {{0, 64}, {4, 32}, {8, 16}, {12, 8}}};
	withVolume.samples = {imfSample(4)};
	imf.instruments.push_back(withoutVolume);
	imf.instruments.push_back(withVolume);

	XModule module;
	ASSERT_EQ(readBytes<LoaderIMF>(module, imf.build()), MODULE_LOAD_OK);
	ASSERT_EQ(module.header.sampleCount, 4);
	EXPECT_EQ(module.header.volumeEnvelopeCount, 1);
	EXPECT_EQ(module.header.panningEnvelopeCount, 1);

	const TModuleInstrument& second = module.instruments[1];
	EXPECT_EQ(0, std::strncmp(second.name, "panning only", 32));
	EXPECT_EQ(second.sampleCount, 2);
	EXPECT_EQ((std::vector<int>{second.sampleMap[0], second.sampleMap[1], second.sampleMap[2], second.sampleMap[3], second.sampleMap[119]}),
		(std::vector<int>{2, 1, -1, -1, 1}));

	const TXMSample& halved = module.samples[1];
	EXPECT_TRUE(halved.is16Bit());
	// The 2001 bytes as 16-bit words give 1000. The loop of 200..1000 bytes becomes a start of 100
	// and a length of (1000 − 200) / 2 = 400 words.
	EXPECT_EQ(halved.length, 1000u);
	EXPECT_EQ(halved.loopStart, 100u);
	EXPECT_EQ(halved.loopLength, 400u);
	EXPECT_EQ(halved.loopKind(), TXMSample::TYPE_LOOP_PINGPONG);
	// Word 1 is bytes 2 and 3, low byte first: 6 | 9 << 8. The instrument's fadeout of 300 reads
	// as 600 below.
	EXPECT_EQ(halved.getSampleValue(1), (qb_sword)(3 * 2 | (3 * 3) << 8));
	EXPECT_EQ(halved.flags, TXMSample::FLAG_SET_VOLUME | TXMSample::FLAG_SET_PANNING);
	EXPECT_EQ(halved.panning, 30);
	EXPECT_EQ(halved.relativeNote, 12);
	EXPECT_EQ(halved.fadeout, 600);
	EXPECT_EQ(halved.volumeEnvelope, 0);
	EXPECT_EQ(halved.panningEnvelope, 1);

	const TXMSample& after = module.samples[2];
	EXPECT_EQ(after.flags, TXMSample::FLAG_SET_VOLUME);
	EXPECT_EQ(valuesOf(after), (std::vector<int>{0, 3, 6, 9, 12, 15, 18, 21}));
	EXPECT_EQ(after.loopStart, 2u);
	// The loop end of 100 is held to the 8-byte length: 8 − 2 = 6.
	EXPECT_EQ(after.loopLength, 6u);
	EXPECT_EQ(after.volume, 128);

	// Only the third instrument has a volume envelope, numbered 1, and 0 means none. The second
	// instrument's panning envelope is likewise numbered 1.
	EXPECT_EQ(module.samples[3].volumeEnvelope, 1);
	EXPECT_EQ(module.samples[3].panningEnvelope, 0);
	const TEnvelope* volume = module.getEnvelope(XModule::EnvelopeVolume, 1);
	ASSERT_NE(volume, nullptr);
	// 20 points stop at the record's 16; the sustain point 16 lies beyond them.
	EXPECT_EQ(volume->pointCount, 16);
	EXPECT_EQ(volume->type, TEnvelope::TYPE_ON | TEnvelope::TYPE_LOOP);
	EXPECT_EQ(volume->points[1].x, 4);
	// The envelope value 32 reads as 128, four times larger, while the panning value 200 stays
	// 200.
	EXPECT_EQ(volume->points[1].y, 128);
	const TEnvelope* panning = module.getEnvelope(XModule::EnvelopePanning, 1);
	ASSERT_NE(panning, nullptr);
	EXPECT_EQ(panning->pointCount, 3);
	EXPECT_EQ(panning->type, TEnvelope::TYPE_ON | TEnvelope::TYPE_LOOP);
	EXPECT_EQ(panning->points[1].y, 200);
	EXPECT_EQ(panning->loopEnd, 2);
}

TEST(LoaderIMF, RefusesBrokenCounts)
{
	// Offset of the pattern record in a oneInstrument build. The cases change its length word here
	// and its row count two bytes on.
	const size_t PATTERN = 832;
	// Each entry gives a label, a byte offset, a new value, a width of 2 or 4 bytes and the load
	// result expected. 256 rows is the largest count accepted, and a pattern or sample said to run
	// past the file still loads.
	expectFieldChangeResults(oneInstrument().build(), {
		{"257 patterns", 34, 257, 2, MODULE_LOAD_MALFORMED},
		{"257 instruments", 36, 257, 2, MODULE_LOAD_MALFORMED},
		{"pattern of 0 rows", PATTERN + 2, 0, 2, MODULE_LOAD_MALFORMED},
		{"pattern of 257 rows", PATTERN + 2, 257, 2, MODULE_LOAD_MALFORMED},
		{"pattern length below its head", PATTERN, 3, 2, MODULE_LOAD_MALFORMED},
		{"pattern of 256 rows", PATTERN + 2, 256, 2, MODULE_LOAD_OK},
		{"pattern running past the file", PATTERN, 0xFFFF, 2, MODULE_LOAD_OK},
		{"sample longer than the file", 832 + 4 + 4 + 384 + 16, 0xFFFFFFF0, 4, MODULE_LOAD_OK},
	});

	IMFBuilder many = oneInstrument();
	IMFInstrumentSpec crowded;
	// 4096 samples in one instrument make the whole song malformed.
	crowded.samples.assign(4096, IMFSampleSpec());
	many.instruments.push_back(crowded);
	XModule module;
	EXPECT_EQ(loadBytes(module, many.build()), MODULE_LOAD_MALFORMED);
}
