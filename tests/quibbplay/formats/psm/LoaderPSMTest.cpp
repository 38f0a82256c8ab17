/*
 * Checks both PSM loaders on files built in memory. PSMBuilder writes the chunked layout, with
 * short or 8-character pattern names: songs that order pattern bodies by name, bodies of packed
 * rows, and sample chunks. PSMOldBuilder writes the older layout of order list, pattern blocks and
 * sample headers. Each case loads the bytes and compares the XModule: header, samples and loops,
 * converted cells, several songs merged into one order list with marker patterns, and hostile
 * values. simplePSM and simpleOldPSM give the smallest loadable file of each layout, and
 * relativeNoteOf gives what XModule::convertc4spd derives from a rate.
 */
#include "quibbplay/formats/LoaderToolkit.h"
#include "quibbplay/formats/psm/LoaderPSMv1.h"
#include "quibbplay/formats/psm/LoaderPSMv2.h"
#include "support/formats/PSMBuilder.h"
#include "support/formats/ReaderTestSupport.h"
#include "support/formats/SongEquality.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
	// The values run 0, 3, 6 and on, kept to a byte, so value 99 is 297 wrapped. The cases compare
	// it as (int8_t)(99 * 3).
	PSMSampleSpec psmSample(const std::string& name, size_t values)
	{
		PSMSampleSpec sample;
		sample.name = name;
		for (size_t i = 0; i < values; i++)
			sample.values.push_back((uint8_t)(i * 3));
		return sample;
	}

	// Builds one body named in the chosen style, one song that orders it by that name, and one
	// 16-value sample. Short names are 4 characters ("P0  "), long ones 8.
	PSMBuilder simplePSM(bool longNames = false)
	{
		PSMBuilder psm;
		psm.title = "psm song";
		psm.longNames = longNames;
		PSMBodySpec body;
		body.name = longNames ? "PATT0000" : "P0  ";
		psm.bodies.push_back(body);
		PSMSongSpec song;
		song.orders = {body.name};
		psm.songs.push_back(song);
		psm.samples.push_back(psmSample("sample", 16));
		return psm;
	}

	// Builds one order, one default pattern and one 16-value sample at rate 8363.
	PSMOldBuilder simpleOldPSM()
	{
		PSMOldBuilder psm;
		psm.title = "old psm";
		psm.orders = {0};
		psm.patterns.emplace_back();
		PSMSampleSpec sample = psmSample("sample", 16);
		sample.rate = 8363;
		psm.samples.push_back(sample);
		return psm;
	}

	// The finetune output is discarded, and only the relative note is compared.
	qb_sbyte relativeNoteOf(qb_uint32 rate)
	{
		qb_sbyte finetune, relativeNote;
		XModule::convertc4spd(rate, &finetune, &relativeNote);
		return relativeNote;
	}
}

// The accepted names are "P" or "PATT" followed by digits padded with spaces, with lengths 4 and
// 8. A space before the digits, a letter among them or another first letter is refused.
TEST(LoaderPSM, PatternNames)
{
	const struct
	{
		const char* name;
		bool recognised;
		int length;
	} cases[] = {
		{"P0  xxxx", true, 4}, {"P12 xxxx", true, 4}, {"P999xxxx", true, 4}, {"P 12xxxx", false, 0}, {"P0x xxxx", false, 0},
		{"PATT0001", true, 8}, {"PATT1   ", true, 8}, {"PATT 001", false, 0}, {"PATTA000", false, 0}, {"Q0  xxxx", false, 0},
	};
	for (const auto& c : cases)
	{
		// length is checked only when the name is recognised.
		qb_sint32 length = 0;
		EXPECT_EQ(PATTTest((const qb_ubyte*)c.name, length), c.recognised) << c.name;
		if (c.recognised)
		{
			EXPECT_EQ(length, c.length) << c.name;
		}
	}
}

TEST(LoaderPSM, ChunkedHeaderAndSamples)
{
	PSMBuilder psm = simplePSM();
	// The title is cut to 32 characters.
	psm.title = "a chunked title of more than thirty-two characters";
	psm.songs[0].channels = 7;
	psm.songs[0].speed = 4;
	psm.songs[0].tempo = 140;
	psm.samples.clear();
	PSMSampleSpec looped = psmSample("looped", 100);
	// 0x80 is set on each sample here that has a loop.
	looped.flags = 0x80;
	looped.loopStart = 10;
	// The chunked loop end counts as inside the loop, so 10..49 is 40 values.
	looped.loopEnd = 49;
	looped.volume = 64;
	looped.rate = 16896;
	PSMSampleSpec nameOnly = psmSample("name only", 0);
	PSMSampleSpec tooShort = psmSample("too short", 0);
	tooShort.size = 95;
	PSMSampleSpec last = psmSample("last", 4);
	last.flags = 0x80;
	last.loopStart = 1;
	// A loop of 1..10 on four values is cut to 1..3, a length of 3.
	last.loopEnd = 10;
	psm.samples = {looped, nameOnly, tooShort, last};
	XModule module;
	ASSERT_EQ(loadBytes(module, psm.build()), MODULE_LOAD_OK);
	EXPECT_EQ(module.type, XModule::ModuleType_PSM);
	EXPECT_STREQ(module.header.signature, "PSM");
	EXPECT_EQ(std::string(module.header.title, 32), "a chunked title of more than thi");
	EXPECT_STREQ(module.header.tracker, "Epic Megagames MASI <new>");
	EXPECT_EQ(module.header.mainVolume, 255);
	EXPECT_EQ(module.header.speed, 4);
	EXPECT_EQ(module.header.tempo, 140);
	EXPECT_EQ(module.header.channelCount, 7);
	// A chunk below 96 bytes names no instrument and does not count.
	ASSERT_EQ(module.header.instrumentCount, 3);
	ASSERT_EQ(module.header.sampleCount, 2);
	EXPECT_STREQ(module.instruments[0].name, "looped");
	EXPECT_EQ(module.samples[0].length, 100u);
	EXPECT_EQ(module.samples[0].loopStart, 10u);
	EXPECT_EQ(module.samples[0].loopLength, 40u);
	EXPECT_EQ(module.samples[0].type & TXMSample::TYPE_LOOP_FORWARD, TXMSample::TYPE_LOOP_FORWARD);
	// Chunked volume 64 becomes 129, and the cell cases show 127 and 128 giving 255.
	EXPECT_EQ(module.samples[0].volume, 129);
	// Rates count from 8448: 16896 is an octave up.
	EXPECT_EQ(module.samples[0].relativeNote, 12);
	EXPECT_EQ(valuesOf(module.samples[0])[99], (int8_t)(99 * 3));
	EXPECT_STREQ(module.instruments[1].name, "name only");
	EXPECT_EQ(module.instruments[1].sampleCount, 0);
	EXPECT_STREQ(module.instruments[2].name, "last");
	EXPECT_EQ(module.instruments[2].sampleMap[60], 1);
	// A loop running past the end is cut there.
	EXPECT_EQ(module.samples[1].loopLength, 3u);
	EXPECT_TRUE(songKeepsInvariants(module));

	// The newer layout (after 8-character names): finetune and volume
	// elsewhere.
	PSMBuilder longNames = simplePSM(true);
	longNames.samples[0].finetune = 0x17;
	longNames.samples[0].volume = 127;
	ASSERT_EQ(loadBytes(module, longNames.build()), MODULE_LOAD_OK);
	EXPECT_EQ(module.samples[0].volume, 255);
	// Finetune 0x17 is expected to pick entry 7 of LoaderToolkit::sfinetunes, applied to the 8448
	// base before the rate becomes a relative note. Volume 127 gives 255.
	EXPECT_EQ(module.samples[0].relativeNote, relativeNoteOf((qb_uint32)(8448ull * LoaderToolkit::sfinetunes[7] / 8448)));
}

// Songs share one order list: behind the first, each starts with a marker
// pattern that sets its tempo and speed and begins a subsong.
TEST(LoaderPSM, TwoSongs)
{
	PSMBuilder psm = simplePSM();
	for (int p = 1; p < 4; p++)
	{
		PSMBodySpec body;
		body.name = "P" + std::to_string(p) + "  ";
		// Events are given by row, then channel: here row 0, channel 0, note 0x40.
		PackedEventSpec note{0, 0};
		note.note = 0x40;
		note.instrument = 0;
		body.events.push_back(note);
		psm.bodies.push_back(body);
	}
	// Body P0 gets a second event on the same cell as its first.
	psm.bodies[0].events.push_back(psm.bodies[1].events[0]);
	psm.songs[0].orders = {"P0  ", "P1  ", "P9  "};
	psm.songs[0].channels = 3;
	PSMSongSpec second;
	second.speed = 3;
	second.tempo = 150;
	second.channels = 5;
	second.orders = {"P2  ", "P3  "};
	psm.songs.push_back(second);
	XModule module;
	ASSERT_EQ(loadBytes(module, psm.build()), MODULE_LOAD_OK);
	// Song 0 sets no speed or tempo, and 6 and 125 are expected. The channel count comes from the
	// widest song, 5.
	EXPECT_EQ(module.header.speed, 6);
	EXPECT_EQ(module.header.tempo, 125);
	EXPECT_EQ(module.header.channelCount, 5);
	// There are four bodies plus one marker pattern.
	ASSERT_EQ(module.header.patternCount, 5);
	// "P9  " names no body: its entry keeps 0.
	EXPECT_EQ(std::vector<int>(module.header.orders, module.header.orders + module.header.orderCount), (std::vector<int>{0, 1, 0, 4, 2, 3}));
	// Orders 0, 1, 0 are the first song. The marker sits at position 3, and the second song's
	// bodies follow at 4 and 5.
	const TXMPattern& marker = module.patterns[4];
	EXPECT_EQ(marker.rows, 1);
	EXPECT_EQ(marker.channels, 2);
	// The marker row carries 0x1E 0xFF and tempo 150 as 0x16 on channel 0, and speed 3 as 0x1C on
	// channel 1.
	EXPECT_EQ(cellOf(module, 4, 0, 0), (std::vector<int>{0, 0, 0x1E, 0xFF, 0x16, 150, 0, 0}));
	EXPECT_EQ(cellOf(module, 4, 0, 1), (std::vector<int>{0, 0, 0, 0, 0x1C, 3, 0, 0}));
	EXPECT_EQ(module.getNumSubSongs(), 2);
	// The marker row ends the first; the second starts at its first pattern.
	EXPECT_EQ(module.getSubSongPosEnd(0), 2);
	EXPECT_EQ(module.getSubSongPosStart(1), 4);
	EXPECT_TRUE(songKeepsInvariants(module));
}

// One event on channel 0 of row 0 per case; `long` for 8-character names.
TEST(LoaderPSM, ChunkedCells)
{
	// With short names, 0x40 gives 49 with instrument 0 becoming 1, 0x9B gives 120, 0x9C is
	// dropped, and 254 and 255 give 122. With long names, 36 gives 60, 96 gives 120, 97 and 168
	// are dropped, and 255 gives 122. Volume 64 gives 129, 127 and 128 give 255, and 129 is
	// dropped. Effects 16 and 24 split over two columns and double the operand into the second
	// one. Effect 41 keeps the second of its three bytes.
	const struct
	{
		bool longName;
		// The fields are row, channel, note, instrument, volume, effect and parameters, and -1
		// leaves a field out.
		PackedEventSpec event;
		// Holds the note, the instrument and three effect columns as pairs.
		std::vector<int> expected;
	} cases[] = {
		{false, {0, 0, 0x40, 0, -1, -1, {}}, {49, 1, 0, 0, 0, 0, 0, 0}},
		{false, {0, 0, 0x9B, 254, -1, -1, {}}, {120, 255, 0, 0, 0, 0, 0, 0}},
		{false, {0, 0, 0x9C, -1, -1, -1, {}}, {0, 0, 0, 0, 0, 0, 0, 0}},
		{false, {0, 0, 255, 255, -1, -1, {}}, {122, 0, 0, 0, 0, 0, 0, 0}},
		{false, {0, 0, 254, -1, -1, -1, {}}, {122, 0, 0, 0, 0, 0, 0, 0}},
		{true, {0, 0, 36, -1, -1, -1, {}}, {60, 0, 0, 0, 0, 0, 0, 0}},
		{true, {0, 0, 96, -1, -1, -1, {}}, {120, 0, 0, 0, 0, 0, 0, 0}},
		{true, {0, 0, 97, -1, -1, -1, {}}, {0, 0, 0, 0, 0, 0, 0, 0}},
		{true, {0, 0, 168, -1, -1, -1, {}}, {0, 0, 0, 0, 0, 0, 0, 0}},
		{true, {0, 0, 255, -1, -1, -1, {}}, {122, 0, 0, 0, 0, 0, 0, 0}},
		{false, {0, 0, -1, -1, 64, -1, {}}, {0, 0, 0x0C, 129, 0, 0, 0, 0}},
		{false, {0, 0, -1, -1, 127, -1, {}}, {0, 0, 0x0C, 255, 0, 0, 0, 0}},
		{false, {0, 0, -1, -1, 128, -1, {}}, {0, 0, 0x0C, 255, 0, 0, 0, 0}},
		{false, {0, 0, -1, -1, 129, -1, {}}, {0, 0, 0, 0, 0, 0, 0, 0}},
		{false, {0, 0, -1, -1, -1, 1, {0x90}}, {0, 0, 0, 0, 0x4B, 0x20, 0, 0}},
		{false, {0, 0, -1, -1, -1, 4, {0x05}}, {0, 0, 0, 0, 0x46, 0x0A, 0, 0}},
		{false, {0, 0, -1, -1, -1, 12, {0x05}}, {0, 0, 0, 0, 0x4D, 0x05, 0, 0}},
		{false, {0, 0, -1, -1, -1, 16, {0x05}}, {0, 0, 0, 0, 0x03, 0, 0x45, 0x0A}},
		{false, {0, 0, -1, -1, -1, 24, {0x85}}, {0, 0, 0, 0, 0x04, 0, 0x46, 0x0A}},
		{false, {0, 0, -1, -1, -1, 41, {0x11, 0x22, 0x33}}, {0, 0, 0, 0, 0x09, 0x22, 0, 0}},
		{false, {0, 0, -1, -1, -1, 53, {0x02}}, {0, 0, 0, 0, 0x36, 0x02, 0, 0}},
		{false, {0, 0, -1, -1, -1, 61, {0x04}}, {0, 0, 0, 0, 0x1C, 0x04, 0, 0}},
		{false, {0, 0, -1, -1, -1, 62, {0x90}}, {0, 0, 0, 0, 0x16, 0x90, 0, 0}},
		{false, {0, 0, -1, -1, -1, 73, {0x40}}, {0, 0, 0, 0, 0x08, 0x40, 0, 0}},
		// Numbers neither table holds are dropped: 22 would play as a
		// tempo, 32 as an arpeggio, 72 as a portamento.
		{false, {0, 0, -1, -1, -1, 22, {0x40}}, {0, 0, 0, 0, 0, 0, 0, 0}},
		{false, {0, 0, -1, -1, -1, 32, {0x40}}, {0, 0, 0, 0, 0, 0, 0, 0}},
		{false, {0, 0, -1, -1, -1, 72, {0x40}}, {0, 0, 0, 0, 0, 0, 0, 0}},
		{false, {0, 0, -1, -1, -1, 30, {0xFF}}, {0, 0, 0, 0, 0, 0, 0, 0}},
	};
	for (const auto& c : cases)
	{
		PSMBuilder psm = simplePSM(c.longName);
		psm.bodies[0].events.push_back(c.event);
		XModule module;
		ASSERT_EQ(loadBytes(module, psm.build()), MODULE_LOAD_OK);
		// Every chunked pattern gets three effect columns, the first taking the volume.
		EXPECT_EQ(module.patterns[0].effectColumns, 3);
		EXPECT_EQ(cellOf(module, 0, 0, 0), c.expected) << "note " << c.event.note << " volume " << c.event.volume << " effect " << c.event.effect;
	}

	// Effect 45 takes four bytes: the next event stays in step.
	PSMBuilder psm = simplePSM();
	PackedEventSpec four{0, 0};
	four.effect = 45;
	four.parameters = {1, 2, 3, 4};
	// This event is on channel 1 of the same row, and the song's channels are raised to 4 so that
	// channel exists.
	PackedEventSpec next{0, 1};
	next.note = 0x40;
	psm.bodies[0].events = {four, next};
	psm.songs[0].channels = 4;
	XModule module;
	ASSERT_EQ(loadBytes(module, psm.build()), MODULE_LOAD_OK);
	EXPECT_EQ(cellOf(module, 0, 0, 0), (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 0}));
	// Note 0x40 loading as 49 shows that all four parameter bytes were consumed.
	EXPECT_EQ(cellOf(module, 0, 0, 1)[0], 49);
}

TEST(LoaderPSM, OldHeaderAndSamples)
{
	PSMOldBuilder psm = simpleOldPSM();
	// The old title is cut to 20 characters.
	psm.title = "a title of more than twenty characters";
	psm.speed = 3;
	psm.tempo = 150;
	psm.orders = {1, 0};
	psm.patterns.emplace_back();
	// Pattern 1 is 6 channels wide, and the header takes the widest pattern while pattern 0 keeps
	// 1.
	psm.patterns[1].channels = 6;
	// Row 0, channel 5, note 10, which gains 24 and becomes 34.
	psm.patterns[1].events.push_back({0, 5, 10, 1, -1, -1, {}});
	psm.samples.clear();
	PSMSampleSpec looped = psmSample("looped", 100);
	looped.flags = 0x80;
	looped.loopStart = 10;
	// The old loop end lies outside the loop, so 10..50 is 40 values.
	looped.loopEnd = 50;
	looped.volume = 64;
	looped.finetune = 0x10;
	looped.rate = 16726;
	// Sample number 3 gives instrument index 2. Number 2 gives an instrument with no sample, and
	// number 0 gives no instrument and keeps none of its values.
	looped.number = 3;
	PSMSampleSpec empty = psmSample("empty", 0);
	empty.number = 2;
	PSMSampleSpec noInstrument = psmSample("no instrument", 8);
	noInstrument.number = 0;
	psm.samples = {looped, empty, noInstrument};
	XModule module;
	ASSERT_EQ(loadBytes(module, psm.build()), MODULE_LOAD_OK);
	EXPECT_EQ(module.type, XModule::ModuleType_PSM);
	EXPECT_STREQ(module.header.signature, "PSM");
	EXPECT_EQ(std::string(module.header.title), "a title of more than");
	EXPECT_STREQ(module.header.tracker, "Epic Megagames MASI <old>");
	EXPECT_EQ(module.header.speed, 3);
	EXPECT_EQ(module.header.tempo, 150);
	EXPECT_EQ(module.header.channelCount, 6);
	EXPECT_EQ(module.patterns[0].channels, 1);
	EXPECT_EQ(module.patterns[1].channels, 6);
	EXPECT_EQ(cellOf(module, 1, 0, 5)[0], 34);
	// The instrument count is one above the highest instrument a sample names.
	EXPECT_EQ(module.header.instrumentCount, 3);
	EXPECT_STREQ(module.instruments[2].name, "looped");
	EXPECT_EQ(module.instruments[2].sampleMap[60], 0);
	EXPECT_EQ(module.instruments[1].sampleCount, 0);
	EXPECT_EQ(module.samples[0].loopLength, 40u);
	// Old volume 64 gives 255.
	EXPECT_EQ(module.samples[0].volume, 255);
	EXPECT_EQ(module.samples[0].relativeNote, 12);
	EXPECT_EQ(valuesOf(module.samples[0])[99], (int8_t)(99 * 3));
	EXPECT_EQ(module.samples[2].length, 0u);
	EXPECT_TRUE(songKeepsInvariants(module));

	PSMOldBuilder silent = simpleOldPSM();
	silent.samples[0].values.clear();
	ASSERT_EQ(loadBytes(module, silent.build()), MODULE_LOAD_OK);
	// With no values the one instrument remains, holding no sample.
	EXPECT_EQ(module.header.instrumentCount, 1);
	EXPECT_EQ(module.instruments[0].sampleCount, 0);
}

TEST(LoaderPSM, OldCells)
{
	// Old notes gain 24 within a byte: 13 gives 37, 96 gives 120 and 240 wraps to 8, while 97 is
	// dropped and 254 gives 122. Volume 64 gives 255 and 65 is dropped. Effect 17 splits over two
	// columns. Panning effect 72 scales 15 to 255 but passes 16 as it is, and effect 73 is
	// dropped.
	const struct
	{
		PackedEventSpec event;
		std::vector<int> expected;
	} cases[] = {
		{{0, 0, 13, 2, -1, -1, {}}, {37, 2, 0, 0, 0, 0, 0, 0}},
		{{0, 0, 96, 0, -1, -1, {}}, {120, 0, 0, 0, 0, 0, 0, 0}},
		{{0, 0, 97, 0, -1, -1, {}}, {0, 0, 0, 0, 0, 0, 0, 0}},
		{{0, 0, 254, 0, -1, -1, {}}, {122, 0, 0, 0, 0, 0, 0, 0}},
		{{0, 0, 240, 0, -1, -1, {}}, {8, 0, 0, 0, 0, 0, 0, 0}},
		{{0, 0, -1, -1, 64, -1, {}}, {0, 0, 0x0C, 255, 0, 0, 0, 0}},
		{{0, 0, -1, -1, 65, -1, {}}, {0, 0, 0, 0, 0, 0, 0, 0}},
		{{0, 0, -1, -1, -1, 2, {0x41}}, {0, 0, 0, 0, 0x45, 0x04, 0, 0}},
		{{0, 0, -1, -1, -1, 17, {0x03}}, {0, 0, 0, 0, 0x03, 0, 0x46, 0x0C}},
		{{0, 0, -1, -1, -1, 21, {0x02}}, {0, 0, 0, 0, 0x34, 0x02, 0, 0}},
		{{0, 0, -1, -1, -1, 61, {0x90}}, {0, 0, 0, 0, 0x16, 0x90, 0, 0}},
		{{0, 0, -1, -1, -1, 72, {15}}, {0, 0, 0, 0, 0x08, 255, 0, 0}},
		{{0, 0, -1, -1, -1, 72, {16}}, {0, 0, 0, 0, 0x08, 16, 0, 0}},
		{{0, 0, -1, -1, -1, 73, {0xFF}}, {0, 0, 0, 0, 0, 0, 0, 0}},
	};
	for (const auto& c : cases)
	{
		PSMOldBuilder psm = simpleOldPSM();
		psm.patterns[0].events.push_back(c.event);
		XModule module;
		ASSERT_EQ(loadBytes(module, psm.build()), MODULE_LOAD_OK);
		EXPECT_EQ(cellOf(module, 0, 0, 0), c.expected) << "note " << c.event.note << " volume " << c.event.volume << " effect " << c.event.effect;
	}
}

// Values of the files that would reach past the song's tables, the grid
// or the data are held, dropped or refused.
TEST(LoaderPSM, HostileChunkedFiles)
{
	XModule module;
	// Row 0 is only its two length bytes, low byte first, and row 1 is a 6-byte row with a note on
	// channel 0. Lengths 0 and 1 are shorter than the length field itself, so row 1 is never
	// reached. Length 2 is a valid empty row and lets 0x40 on row 1 load as 49.
	const auto rowsOf = [](int length) {
		std::vector<uint8_t> raw = {(uint8_t)length, 0};
		// A note on row 1, which a broken row 0 never reaches.
		const std::vector<uint8_t> second = {6, 0, 0x80, 0, 0x40, 0};
		raw.insert(raw.end(), second.begin(), second.end());
		return raw;
	};
	for (int length : {0, 1})
	{
		PSMBuilder psm = simplePSM();
		psm.bodies[0].raw = rowsOf(length);
		ASSERT_EQ(loadBytes(module, psm.build()), MODULE_LOAD_OK) << length;
		EXPECT_EQ(cellOf(module, 0, 1, 0)[0], 0) << length;
	}
	PSMBuilder psm = simplePSM();
	psm.bodies[0].raw = rowsOf(2);
	ASSERT_EQ(loadBytes(module, psm.build()), MODULE_LOAD_OK);
	EXPECT_EQ(cellOf(module, 0, 1, 0)[0], 49);

	const struct
	{
		const char* what;
		int rows;
		int expected;
	} rowCases[] = {{"rows 0", 0, 1}, {"rows 300", 300, 256}};
	for (const auto& c : rowCases)
	{
		PSMBuilder rows = simplePSM();
		rows.bodies[0].rows = c.rows;
		ASSERT_EQ(loadBytes(module, rows.build()), MODULE_LOAD_OK) << c.what;
		EXPECT_EQ(module.patterns[0].rows, c.expected) << c.what;
	}

	// Channel bytes past the grid are dropped; the song's channels hold
	// the pattern's.
	PSMBuilder channels = simplePSM();
	PackedEventSpec far{0, 40};
	far.note = 0x40;
	PackedEventSpec high{0, 31};
	high.note = 0x40;
	channels.bodies[0].events = {far, high};
	// A song asking for 33 channels is held to 32. The event on channel 40 is dropped and the one
	// on channel 31 is kept.
	channels.songs[0].channels = 33;
	ASSERT_EQ(loadBytes(module, channels.build()), MODULE_LOAD_OK);
	EXPECT_EQ(module.patterns[0].channels, 32);
	EXPECT_EQ(module.header.channelCount, 32);

	// A sample chunk that holds fewer values than its sample's length keeps
	// those; one that holds more is stepped over whole. The next chunk
	// follows the size either way.
	PSMBuilder shorter = simplePSM();
	// Sample 0 claims 40 values but carries 16 and keeps 16. Sample 1's chunk is 20 bytes past its
	// 96-byte head but holds 8 values, and sample 2 is still found after it.
	shorter.samples[0].length = 40;
	shorter.samples.push_back(psmSample("next", 8));
	shorter.samples[1].size = 96 + 20;
	shorter.samples.push_back(psmSample("last", 5));
	ASSERT_EQ(loadBytes(module, shorter.build()), MODULE_LOAD_OK);
	ASSERT_EQ(module.header.sampleCount, 3);
	EXPECT_EQ(module.samples[0].length, 16u);
	EXPECT_EQ(module.samples[1].length, 8u);
	EXPECT_EQ(module.samples[2].length, 5u);

	// A chunk of another tag is passed over by its size, one of a zero tag
	// too (only a blank head, size 0 as well, ends the song); bytes that
	// form no chunk within the file end the walk, and a file whose walk met
	// no song holds none.
	const std::vector<uint8_t> plain = simplePSM().build();
	// The song loaded from the plain file is the reference that each altered copy is compared
	// with.
	XModule expected;
	ASSERT_EQ(loadBytes(expected, plain), MODULE_LOAD_OK);
	for (const char* tag : {"XXXX", "\0\0\0\0"})
	{
		std::vector<uint8_t> unknown = plain;
		// Chunks begin at offset 12, after the file head, so this renames the first chunk's tag.
		// The load must then show no difference from the reference.
		std::memcpy(unknown.data() + 12, tag, 4);
		ASSERT_EQ(loadBytes(module, unknown), MODULE_LOAD_OK);
		EXPECT_EQ(SongEquality::describe(expected, module), "");
	}
	// A file cut inside its last sample keeps the values it holds.
	ASSERT_EQ(loadBytes(module, std::vector<uint8_t>(plain.begin(), plain.end() - 6)), MODULE_LOAD_OK);
	const std::vector<int> values = valuesOf(module.samples[0]);
	ASSERT_GE(values.size(), 10u);
	EXPECT_EQ(std::vector<int>(values.begin(), values.begin() + 10), std::vector<int>({0, 3, 6, 9, 12, 15, 18, 21, 24, 27}));
	std::vector<uint8_t> noSong(plain.begin(), plain.begin() + 12);
	// After the head comes a chunk whose size 0xFFFFFFFF reaches past the three bytes left. That
	// ends the walk before any song is met.
	noSong.insert(noSong.end(), {'X', 'X', 'X', 'X', 0xFF, 0xFF, 0xFF, 0xFF, 1, 2, 3});
	EXPECT_EQ(loadBytes(module, noSong), MODULE_LOAD_MALFORMED);
	PSMBuilder badName = simplePSM();
	// A body name that PATTTest refuses makes the file malformed.
	badName.bodies[0].name = "Q0  ";
	EXPECT_EQ(loadBytes(module, badName.build()), MODULE_LOAD_MALFORMED);
	PSMBuilder noNames = simplePSM();
	// A song with an empty order list is refused.
	noNames.songs[0].orders.clear();
	EXPECT_EQ(loadBytes(module, noNames.build()), MODULE_LOAD_MALFORMED);
	std::vector<uint8_t> huge = simplePSM().build();
	// Each size field the builder reports is set in turn to 0xFFFFFFF0, and the file must pass
	// loadsCleanly.
	for (const FieldLocation& field : simplePSM().sizeFields())
	{
		std::vector<uint8_t> changed = huge;
		putField(changed, field.offset, 0xFFFFFFF0, field.width);
		EXPECT_TRUE(loadsCleanly(changed)) << field.name;
	}
}

TEST(LoaderPSM, HostileOldFiles)
{
	XModule module;
	// Each entry writes a value of the given width at the given offset and names the expected
	// result. Offsets outside the file for the order list or the sample headers, or 255 orders,
	// are refused. Pattern blocks outside still load.
	expectFieldChangeResults(simpleOldPSM().build(), {
		{"order list outside", 82, 0xFFFFFFF0, 4, MODULE_LOAD_MALFORMED},
		{"255 orders", 72, 255, 2, MODULE_LOAD_MALFORMED},
		{"sample headers outside", 94, 0xFFFFFFF0, 4, MODULE_LOAD_MALFORMED},
		{"pattern blocks outside", 90, 0xFFFFFFF0, 4, MODULE_LOAD_OK},
	});
	// A block below its head or past the module ends the pattern reading:
	// the later patterns are empty ones of 64 rows.
	for (int size : {3, 0x7000})
	{
		PSMOldBuilder psm = simpleOldPSM();
		psm.patterns.emplace_back();
		// Pattern 1 is built with 10 rows, so finding 64 shows that its block was never read.
		psm.patterns[1].rows = 10;
		psm.patterns[0].size = size;
		ASSERT_EQ(loadBytes(module, psm.build()), MODULE_LOAD_OK) << size;
		EXPECT_EQ(module.patterns[1].rows, 64) << size;
		EXPECT_EQ(module.patterns[1].channels, 1) << size;
	}
	PSMOldBuilder rows = simpleOldPSM();
	// Zero rows are raised to 1.
	rows.patterns[0].rows = 0;
	ASSERT_EQ(loadBytes(module, rows.build()), MODULE_LOAD_OK);
	EXPECT_EQ(module.patterns[0].rows, 1);
	// Sample data cut by the module's end.
	std::vector<uint8_t> bytes = simpleOldPSM().build();
	// Six bytes off the end of the 16-value sample leave 10 values.
	bytes.resize(bytes.size() - 6);
	ASSERT_EQ(loadBytes(module, bytes), MODULE_LOAD_OK);
	EXPECT_EQ(module.samples[0].length, 10u);
}
