/*
 * Checks the PLM loader with files built by PLMBuilder. A PLM file places patterns on a sheet at a
 * row and a first channel. The loader flattens that sheet into consecutive 64-row song patterns
 * played in order, so later cases check which pattern wins where placements overlap. They also
 * check that jumps and breaks, which name placements, land on the right order and row. Other cases
 * cover header fields, panning, sample loops, widths and rates, and the files that must be
 * refused. filledPattern marks every cell with one instrument so instrumentsOfRow can tell which
 * pattern reached a row.
 */
#include "quibbplay/formats/plm/LoaderPLM.h"
#include "support/formats/PLMBuilder.h"
#include "support/formats/ReaderTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
	// The fields run note, instrument, volume, effect and operand, as the conversion cases show. A
	// volume of 255 leaves the converted volume column empty.
	const PLMCell EMPTY = {0, 0, 255, 0, 0};

	// Every cell gets note 0x30, the given instrument and volume 255, so only the instrument tells
	// placed patterns apart.
	PLMPatternSpec filledPattern(uint8_t rows, uint8_t channels, uint8_t instrument)
	{
		PLMPatternSpec pattern;
		pattern.rows = rows;
		pattern.channels = channels;
		for (int row = 0; row < rows; row++)
		{
			for (int c = 0; c < channels; c++)
				pattern.set(row, c, {0x30, instrument, 255, 0, 0});
		}
		return pattern;
	}

	// The instrument of each cell of a song pattern's row (0 empty).
	std::vector<int> instrumentsOfRow(const XModule& module, int pattern, int row)
	{
		std::vector<int> instruments;
		// This loop walks the song's channel count, not the pattern's, and takes index 1 of each
		// cell, the instrument.
		for (int c = 0; c < module.header.channelCount; c++)
			instruments.push_back(cellOf(module, pattern, row, c)[1]);
		return instruments;
	}
}

TEST(LoaderPLM, FlattensThePlacementSheet)
{
	struct Case
	{
		const char* what;
		std::vector<PLMPatternSpec> patterns;
		// Each placement is a sheet row, a first channel and a pattern index, as the case names
		// show.
		std::vector<PLMPlacement> placements;
		// This is the expected count of 64-row song patterns, the last placed row rounded up, so
		// 100 rows need 2.
		int songPatterns;
		std::vector<std::pair<int, std::vector<int>>> rows;   // (sheet row, instruments)
	};
	// A 6-channel pattern on the 5-channel song loses its last channel, and a 4-channel one placed
	// at channel 2 keeps only channels 2..4. At the same start the higher pattern index wins in
	// either list order. With different starts the placement later in the list overwrites, so row
	// 2, channel 1 holds 1, not 2. An unstored pattern adds no cells and no length, so one song
	// pattern remains though that pattern states 90 rows.
	const Case cases[] = {
		{"one 100-row pattern", {filledPattern(100, 6, 1)}, {{0, 0, 0}}, 2,
			{{0, {1, 1, 1, 1, 1}}, {99, {1, 1, 1, 1, 1}}, {100, {0, 0, 0, 0, 0}}, {127, {0, 0, 0, 0, 0}}}},
		{"10 rows at row 70 on channels 2..5", {filledPattern(10, 4, 1)}, {{70, 2, 0}}, 2,
			{{69, {0, 0, 0, 0, 0}}, {70, {0, 0, 1, 1, 1}}, {79, {0, 0, 1, 1, 1}}, {80, {0, 0, 0, 0, 0}}}},
		{"same start, higher pattern first", {filledPattern(8, 2, 1), filledPattern(8, 2, 2)}, {{0, 0, 1}, {0, 0, 0}}, 1,
			{{0, {2, 2, 0, 0, 0}}}},
		{"same start, higher pattern later", {filledPattern(8, 2, 1), filledPattern(8, 2, 2)}, {{0, 0, 0}, {0, 0, 1}}, 1,
			{{0, {2, 2, 0, 0, 0}}}},
		{"different starts: the later placement", {filledPattern(8, 2, 1), filledPattern(8, 2, 2)}, {{2, 1, 1}, {0, 0, 0}}, 1,
			{{1, {1, 1, 0, 0, 0}}, {2, {1, 1, 2, 0, 0}}, {8, {0, 2, 2, 0, 0}}}},
		{"an unread pattern places nothing", {filledPattern(8, 2, 1), []{ PLMPatternSpec p = filledPattern(90, 2, 2); p.stored = false; return p; }()},
			{{0, 0, 1}, {4, 0, 0}}, 1, {{0, {0, 0, 0, 0, 0}}, {4, {1, 1, 0, 0, 0}}}},
		{"no placements", {filledPattern(8, 2, 1)}, {}, 0, {}},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		PLMBuilder plm;
		plm.channels = 5;
		plm.patterns = c.patterns;
		plm.placements = c.placements;
		XModule module;
		ASSERT_EQ(readBytes<LoaderPLM>(module, plm.build()), MODULE_LOAD_OK);
		EXPECT_EQ(module.header.patternCount, c.songPatterns);
		EXPECT_EQ(module.header.orderCount, c.songPatterns);
		for (int p = 0; p < c.songPatterns; p++)
		{
			EXPECT_EQ(module.header.orders[p], p);
			EXPECT_EQ(module.patterns[p].rows, 64);
			EXPECT_EQ(module.patterns[p].effectColumns, 3);
		}
		for (const auto& row : c.rows)
			EXPECT_EQ(instrumentsOfRow(module, row.first / 64, row.first % 64), row.second) << "sheet row " << row.first;
	}
}

TEST(LoaderPLM, ConvertsCellsAndJumps)
{
	struct Case
	{
		const char* what;
		PLMCell cell;
		std::vector<int> converted;   // note, instrument, three effect columns
	};
	// Volume goes to the first effect column as 0x0C: 32 gives 128 and anything above 64 gives
	// 255. Other effects land in the second column. Panning 0..15 is scaled (8 to 128, 15 to 255),
	// while effect 22 passes its byte. A jump to placement 3, which starts at sheet row 130, gives
	// position 2 (130 / 64) in the second column and row 2 (130 % 64) in the third. A break to row
	// 5 goes to placement 1, at 64: position 1, row 5.
	const Case cases[] = {
		{"note and volume", {0x40, 2, 32, 0, 0}, {49, 2, 0x0C, 128, 0, 0, 0, 0}},
		{"volume above 64", {0x00, 0, 70, 0, 0}, {0, 0, 0x0C, 255, 0, 0, 0, 0}},
		{"octave 10", {0xA5, 1, 255, 0, 0}, {0, 1, 0, 0, 0, 0, 0, 0}},
		{"portamento up", {0, 0, 255, 1, 7}, {0, 0, 0, 0, 0x47, 7, 0, 0}},
		{"volume slide", {0, 0, 255, 4, 0x0F}, {0, 0, 0, 0, 0x49, 0x0F, 0, 0}},
		{"set speed", {0, 0, 255, 10, 3}, {0, 0, 0, 0, 0x1C, 3, 0, 0}},
		{"panning 0..15", {0, 0, 255, 14, 8}, {0, 0, 0, 0, 0x08, 128, 0, 0}},
		{"panning 15", {0, 0, 255, 14, 15}, {0, 0, 0, 0, 0x08, 255, 0, 0}},
		{"panning byte", {0, 0, 255, 22, 77}, {0, 0, 0, 0, 0x08, 77, 0, 0}},
		{"pattern delay", {0, 0, 255, 18, 2}, {0, 0, 0, 0, 0x3E, 2, 0, 0}},
		{"dropped 23", {0, 0, 255, 23, 2}, {0, 0, 0, 0, 0, 0, 0, 0}},
		{"jump to placement 3 at row 130", {0, 0, 255, 11, 3}, {0, 0, 0, 0, 0x2B, 2, 0, 2}},
		{"jump to a missing placement", {0, 0, 255, 11, 4}, {0, 0, 0, 0, 0, 0, 0, 0}},
		{"jump past the song", {0, 0, 255, 11, 2}, {0, 0, 0, 0, 0, 0, 0, 0}},
		{"break to row 5 of the next placement", {0, 0, 255, 12, 5}, {0, 0, 0, 0, 0x2B, 1, 0, 5}},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		PLMBuilder plm;
		PLMPatternSpec first;
		first.rows = 4;
		first.channels = 1;
		// The cell under test sits on row 1 of the first pattern, and the second pattern is filled
		// only to be placed.
		first.set(1, 0, c.cell);
		plm.patterns = {first, filledPattern(4, 1, 1)};
		// The second placement starts at 64, the fourth at 130; the third
		// lies past the song's 3 × 64 rows.
		plm.placements = {{0, 0, 0}, {64, 1, 1}, {300, 0, 5}, {130, 2, 1}};
		XModule module;
		// Placement 2 names pattern 5, which is never written, so only the placements ending by
		// row 134 set the song's length of three patterns.
		ASSERT_EQ(readBytes<LoaderPLM>(module, plm.build()), MODULE_LOAD_OK);
		ASSERT_EQ(module.header.patternCount, 3);
		EXPECT_EQ(cellOf(module, 0, 1, 0), c.converted);
	}

	// The chosen placement is the last: no next one to break to.
	PLMBuilder last;
	PLMPatternSpec only;
	only.rows = 2;
	only.channels = 1;
	only.set(0, 0, {0, 0, 255, 12, 5});
	last.patterns = {only};
	last.placements = {{0, 0, 0}};
	XModule module;
	ASSERT_EQ(readBytes<LoaderPLM>(module, last.build()), MODULE_LOAD_OK);
	// All eight values stay zero: the break is dropped, not sent past the song.
	EXPECT_EQ(cellOf(module, 0, 0, 0), std::vector<int>(8, 0));
}

TEST(LoaderPLM, ReadsHeaderAndSamples)
{
	PLMBuilder plm;
	plm.title = "disorder";
	plm.channels = 3;
	plm.tempo = 140;
	plm.speed = 4;
	// Channel pannings 0..15 scale up (15 to 255, 8 to 128), and 16, above that range, also gives
	// 255.
	plm.pannings = {15, 8, 16};
	struct SampleCase
	{
		uint8_t flags;
		uint32_t loopStart;
		uint32_t loopEnd;
		size_t bytes;
	};
	// Each case is flags, loop start, loop end and byte count. The loop length is end − start − 1,
	// so 100..101 gives no loop and 100..200 gives 99. Flags 2 chooses ping-pong. Flags 1 gives
	// 16-bit data, which halves the values and loop bounds: 80 bytes are 40 values, and 20..60
	// gives a start of 10 and a length of 19.
	const SampleCase samples[] = {{0, 100, 101, 300}, {2, 100, 200, 300}, {1, 20, 60, 80}, {0, 0, 0, 0}};
	for (const SampleCase& s : samples)
	{
		PLMSampleSpec sample;
		sample.name = "instrument";
		sample.fileName = "FILE.SMP";
		sample.flags = s.flags;
		sample.loopStart = s.loopStart;
		sample.loopEnd = s.loopEnd;
		for (size_t i = 0; i < s.bytes; i++)
			sample.data.push_back((uint8_t)(128 + i));
		plm.samples.push_back(sample);
	}
	// Setting a sample's panning adds FLAG_SET_PANNING. 15 becomes 255 and 8 becomes 128, and
	// volume 80, above 64, becomes 255.
	plm.samples[0].panning = 15;
	plm.samples[1].panning = 8;
	plm.samples[1].volume = 80;
	// 16726 is twice 8363, so the sample is expected an octave up, at relativeNote 12.
	plm.samples[2].rate = 16726;
	PLMSampleSpec absent;
	// A sample left unstored still counts: five instruments and five samples, the last of length
	// 0.
	absent.stored = false;
	plm.samples.push_back(absent);

	XModule module;
	ASSERT_EQ(readBytes<LoaderPLM>(module, plm.build()), MODULE_LOAD_OK);
	EXPECT_EQ(0, std::memcmp(module.header.signature, "PLM", 4));
	EXPECT_EQ(0, std::strncmp(module.header.title, "disorder", 32));
	EXPECT_STREQ(module.header.tracker, "DisorderTracker 2");
	EXPECT_EQ(module.header.flags, 0u);
	EXPECT_EQ(module.header.tempo, 140);
	EXPECT_EQ(module.header.speed, 4);
	// No main volume is set, and 255 is expected.
	EXPECT_EQ(module.header.mainVolume, 255);
	EXPECT_EQ((std::vector<int>{module.header.panning[0], module.header.panning[1], module.header.panning[2]}), (std::vector<int>{255, 128, 255}));
	EXPECT_EQ(module.header.instrumentCount, 5);
	EXPECT_EQ(module.header.sampleCount, 5);

	const TXMSample& noLoop = module.samples[0];
	EXPECT_EQ(noLoop.length, 300u);
	EXPECT_FALSE(noLoop.hasLoop());
	EXPECT_EQ(noLoop.panning, 255);
	EXPECT_EQ(noLoop.flags, TXMSample::FLAG_SET_INSTRUMENT_VOLUME | TXMSample::FLAG_SET_PANNING);
	// Unsigned data (byte 129 is -2 in the decoder's reading); the first
	// value is replaced by the second.
	EXPECT_EQ(noLoop.getSampleValue(0), -2);
	EXPECT_EQ(noLoop.getSampleValue(1), -2);
	EXPECT_EQ(noLoop.getSampleValue(2), -3);
	EXPECT_EQ(0, std::strncmp(module.instruments[0].name, "instrument", 32));
	EXPECT_EQ(0, std::strncmp(noLoop.name, "FILE.SMP", 32));
	EXPECT_EQ(module.instruments[0].sampleCount, 1);
	// The one sample covers every key up to 119.
	EXPECT_EQ(module.instruments[0].sampleMap[119], 0);

	const TXMSample& pingPong = module.samples[1];
	EXPECT_EQ(pingPong.loopStart, 100u);
	EXPECT_EQ(pingPong.loopLength, 99u);
	EXPECT_EQ(pingPong.loopKind(), TXMSample::TYPE_LOOP_PINGPONG);
	EXPECT_EQ(pingPong.panning, 128);
	EXPECT_EQ(pingPong.volume, 255);

	const TXMSample& wide = module.samples[2];
	EXPECT_TRUE(wide.is16Bit());
	EXPECT_EQ(wide.length, 40u);
	EXPECT_EQ(wide.loopStart, 10u);
	EXPECT_EQ(wide.loopLength, 19u);
	EXPECT_EQ(wide.loopKind(), TXMSample::TYPE_LOOP_FORWARD);
	EXPECT_EQ(wide.relativeNote, 12);
	EXPECT_EQ(wide.flags, TXMSample::FLAG_SET_INSTRUMENT_VOLUME);
	// Unsigned words, through the same decoder: bytes 128, 129 are 0x8180.
	EXPECT_EQ(wide.getSampleValue(0), -385);

	EXPECT_EQ(module.samples[3].length, 0u);
	EXPECT_EQ(module.instruments[3].sampleCount, 0);
	EXPECT_EQ(module.samples[4].length, 0u);
}

TEST(LoaderPLM, RefusesBrokenFiles)
{
	PLMBuilder good;
	good.patterns = {filledPattern(4, 1, 1)};
	good.placements = {{0, 0, 0}};
	PLMSampleSpec sample;
	sample.data.assign(10, 128);
	good.samples = {sample};
	struct Case
	{
		const char* what;
		PLMBuilder plm;
	};
	// Each case copies the good file and breaks one thing in it.
	std::vector<Case> cases(5, {"", good});
	cases[0].what = "version 15";
	cases[0].plm.version = 15;
	cases[1].what = "a sample without its tag";
	cases[1].plm.samples[0].tagged = false;
	cases[2].what = "no channels";
	cases[2].plm.channels = 0;
	cases[3].what = "33 channels";
	cases[3].plm.channels = 33;
	cases[4].what = "placements past the file";
	cases[4].plm.placements.assign(40, {0, 0, 0});
	for (Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		std::vector<uint8_t> bytes = c.plm.build();
		// Case 4 is known by its forty placements. Cutting its bytes to 196 leaves those
		// placements past the end.
		if (c.plm.placements.size() == 40)
			bytes.resize(96 + 100);
		XModule module;
		EXPECT_EQ(readBytes<LoaderPLM>(module, bytes), MODULE_LOAD_MALFORMED);
	}
}
