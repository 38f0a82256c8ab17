/*
 * Saves songs through XModule::saveExtendedModule and parses the bytes back with XMFileLayout to
 * check what the writer puts into each XM field. Each test builds a song with the helpers below,
 * changes the parts under test, saves it with saveAndParse into a temporary directory and compares
 * the parsed header, patterns, instruments, envelopes, samples and text chunk with the expected
 * values. The cases cover title trimming, how many patterns are written, moving instruments down
 * into the 96 XM notes, cutting envelopes to 12 points, sample header conversions and delta-coded
 * data, choosing at most 16 samples per instrument, and saves that must fail while leaving the old
 * file in place.
 */
#include "support/formats/SampleTesting.h"
#include "support/formats/SongBuilder.h"
#include "support/files/TempDirectory.h"
#include "support/formats/XMFileLayout.h"
#include "quibbplay/model/XModule.h"

#include <gtest/gtest.h>

#include <functional>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
	void giveSample(XModule& module, qb_uint32 index, const std::vector<qb_sint32>& values, bool wide = false)
	{
		fillSample(module, (qb_sint32)index, values, wide);
	}

	// Values (i * step) % 200 - 100, each in -100..99; with step 3 they run -100, -97, -94 and
	// wrap at i = 67 to -99.
	std::vector<qb_sint32> ramp(qb_uint32 count, qb_sint32 step = 3)
	{
		std::vector<qb_sint32> values(count);
		for (qb_uint32 i = 0; i < count; i++)
			values[i] = (qb_sint32)((i * step) % 200) - 100;
		return values;
	}

	void setNote(XModule& module, qb_uint32 pattern, qb_uint32 row, qb_uint32 channel, qb_ubyte note, qb_ubyte instrument)
	{
		// Byte 0 of a cell is the note, byte 1 the instrument.
		qb_ubyte* cell = module.patterns[pattern].cell(row, channel);
		cell[0] = note;
		cell[1] = instrument;
	}

	// Saves into a fresh temporary directory and parses the bytes, expecting an empty result from
	// parse; the directory must then hold only song.xm, with no other file left behind by the
	// writer.
	XMFileLayout saveAndParse(XModule& module)
	{
		TempDirectory directory;
		const std::string path = directory.file("song.xm");
		EXPECT_EQ(module.saveExtendedModule(path.c_str()), 0);
		XMFileLayout layout;
		EXPECT_EQ(XMFileLayout::parse(readFileBytes(path), layout), "");
		EXPECT_EQ(directory.entries(), std::vector<std::string>{"song.xm"});
		return layout;
	}

	std::vector<qb_sint32> decimatedPoints(const XMFileLayout::Envelope& envelope)
	{
		// Flattens the written points into x, y, x, y, as the tests list them.
		return std::vector<qb_sint32>(envelope.points.begin(), envelope.points.end());
	}
}

TEST(XMWriter, HeaderFields)
{
	XModule module;
	// Five channels in the song are written as six, since XM channel counts are even.
	newSong(module, 5);
	std::memcpy(module.header.title, "Writer Test", 11);
	module.header.tempo = 140;
	module.header.speed = 4;
	module.header.restartPosition = 1;
	module.header.orderCount = 2;
	XMFileLayout layout = saveAndParse(module);

	EXPECT_EQ(layout.signature, "Extended Module: ");
	// Twenty title bytes go into the file as stored; a short title is not changed.
	EXPECT_EQ(0, std::memcmp(layout.title.data(), module.header.title, 20));
	EXPECT_EQ(layout.titleEnd, 0x1A);
	EXPECT_EQ(layout.tracker, "QuibbTracker        ");
	// Version 0x104 and header size 276, the fields after the size plus the 256-byte order table,
	// are fixed values.
	EXPECT_EQ(layout.version, 0x104);
	EXPECT_EQ(layout.headerSize, 276u);
	EXPECT_EQ(layout.orderCount, 2);
	EXPECT_EQ(layout.restartPosition, 1);
	EXPECT_EQ(layout.channels, 6);
	// Only pattern 0 is used, so one pattern is written.
	EXPECT_EQ(layout.patternCount, 1);
	EXPECT_EQ(layout.instrumentCount, 1);
	// Flag bit 0 selects XM's linear frequency table.
	EXPECT_EQ(layout.flags, 1);
	EXPECT_EQ(layout.speed, 4);
	EXPECT_EQ(layout.tempo, 140);
	// All 256 order bytes are written, not only the first orderCount.
	EXPECT_EQ(0, std::memcmp(layout.orders.data(), module.header.orders, 256));
	EXPECT_FALSE(layout.hasText);
	// Without a message nothing may follow the last record.
	EXPECT_EQ(layout.trailingBytes, 0u);

	// Nine-byte pattern header, packing 0, every row 6 events wide.
	const XMFileLayout::Pattern& pattern = layout.patterns[0];
	EXPECT_EQ(pattern.headerLength, 9u);
	EXPECT_EQ(pattern.packing, 0);
	EXPECT_EQ(pattern.rows, 64);
	// 0x80 alone is a packed event with no fields, so each empty event takes one byte: 64 rows of
	// 6 give 384 bytes.
	EXPECT_EQ(pattern.packed, std::vector<qb_ubyte>(64 * 6, 0x80));
	// An instrument without samples has the short header.
	EXPECT_EQ(layout.instruments[0].headerSize, 29u);
	EXPECT_EQ(layout.instruments[0].sampleCount, 0);

	// Saving also stores the terminator, version and header size in the module's own header.
	EXPECT_EQ(module.header.titleTerminator, 0x1A);
	EXPECT_EQ(module.header.version, 0x104);
	EXPECT_EQ(module.header.headerSize, 276u);
}

TEST(XMWriter, TitleOfMoreThanTwentyCharactersSkipsLeadingBlanks)
{
	struct Case
	{
		std::string stored;
		std::string written;
	};
	// Titles of at most 20 characters are kept as they are, blanks included, and padded with
	// zeros; longer ones lose their leading blanks before the first 20 are kept, so 8 spaces plus
	// 16 letters become the 16 letters and 4 zeros.
	const Case cases[] = {
		{"Short", std::string("Short") + std::string(15, '\0')},
		{"   ABCDEFGHIJKLMNOPQRSTUV", "ABCDEFGHIJKLMNOPQRST"},
		{"  Twenty characters.", "  Twenty characters."},
		{"\t\tTab", std::string("\t\tTab") + std::string(15, '\0')},
		{"        spaced out title", "spaced out title" + std::string(4, '\0')},
	};
	for (const Case& c : cases)
	{
		XModule module;
		newSong(module);
		std::memcpy(module.header.title, c.stored.data(), c.stored.size());
		XMFileLayout layout = saveAndParse(module);
		EXPECT_EQ(std::string(layout.title.begin(), layout.title.end()), c.written) << c.stored;
	}
}

TEST(XMWriter, PatternCount)
{
	struct Case
	{
		const char* what;
		std::function<void(XModule&)> change;
		qb_uword patterns;
	};
	// The written count runs up to the highest pattern that an order plays or that holds data, and
	// is at least 1: an ordered pattern 5 gives 6, a filled pattern 7 gives 8, while an empty
	// unordered pattern or an ordered one without data adds nothing.
	const Case cases[] = {
		{"only pattern 0", [](XModule& m) { setNote(m, 0, 0, 0, 49, 0); }, 1},
		{"no pattern at all", [](XModule& m) { m.patterns[0].freeData(); m.header.patternCount = 0; }, 1},
		{"ordered pattern 5", [](XModule& m) {
			ASSERT_TRUE(m.patterns[5].allocate(64, 4, 2));
			m.header.orders[1] = 5;
			m.header.orderCount = 2;
			m.header.patternCount = 6;
		}, 6},
		{"empty pattern outside the orders", [](XModule& m) { ASSERT_TRUE(m.patterns[5].allocate(64, 4, 2)); }, 1},
		{"filled pattern outside the orders", [](XModule& m) {
			ASSERT_TRUE(m.patterns[7].allocate(8, 4, 2));
			// One nonzero byte, even byte 5 of a cell, makes pattern 7 count as filled.
			m.patterns[7].cell(7, 3)[5] = 1;
		}, 8},
		{"ordered pattern without data", [](XModule& m) {
			m.header.orders[1] = 9;
			m.header.orderCount = 2;
		}, 1},
	};
	for (const Case& c : cases)
	{
		XModule module;
		newSong(module);
		c.change(module);
		// getNumUsedPatterns gives 0 when only pattern 0 or no pattern is in use, while the file
		// still holds one pattern.
		EXPECT_EQ(module.getNumUsedPatterns(), c.patterns == 1 ? 0 : c.patterns) << c.what;
		XMFileLayout layout = saveAndParse(module);
		EXPECT_EQ(layout.patternCount, c.patterns) << c.what;
	}
}

TEST(XMWriter, PatternsWithoutRowsOrDataAreWrittenAsOneEmptyRow)
{
	XModule module;
	newSong(module, 5);
	module.patterns[0].freeData();
	// Pattern 0 gets 0 rows and pattern 1 is never allocated; both are written as one empty row of
	// six events.
	ASSERT_TRUE(module.patterns[0].allocate(0, 5, 2));
	ASSERT_TRUE(module.patterns[2].allocate(3, 5, 2));
	setNote(module, 2, 2, 4, 60, 1);
	module.header.patternCount = 3;
	XMFileLayout layout = saveAndParse(module);
	ASSERT_EQ(layout.patternCount, 3);
	for (qb_uint32 p : {0u, 1u})
	{
		EXPECT_EQ(layout.patterns[p].rows, 1);
		EXPECT_EQ(layout.patterns[p].packed, std::vector<qb_ubyte>(6, 0x80));
	}
	EXPECT_EQ(layout.patterns[2].rows, 3);
	// The third argument is the number of channels in a written row: 6 here, 4 in the next test.
	EXPECT_EQ(layout.patterns[2].at(2, 4, 6).note, 60);
	EXPECT_EQ(layout.patterns[2].at(2, 4, 6).instrument, 1);
}

TEST(XMWriter, InstrumentsPlayedAboveTheXMRangeAreShiftedDown)
{
	XModule module;
	newSong(module);
	module.type = XModule::ModuleType_IT;
	// This offset is added to every written relative note: -12 + 5 gives -7 for instrument 2.
	module.header.relativeNoteOffset = -12;
	// Instrument 1 plays notes 10 to 100 and has two samples split at
	// note 60; instrument 2 plays notes 1 to 120.
	for (qb_uint32 i = 0; i < 2; i++)
		module.instruments[i].sampleCount = 2;
	for (qb_uint32 note = 0; note < 120; note++)
	{
		module.instruments[0].sampleMap[note] = note < 60 ? 10 : 11;
		module.instruments[1].sampleMap[note] = 12;
	}
	giveSample(module, 10, ramp(16));
	giveSample(module, 11, ramp(16));
	giveSample(module, 12, ramp(16));
	// Relative note 110 is large enough to need capping after the shift.
	module.samples[10].relativeNote = 110;
	module.samples[11].relativeNote = 3;
	module.samples[12].relativeNote = 5;
	// Instrument 1 spans notes 10..100, 91 notes, which fit in 96 when moved down by 4: 10 becomes
	// 6, 100 becomes 96, 63 becomes 59. Instrument 2 spans 1..120, cannot fit and is not moved:
	// 120 is written as 0, while 1 and 96 stay.
	setNote(module, 0, 0, 0, 10, 1);
	setNote(module, 0, 1, 0, 100, 0);
	setNote(module, 0, 2, 0, 63, 0);
	setNote(module, 0, 0, 1, 1, 2);
	setNote(module, 0, 1, 1, 120, 2);
	setNote(module, 0, 2, 1, 96, 2);
	XMFileLayout layout = saveAndParse(module);

	const XMFileLayout::Pattern& pattern = layout.patterns[0];
	EXPECT_EQ(pattern.at(0, 0, 4).note, 6);
	EXPECT_EQ(pattern.at(1, 0, 4).note, 96);
	EXPECT_EQ(pattern.at(2, 0, 4).note, 59);
	EXPECT_EQ(pattern.at(0, 1, 4).note, 1);
	EXPECT_EQ(pattern.at(1, 1, 4).note, 0);
	EXPECT_EQ(pattern.at(2, 1, 4).note, 96);

	ASSERT_EQ(layout.instrumentCount, 2);
	const XMFileLayout::Instrument& shifted = layout.instruments[0];
	ASSERT_EQ(shifted.sampleCount, 2);
	// -12 + 110 + 4 is limited to 95; -12 + 3 + 4.
	EXPECT_EQ(shifted.samples[0].relativeNote, 95);
	EXPECT_EQ(shifted.samples[1].relativeNote, -5);
	// The written note 59 was note 63 and plays the upper sample, as before.
	EXPECT_EQ(shifted.noteMap[55], 0);
	EXPECT_EQ(shifted.noteMap[56], 1);
	EXPECT_EQ(layout.instruments[1].samples[0].relativeNote, -7);
}

TEST(XMWriter, EnvelopesAreCutToTwelvePoints)
{
	XModule module;
	newSong(module);
	module.instruments[0].sampleCount = 1;
	giveSample(module, 0, ramp(8));
	TEnvelope volume{};
	// Every second of the 24 volume points is written, with y divided by 4 (k * 8 becomes k * 2);
	// sustain 10 and loop 4..23 become 5 and 2..11.
	volume.pointCount = 24;
	for (qb_uword k = 0; k < 24; k++)
		volume.points[k] = {(qb_uword)(k * 10), (qb_uword)(k * 8)};
	volume.sustainStart = 10;
	volume.loopStart = 4;
	volume.loopEnd = 23;
	volume.type = TEnvelope::TYPE_ON | TEnvelope::TYPE_SUSTAIN | TEnvelope::TYPE_LOOP;
	TEnvelope panning{};
	// The 13 panning points keep their first 12, y 256 is written as 64, and loop end 12 becomes
	// 11.
	panning.pointCount = 13;
	for (qb_uword k = 0; k < 13; k++)
		panning.points[k] = {(qb_uword)k, 256};
	panning.loopEnd = 12;
	panning.type = TEnvelope::TYPE_ON;
	ASSERT_TRUE(module.addEnvelope(XModule::EnvelopeVolume, volume));
	ASSERT_TRUE(module.addEnvelope(XModule::EnvelopePanning, panning));
	module.header.volumeEnvelopeCount = 1;
	module.header.panningEnvelopeCount = 1;
	module.samples[0].volumeEnvelope = 1;
	module.samples[0].panningEnvelope = 1;
	XMFileLayout layout = saveAndParse(module);

	const XMFileLayout::Instrument& instrument = layout.instruments[0];
	std::vector<qb_sint32> expectedVolume;
	for (qb_sint32 k = 0; k < 24; k += 2)
	{
		expectedVolume.push_back(k * 10);
		expectedVolume.push_back(k * 2);
	}
	EXPECT_EQ(decimatedPoints(instrument.volume), expectedVolume);
	EXPECT_EQ(instrument.volume.count, 12);
	EXPECT_EQ(instrument.volume.sustain, 5);
	EXPECT_EQ(instrument.volume.loopStart, 2);
	EXPECT_EQ(instrument.volume.loopEnd, 11);
	// Type 7 is the on, sustain and loop bits 1, 2 and 4.
	EXPECT_EQ(instrument.volume.type, 7);
	std::vector<qb_sint32> expectedPanning;
	for (qb_sint32 k = 0; k < 12; k++)
	{
		expectedPanning.push_back(k);
		expectedPanning.push_back(64);
	}
	EXPECT_EQ(decimatedPoints(instrument.panning), expectedPanning);
	EXPECT_EQ(instrument.panning.count, 12);
	EXPECT_EQ(instrument.panning.loopEnd, 11);
}

TEST(XMWriter, EnvelopeNumbersBeyondEitherCountAreNone)
{
	struct Case
	{
		qb_uword headerCount;
		qb_uint32 listCount;
		bool written;
	};
	// The sample asks for envelope 2, which is written only when both the header count and the
	// list reach 2; a header count of 1 or a list of 1 leaves it as none.
	const Case cases[] = {{2, 2, true}, {1, 2, false}, {5, 1, false}};
	for (const Case& c : cases)
	{
		XModule module;
		newSong(module);
		module.instruments[0].sampleCount = 1;
		giveSample(module, 0, ramp(8));
		TEnvelope envelope{};
		envelope.pointCount = 3;
		// Point 1, x 20 and y 128, is written as 20 and 32 at flat positions 2 and 3; point 5 goes
		// to positions 10 and 11 as 99 and 10.
		envelope.points[1] = {20, 128};
		// Points past the count are written as the record holds them.
		envelope.points[5] = {99, 40};
		envelope.sustainStart = 1;
		envelope.type = TEnvelope::TYPE_ON;
		for (qb_uint32 i = 0; i < c.listCount; i++)
			ASSERT_TRUE(module.addEnvelope(XModule::EnvelopeVolume, envelope));
		module.header.volumeEnvelopeCount = c.headerCount;
		module.samples[0].volumeEnvelope = 2;
		XMFileLayout layout = saveAndParse(module);
		const XMFileLayout::Envelope& written = layout.instruments[0].volume;
		if (c.written)
		{
			EXPECT_EQ(written.count, 3);
			EXPECT_EQ(written.points[2], 20);
			EXPECT_EQ(written.points[3], 32);
			EXPECT_EQ(written.points[10], 99);
			EXPECT_EQ(written.points[11], 10);
			EXPECT_EQ(written.sustain, 1);
			EXPECT_EQ(written.type, 1);
		}
		else
		{
			EXPECT_EQ(written.count, 0);
			EXPECT_EQ(written.type, 0);
			// No envelope leaves count and type at 0 and all 12 points zero.
			EXPECT_EQ(decimatedPoints(written), std::vector<qb_sint32>(24, 0));
		}
	}
}

TEST(XMWriter, SampleHeaderFields)
{
	XModule module;
	newSong(module);
	TModuleInstrument& instrument = module.instruments[0];
	instrument.sampleCount = 4;
	std::memcpy(instrument.name, "Lead", 4);
	// 100 16-bit values: length and loop bounds are written in bytes, so 100, 10 and 50 become
	// 200, 20 and 100.
	giveSample(module, 0, ramp(100), true);
	giveSample(module, 1, ramp(30));
	giveSample(module, 2, ramp(20));
	TXMSample& wide = module.samples[0];
	// All loop bits read back as type 0x12: 0x10 for 16 bits and 0x02 for ping-pong.
	wide.type |= TXMSample::TYPE_LOOP_MASK;
	wide.loopStart = 10;
	wide.loopLength = 50;
	// Volume 255 is written as 64, and 128 below as 32.
	wide.volume = 255;
	wide.finetune = -16;
	wide.panning = 40;
	// With flags 3 the panning 40 is written; the narrow sample's flags 1 give the centre 0x80
	// instead.
	wide.flags = 3;
	wide.relativeNote = -7;
	// 27 letters, of which the written name keeps 22.
	std::memcpy(wide.name, "sample name of 22 char plus", 27);
	TXMSample& narrow = module.samples[1];
	narrow.volume = 128;
	narrow.panning = 40;
	narrow.flags = 1;
	// The forward loop is written as type 0x01, and its 10 frames from frame 25 of a 30-frame
	// sample are cut to 5.
	narrow.type |= TXMSample::TYPE_LOOP_FORWARD | TXMSample::TYPE_ONCE_THEN_LOOP;
	narrow.loopStart = 25;
	narrow.loopLength = 10;
	// A fractional rate: 1.5 times the rate of relative note 60, which
	// overflows 32 bits when multiplied out.
	TXMSample& adjusted = module.samples[2];
	adjusted.relativeNote = 60;
	// rateAdjust 16384 over 32768 adds half the rate, 1.5 times in all, close to 7 semitones, so
	// relative note 60 becomes 67.
	adjusted.rateAdjust = 16384;
	// A length without data: nothing follows in the file, so none is claimed.
	module.samples[3].length = 10;
	std::memcpy(module.samples[3].name, "empty", 5);
	XMFileLayout layout = saveAndParse(module);

	const XMFileLayout::Instrument& written = layout.instruments[0];
	// 263 bytes is the header of an instrument with samples; each sample header takes 40.
	EXPECT_EQ(written.headerSize, 263u);
	EXPECT_EQ(written.name.substr(0, 5), std::string("Lead\0", 5));
	EXPECT_EQ(written.sampleHeaderSize, 40u);
	ASSERT_EQ(written.sampleCount, 4);
	const XMFileLayout::Sample& w = written.samples[0];
	EXPECT_EQ(w.length, 200u);
	EXPECT_EQ(w.loopStart, 20u);
	EXPECT_EQ(w.loopLength, 100u);
	EXPECT_EQ(w.volume, 64);
	EXPECT_EQ(w.finetune, -16);
	EXPECT_EQ(w.type, 0x12);
	EXPECT_EQ(w.panning, 40);
	EXPECT_EQ(w.relativeNote, -7);
	EXPECT_EQ(w.reserved, 0);
	EXPECT_EQ(w.name, "sample name of 22 char");
	const XMFileLayout::Sample& n = written.samples[1];
	EXPECT_EQ(n.length, 30u);
	EXPECT_EQ(n.loopStart, 25u);
	EXPECT_EQ(n.loopLength, 5u);
	EXPECT_EQ(n.volume, 32);
	EXPECT_EQ(n.type, 0x01);
	EXPECT_EQ(n.panning, 0x80);

	// The expected finetune and relative note are derived the same way, in 64 bits.
	const qb_sint64 rate = XModule::getc4spd(60, 0);
	qb_sbyte finetune = 0;
	qb_sbyte relativeNote = 0;
	XModule::convertc4spd((qb_uint32)(rate + rate * 16384 / 32768), &finetune, &relativeNote);
	EXPECT_EQ(written.samples[2].relativeNote, relativeNote);
	EXPECT_EQ(written.samples[2].finetune, finetune);
	EXPECT_EQ(relativeNote, 67);

	EXPECT_EQ(written.samples[3].length, 0u);
	EXPECT_TRUE(written.samples[3].data.empty());
}

TEST(XMWriter, SampleDataIsDeltaCodedAsTheUserStoredIt)
{
	XModule module;
	newSong(module);
	module.instruments[0].sampleCount = 2;
	// Values are written as differences from the previous value: 0, 10, -20 give 0, 10, -30, and
	// 1000, -1000 give -2000 at bytes 2 and 3, low byte first.
	const std::vector<qb_sint32> narrow = {0, 10, -20, 127, -128, 5, 6, 7, 8, 9, 100, -100};
	const std::vector<qb_sint32> wide = {1000, -1000, 32767, -32768, 0, 1, 2, 3, 4, 5};
	giveSample(module, 0, narrow);
	giveSample(module, 1, wide, true);
	// Prepared loops hold copies of the loop start behind the loop end.
	module.samples[0].type |= TXMSample::TYPE_LOOP_FORWARD;
	module.samples[0].loopStart = 2;
	module.samples[0].loopLength = 6;
	module.samples[1].type |= TXMSample::TYPE_LOOP_PINGPONG;
	module.samples[1].loopStart = 1;
	module.samples[1].loopLength = 4;
	module.postProcessSamples();
	// Preparing the loop changed frame 8, which held 8, yet the file must hold the values as first
	// stored.
	ASSERT_NE(module.samples[0].data[8], 8);
	XMFileLayout layout = saveAndParse(module);
	const XMFileLayout::Instrument& written = layout.instruments[0];
	EXPECT_EQ(written.samples[0].values(), narrow);
	EXPECT_EQ(written.samples[1].values(), wide);
	EXPECT_EQ(written.samples[0].data[1], 10);
	EXPECT_EQ(written.samples[0].data[2], (qb_ubyte)-30);
	EXPECT_EQ(written.samples[1].data[2], (qb_ubyte)(-2000 & 0xFF));
	EXPECT_EQ(written.samples[1].data[3], (qb_ubyte)((-2000 >> 8) & 0xFF));
}

TEST(XMWriter, NativeInstrumentsKeepTheirSlotsUpToTheLastUsedOne)
{
	XModule module;
	newSong(module);
	// Instrument 2 owns slots 16..31.
	TModuleInstrument& instrument = module.instruments[1];
	// Native XM songs keep each instrument's slots: slots 16 up to the last one used, 25, whose
	// only content is a name, give 10 written samples, the empty ones included.
	instrument.sampleCount = 10;
	for (qb_uint32 note = 0; note < 96; note++)
		instrument.sampleMap[note] = (qb_sword)(16 + (note < 48 ? 0 : 5));
	// Note 95 plays slot 25, so the written map counts from 16: notes 0, 48 and 95 give 0, 5 and
	// 9.
	instrument.sampleMap[95] = 25;
	giveSample(module, 16, ramp(20));
	giveSample(module, 21, ramp(30));
	std::memcpy(module.samples[25].name, "\x01name", 5);
	// Vibrato and fadeout are taken from slot 16, the first: depth 8 is written as 4, rate 4 as 4,
	// fadeout 0x300 as 0x180; slot 21's fadeout is not used.
	module.samples[16].vibratoType = 1;
	module.samples[16].vibratoSweep = 2;
	module.samples[16].vibratoDepth = 8;
	module.samples[16].vibratoRate = 4;
	module.samples[16].fadeout = 0x300;
	module.samples[21].fadeout = 0x500;
	// Instrument 3 claims samples but has neither data nor names.
	module.instruments[2].sampleCount = 3;
	std::memcpy(module.instruments[2].name, "Quiet", 5);
	XMFileLayout layout = saveAndParse(module);

	ASSERT_EQ(layout.instrumentCount, 3);
	const XMFileLayout::Instrument& written = layout.instruments[1];
	ASSERT_EQ(written.sampleCount, 10);
	EXPECT_EQ(written.samples[0].data.size(), 20u);
	EXPECT_EQ(written.samples[5].data.size(), 30u);
	for (qb_uint32 k : {1u, 2u, 3u, 4u, 6u, 7u, 8u, 9u})
		EXPECT_TRUE(written.samples[k].data.empty()) << k;
	EXPECT_EQ(written.samples[9].name.substr(0, 5), "\x01name");
	EXPECT_EQ(written.noteMap[0], 0);
	EXPECT_EQ(written.noteMap[48], 5);
	EXPECT_EQ(written.noteMap[95], 9);
	EXPECT_EQ(written.vibratoType, 1);
	EXPECT_EQ(written.vibratoSweep, 2);
	EXPECT_EQ(written.vibratoDepth, 4);
	EXPECT_EQ(written.vibratoRate, 4);
	EXPECT_EQ(written.fadeout, 0x180);
	EXPECT_EQ(layout.instruments[2].headerSize, 29u);
	EXPECT_EQ(layout.instruments[2].sampleCount, 0);
	EXPECT_EQ(layout.instruments[2].name.substr(0, 5), "Quiet");

	// The instrument's own fadeout where its flags say so.
	instrument.flags |= TModuleInstrument::FLAG_OWN_FADEOUT;
	// With the flag set, the instrument's own 0x1000 is used and halved to 0x800.
	instrument.fadeout = 0x1000;
	EXPECT_EQ(saveAndParse(module).instruments[1].fadeout, 0x800);
}

TEST(XMWriter, OtherSongsListTheSamplesTheNotesPlay)
{
	XModule module;
	newSong(module);
	// From an S3M song only samples that notes 0..95 play and that hold data are listed: 7 lies
	// only on notes 96..119 and 33 has only a name, so 12 and 40 remain, in ascending number.
	module.type = XModule::ModuleType_S3M;
	TModuleInstrument& instrument = module.instruments[0];
	instrument.sampleCount = 1;
	for (qb_uint32 note = 0; note < 120; note++)
		instrument.sampleMap[note] = note < 32 ? 40 : note < 64 ? 12 : note < 96 ? 40 : 7;
	// Both -1 and the dataless sample 33 map to slot 0.
	instrument.sampleMap[70] = -1;
	instrument.sampleMap[71] = 33;
	giveSample(module, 40, ramp(10));
	giveSample(module, 12, ramp(11));
	giveSample(module, 7, ramp(12));
	std::memcpy(module.samples[33].name, "no data", 7);
	XMFileLayout layout = saveAndParse(module);

	const XMFileLayout::Instrument& written = layout.instruments[0];
	ASSERT_EQ(written.sampleCount, 2);
	EXPECT_EQ(written.samples[0].data.size(), 11u);
	EXPECT_EQ(written.samples[1].data.size(), 10u);
	EXPECT_EQ(written.noteMap[0], 1);
	EXPECT_EQ(written.noteMap[32], 0);
	EXPECT_EQ(written.noteMap[64], 1);
	EXPECT_EQ(written.noteMap[70], 0);
	EXPECT_EQ(written.noteMap[71], 0);
}

TEST(XMWriter, InstrumentsKeepTheSixteenSamplesCoveringMostNotes)
{
	XModule module;
	newSong(module);
	module.type = XModule::ModuleType_IT;
	TModuleInstrument& instrument = module.instruments[0];
	// 20 samples exceed the 16 XM allows; the 16 covering the most notes stay.
	instrument.sampleCount = 20;
	// Notes 0..3 play samples 100..103 (one note each), notes 4..95 the
	// samples 104..119 in runs of five or six.
	for (qb_uint32 note = 0; note < 96; note++)
		instrument.sampleMap[note] = (qb_sword)(note < 4 ? 100 + note : 104 + (note - 4) * 16 / 92);
	for (qb_uint32 s = 100; s < 120; s++)
		giveSample(module, s, ramp(8 + s - 100));
	XMFileLayout layout = saveAndParse(module);

	const XMFileLayout::Instrument& written = layout.instruments[0];
	ASSERT_EQ(written.sampleCount, 16);
	for (qb_uint32 k = 0; k < 16; k++)
		EXPECT_EQ(written.samples[k].data.size(), 12u + k);
	// The dropped notes play the sample of the nearest kept note.
	for (qb_uint32 note = 0; note < 4; note++)
		EXPECT_EQ(written.noteMap[note], 0);
	EXPECT_EQ(written.noteMap[95], 15);
}

TEST(XMWriter, MessageIsWrittenAsTextChunk)
{
	XModule module;
	newSong(module);
	module.addSongMessageLine("first line");
	module.addSongMessageLine("second");
	XMFileLayout layout = saveAndParse(module);
	EXPECT_TRUE(layout.hasText);
	// Lines are joined with a carriage return, with none after the last.
	EXPECT_EQ(layout.text, "first line\rsecond");
	EXPECT_EQ(layout.trailingBytes, 0u);
}

namespace
{
	// A song of about 100 KB.
	void bigSong(XModule& module)
	{
		newSong(module);
		module.instruments[0].sampleCount = 1;
		// 100000 8-bit values make the file far larger than the 4096-byte limit below.
		giveSample(module, 0, ramp(100000, 7));
	}
}

TEST(XMWriter, FailedSavesReportFailureAndKeepTheOldFile)
{
	const std::vector<qb_ubyte> oldBytes = {'o', 'l', 'd', ' ', 's', 'o', 'n', 'g'};
	XModule module;
	bigSong(module);

	{
		TempDirectory directory;
		const std::string target = directory.file("song.xm");
		TempDirectory::writeFile(target, oldBytes);
		{
			FileSizeLimit limit(4096);
			// While the limit holds, the save must give -1, leave the eight old bytes unchanged
			// and leave no other file.
			EXPECT_EQ(module.saveExtendedModule(target.c_str()), -1);
		}
		EXPECT_EQ(readFileBytes(target), oldBytes);
		EXPECT_EQ(directory.entries(), std::vector<std::string>{"song.xm"});
	}
	struct stat device;
	// Checked only where /dev/full exists as a character device; every write to it fails for lack
	// of space.
	if (stat("/dev/full", &device) == 0 && S_ISCHR(device.st_mode))
	{
		// A device is written in place, never replaced; this one takes no data.
		EXPECT_EQ(module.saveExtendedModule("/dev/full"), -1);
		ASSERT_EQ(stat("/dev/full", &device), 0);
		EXPECT_TRUE(S_ISCHR(device.st_mode));
	}
	{
		TempDirectory directory;
		// A target inside a directory that does not exist fails without creating anything.
		EXPECT_EQ(module.saveExtendedModule(directory.file("missing/song.xm").c_str()), -1);
		EXPECT_TRUE(directory.entries().empty());
	}
	{
		// The same song saves where nothing stands in the way.
		TempDirectory directory;
		EXPECT_EQ(module.saveExtendedModule(directory.file("song.xm").c_str()), 0);
	}
	// Permissions do not hold back the superuser.
	if (geteuid() != 0)
	{
		TempDirectory directory;
		const std::string target = directory.file("song.xm");
		TempDirectory::writeFile(target, oldBytes);
		// Mode 0500 removes write permission from the directory, so no new file can be created
		// beside the target; the save must fail and the old file must stay as it was.
		ASSERT_EQ(chmod(directory.path().c_str(), 0500), 0);
		EXPECT_EQ(module.saveExtendedModule(target.c_str()), -1);
		EXPECT_EQ(readFileBytes(target), oldBytes);
		EXPECT_EQ(directory.entries(), std::vector<std::string>{"song.xm"});
	}
}

TEST(XMWriter, PatternTooBigForItsSizeFieldFailsTheSave)
{
	XModule module;
	module.createEmptySong(true, true, 64);
	// 256 rows of 64 channels.
	ASSERT_TRUE(module.patterns[0].allocate(256, 64, 2));
	module.header.patternCount = 1;
	// Every event with all five fields: 256 x 64 x 5 bytes.
	for (qb_uint32 row = 0; row < 256; row++)
	{
		for (qb_uint32 channel = 0; channel < 64; channel++)
		{
			qb_ubyte* cell = module.patterns[0].cell(row, channel);
			// All six cell bytes are nonzero, so every event is written with all five fields:
			// 81920 bytes, more than the 16-bit size field of an XM pattern can hold.
			cell[0] = 49;
			cell[1] = 1;
			cell[2] = 0x0C;
			cell[3] = 255;
			cell[4] = 0x01;
			cell[5] = 2;
		}
	}
	TempDirectory directory;
	const std::string target = directory.file("song.xm");
	const std::vector<qb_ubyte> oldBytes = {1, 2, 3};
	TempDirectory::writeFile(target, oldBytes);
	// The save gives -1, and the three old bytes remain the only file.
	EXPECT_EQ(module.saveExtendedModule(target.c_str()), -1);
	EXPECT_EQ(readFileBytes(target), oldBytes);
	EXPECT_EQ(directory.entries(), std::vector<std::string>{"song.xm"});
}
