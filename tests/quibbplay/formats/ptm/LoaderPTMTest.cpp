/*
 * Tests the PTM loader by building song bytes with PTMBuilder, loading them through loadBytes or
 * readBytes<LoaderPTM>, and checking the resulting XModule's header, cells, pattern shapes and
 * samples. The helpers in the anonymous namespace give each test a baseline song that it then
 * changes before building. The bounds test instead builds the bytes first, patches one two-byte
 * header field with putField and expects MODULE_LOAD_MALFORMED.
 */
#include "quibbplay/formats/ptm/LoaderPTM.h"
#include "support/formats/PTMBuilder.h"
#include "support/formats/ReaderTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
	// Only packed is set from the events, and every other field of the spec keeps its default, so
	// the pattern counts as present.
	S3MPatternSpec ptmPattern(const std::vector<S3MEvent>& events)
	{
		S3MPatternSpec spec;
		spec.packed = PTMBuilder::pack(events);
		return spec;
	}

	// The file name gets a ".SMP" suffix. The tests below expect loaded samples to carry that
	// suffixed name while the instrument keeps the plain one.
	PTMSampleSpec ptmSample(const std::string& name, std::vector<uint8_t> data, uint8_t kind = 1)
	{
		PTMSampleSpec sample;
		sample.fileName = name + ".SMP";
		sample.name = name;
		sample.kind = kind;
		sample.data = std::move(data);
		return sample;
	}

	// Baseline song with ten channels, one order, one four-byte sample and one pattern holding a
	// single event on row 0, channel 0 (note 49, instrument 1). Tests index patterns[0] and
	// samples[0], so both must stay in place.
	PTMBuilder simplePTM()
	{
		PTMBuilder ptm;
		ptm.title = "ptm song";
		ptm.channels = 10;
		ptm.orders = {0};
		ptm.samples.push_back(ptmSample("one", {1, 1, 1, 1}));
		ptm.patterns.push_back(ptmPattern({s3mEvent(0, 0, 49, 1)}));
		return ptm;
	}
}

TEST(LoaderPTM, HeaderFields)
{
	PTMBuilder ptm = simplePTM();
	// Order 1 names a second pattern, so an empty one is added to back it, and orderCount must
	// come back as 3.
	ptm.orders = {0, 1, 0};
	ptm.patterns.push_back(ptmPattern({}));
	XModule module;
	ASSERT_EQ(loadBytes(module, ptm.build()), MODULE_LOAD_OK);
	EXPECT_EQ(module.type, XModule::ModuleType_PTM);
	EXPECT_STREQ(module.header.title, "ptm song");
	EXPECT_EQ(module.header.titleTerminator, 0x1A);
	EXPECT_STREQ(module.header.signature, "PTMF");
	EXPECT_STREQ(module.header.tracker, "Polytracker");
	EXPECT_EQ(module.header.flags, TModuleHeader::FLAG_SCREAM_TRACKER3_RULES);
	EXPECT_EQ(module.header.speed, 6);
	EXPECT_EQ(module.header.tempo, 125);
	EXPECT_EQ(module.header.mainVolume, 255);
	EXPECT_EQ(module.header.channelCount, 10);
	EXPECT_EQ(module.header.orderCount, 3);
	EXPECT_EQ(module.header.panning[3], 192);
	EXPECT_STREQ(module.instruments[0].name, "one");
	EXPECT_TRUE(songKeepsInvariants(module));
}

TEST(LoaderPTM, CellsAndEffects)
{
	// Each case puts one event on row 5, channel 2 and lists the six values cellOf returns for
	// that cell. A -1 marks an event field as absent: volume 0 still yields 0x0C, 0, while volume
	// -1 leaves both columns 0.
	const struct
	{
		S3MEvent event;
		// Worked values: volume 32 becomes 128, four times the file value, and effect 12 with
		// operand 80 is capped at 255. Note 254 becomes 122, note 121 becomes 0, and effects 8 and
		// 19 leave the effect columns empty.
		std::vector<int> cell;
	} cases[] = {
		{s3mEvent(5, 2, 49, 3, 32), {49, 3, 0x0C, 128, 0, 0}},
		{s3mEvent(5, 2, 254, 0), {122, 0, 0, 0, 0, 0}},
		{s3mEvent(5, 2, 121, 1), {0, 1, 0, 0, 0, 0}},
		{s3mEvent(5, 2, -1, 0, 0), {0, 0, 0x0C, 0, 0, 0}},
		{s3mEvent(5, 2, -1, 0, -1, 0, 0), {0, 0, 0, 0, 0, 0}},
		{s3mEvent(5, 2, -1, 0, -1, 0, 0x37), {0, 0, 0, 0, 0x20, 0x37}},
		{s3mEvent(5, 2, -1, 0, -1, 1, 3), {0, 0, 0, 0, 0x47, 3}},
		{s3mEvent(5, 2, -1, 0, -1, 2, 3), {0, 0, 0, 0, 0x48, 3}},
		{s3mEvent(5, 2, -1, 0, -1, 3, 3), {0, 0, 0, 0, 0x03, 3}},
		{s3mEvent(5, 2, -1, 0, -1, 7, 3), {0, 0, 0, 0, 0x07, 3}},
		{s3mEvent(5, 2, -1, 0, -1, 8, 3), {0, 0, 0, 0, 0, 0}},
		{s3mEvent(5, 2, -1, 0, -1, 9, 3), {0, 0, 0, 0, 0x09, 3}},
		{s3mEvent(5, 2, -1, 0, -1, 10, 3), {0, 0, 0, 0, 0x49, 3}},
		{s3mEvent(5, 2, -1, 0, -1, 11, 3), {0, 0, 0, 0, 0x0B, 3}},
		{s3mEvent(5, 2, -1, 0, -1, 12, 80), {0, 0, 0, 0, 0x0C, 255}},
		{s3mEvent(5, 2, -1, 0, -1, 13, 3), {0, 0, 0, 0, 0x0D, 3}},
		{s3mEvent(5, 2, -1, 0, -1, 14, 0x85), {0, 0, 0, 0, 0x08, 0x50}},
		{s3mEvent(5, 2, -1, 0, -1, 14, 0x60), {0, 0, 0, 0, 0x36, 0}},
		{s3mEvent(5, 2, -1, 0, -1, 15, 3), {0, 0, 0, 0, 0x0F, 3}},
		{s3mEvent(5, 2, -1, 0, -1, 16, 32), {0, 0, 0, 0, 0x10, 128}},
		{s3mEvent(5, 2, -1, 0, -1, 17, 3), {0, 0, 0, 0, 0x1B, 3}},
		{s3mEvent(5, 2, -1, 0, -1, 18, 3), {0, 0, 0, 0, 0x4A, 3}},
		{s3mEvent(5, 2, -1, 0, -1, 19, 3), {0, 0, 0, 0, 0, 0}},
		{s3mEvent(5, 2, 60, 2, 64, 4, 0x22), {60, 2, 0x0C, 255, 0x04, 0x22}},
	};
	for (const auto& c : cases)
	{
		// A fresh baseline is built for each case, so only pattern 0's single event differs
		// between runs.
		PTMBuilder ptm = simplePTM();
		ptm.patterns[0] = ptmPattern({c.event});
		XModule module;
		ASSERT_EQ(readBytes<LoaderPTM>(module, ptm.build()), MODULE_LOAD_OK);
		// Note, effect and operand are streamed so that a failing case can be told apart.
		EXPECT_EQ(cellOf(module, 0, 5, 2), c.cell) << c.event.note << " " << c.event.effect << " " << c.event.operand;
	}
}

// Channels by the highest channel a pattern's events name; a pattern's
// length runs to the next pattern's parapointer, the last one's to the
// first sample data.
TEST(LoaderPTM, PatternShapesAndLengths)
{
	PTMBuilder ptm = simplePTM();
	// Pattern 0 names channel 7 and gets 8 channels, the present but empty pattern gets 2, and the
	// absent one ({false, {}}) gets 1.
	ptm.patterns = {ptmPattern({s3mEvent(0, 7, 49, 1)}), ptmPattern({}), S3MPatternSpec{false, {}},
		ptmPattern({s3mEvent(63, 3, 50, 1)})};
	XModule module;
	ASSERT_EQ(readBytes<LoaderPTM>(module, ptm.build()), MODULE_LOAD_OK);
	EXPECT_EQ(module.patterns[0].channels, 8);
	EXPECT_EQ(module.patterns[1].channels, 2);
	EXPECT_EQ(module.patterns[2].channels, 1);
	EXPECT_EQ(module.patterns[3].channels, 4);
	for (int p = 0; p < 4; p++)
		EXPECT_EQ(module.patterns[p].rows, 64);
	EXPECT_EQ(cellOf(module, 3, 63, 3)[0], 50);

	// Falling parapointers: pattern 0 ends where it starts and is empty.
	ptm.pointerOverrides = {-1, 39};
	ASSERT_EQ(readBytes<LoaderPTM>(module, ptm.build()), MODULE_LOAD_OK);
	EXPECT_EQ(module.patterns[0].channels, 2);
	EXPECT_EQ(cellOf(module, 0, 0, 0)[0], 0);

	// Without sample data the last pattern runs to the end of the file.
	ptm = simplePTM();
	ptm.samples[0].hasData = false;
	ASSERT_EQ(readBytes<LoaderPTM>(module, ptm.build()), MODULE_LOAD_OK);
	EXPECT_EQ(cellOf(module, 0, 0, 0)[0], 49);
	EXPECT_EQ(module.samples[0].length, 0u);

	// Data bytes behind the last pattern are not read as events, also when
	// the pattern's row ends run out before row 64.
	ptm = simplePTM();
	// Trimming 20 bytes from the end of the packed pattern leaves fewer than 64 row ends, so the
	// sample data follow directly after an unfinished pattern.
	ptm.patterns[0].packed.resize(ptm.patterns[0].packed.size() - 20);
	// These sample bytes are laid out like a packed event with note 60 on channel 1. The loop
	// below checks that no row of channel 1 picks it up.
	ptm.samples[0].data = {0x21, 60, 1, 0};
	ASSERT_EQ(readBytes<LoaderPTM>(module, ptm.build()), MODULE_LOAD_OK);
	for (int row = 0; row < 64; row++)
		EXPECT_EQ(cellOf(module, 0, row, 1)[0], 0) << row;
}

TEST(LoaderPTM, SamplesAndTheirLoops)
{
	// Worked loops with a 400-byte sample: start 100 and end 300 give a loop length of 199, which
	// is end minus start minus one. Kind 0x15 is 16-bit, which halves everything to length 200,
	// start 50 and loop length 99. An end past the data is cut to 400, so 300..500 gives 100. Ends
	// of 100 or 101, a start past the data, or kind 0x01 give no loop.
	const struct
	{
		uint8_t kind;
		uint32_t loopStart;
		uint32_t loopEnd;
		qb_uint32 length;
		qb_uint32 start;
		qb_uint32 loopLength;
		int loopKind;
	} cases[] = {
		{0x05, 100, 300, 400, 100, 199, 1},
		{0x0D, 100, 300, 400, 100, 199, 2},
		{0x15, 100, 300, 200, 50, 99, 1},
		{0x05, 100, 100, 400, 0, 0, 0},
		{0x05, 100, 101, 400, 0, 0, 0},
		{0x01, 100, 300, 400, 0, 0, 0},
		{0x05, 500, 600, 400, 0, 0, 0},
		{0x05, 300, 500, 400, 300, 100, 1},
	};
	for (const auto& c : cases)
	{
		PTMBuilder ptm = simplePTM();
		// A kind-0 header in front yields no sample, so the looped sample becomes samples[0] and
		// instrument 1 maps to it.
		PTMSampleSpec none = ptmSample("none", {}, 0);
		PTMSampleSpec sample = ptmSample("looped", std::vector<uint8_t>(400, 1), c.kind);
		sample.loopStart = c.loopStart;
		sample.loopEnd = c.loopEnd;
		sample.volume = 32;
		sample.c4Rate = 16726;
		ptm.samples = {none, sample};
		XModule module;
		ASSERT_EQ(loadBytes(module, ptm.build()), MODULE_LOAD_OK);
		// The trace value packs kind and loop end; for example, 5300 means kind 0x05 with end 300.
		SCOPED_TRACE((int)c.kind * 1000 + (int)c.loopEnd);
		ASSERT_EQ(module.header.sampleCount, 1);
		EXPECT_EQ(module.instruments[0].sampleCount, 0);
		EXPECT_EQ(module.instruments[1].sampleMap[10], 0);
		const TXMSample& s = module.samples[0];
		EXPECT_STREQ(s.name, "looped.SMP");
		EXPECT_EQ(s.volume, 128);
		EXPECT_EQ(s.panning, 128);
		EXPECT_EQ(s.relativeNote, 12);
		EXPECT_EQ(s.length, c.length);
		EXPECT_EQ(s.is16Bit(), (c.kind & 0x10) != 0);
		EXPECT_EQ(s.loopStart, c.start);
		EXPECT_EQ(s.loopLength, c.loopLength);
		EXPECT_EQ(s.loopKind(), c.loopKind);
		// Deltas: 8-bit values count up by 1, 16-bit values by 0x0101 as
		// the bytes are summed before they are paired.
		EXPECT_EQ(valuesOf(s)[2], (c.kind & 0x10) ? 0x0605 : 3);
		EXPECT_TRUE(songKeepsInvariants(module));
	}
}

TEST(LoaderPTM, CountsAreBoundedBeforeUse)
{
	const struct
	{
		const char* what;
		size_t offset;
		uint16_t value;
	} cases[] = {
		{"version 0x0202", 29, 0x0202},
		{"257 orders", 32, 257},
		{"257 sample headers", 34, 257},
		{"129 patterns", 36, 129},
		{"no channels", 38, 0},
		{"33 channels", 38, 33},
		{"sample headers beyond the file", 34, 200},
	};
	for (const auto& c : cases)
	{
		std::vector<uint8_t> bytes = simplePTM().build();
		// The value is written as a two-byte field at the given offset, so each case breaks
		// exactly one field of an otherwise valid file.
		putField(bytes, c.offset, c.value, 2);
		XModule module;
		EXPECT_EQ(readBytes<LoaderPTM>(module, bytes), MODULE_LOAD_MALFORMED) << c.what;
	}
	std::vector<uint8_t> bytes = simplePTM().build();
	// A file cut to 607 bytes must also be reported as malformed, not read past its end.
	bytes.resize(607);
	XModule module;
	EXPECT_EQ(readBytes<LoaderPTM>(module, bytes), MODULE_LOAD_MALFORMED);
}
