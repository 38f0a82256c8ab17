/*
 * Tests the MDL loader. Most tests build a song in memory with MDLBuilder, load it with loadBytes
 * or readBytes<LoaderMDL>, and check the XModule it fills: header and channel fields, instruments,
 * sample slots, envelopes and sample data. The helpers in the anonymous namespace make cells, a
 * one-pattern song and sample records, which the tests change before building. They also wrap the
 * loader's static unpackTrack and convertCell, so track unpacking and effect conversion are
 * checked without a file. Later tests cut built files short or add bytes to them to check how
 * chunks that reach past the end are read.
 */
#include "quibbplay/formats/mdl/LoaderMDL.h"
#include "support/formats/MDLBuilder.h"
#include "support/formats/ReaderTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
	// Fills an MDL cell field by field in the order a track stores them. With the defaults,
	// noteCell(49) is note 49 on instrument 1 with no volume or effects.
	MDLCell noteCell(uint8_t note, uint8_t instrument = 1, uint8_t volume = 0, uint8_t effects = 0, uint8_t operand1 = 0, uint8_t operand2 = 0)
	{
		MDLCell cell;
		cell.note = note;
		cell.instrument = instrument;
		cell.volume = volume;
		cell.effects = effects;
		cell.operand1 = operand1;
		cell.operand2 = operand2;
		return cell;
	}

	// A version 1.x song with one pattern of 4 channels and one track.
	MDLBuilder mdlSong(const std::vector<MDLCell>& track = {noteCell(49)})
	{
		MDLBuilder mdl;
		mdl.title = "mdl song";
		// packTrack turns the plain cells into the track's packed bytes, so tests can write tracks
		// as cells.
		mdl.tracks = {MDLBuilder::packTrack(track)};
		// The pattern's first value is its last row; the version 0.x test reads 64 rows from 63.
		// The list gives one track number per channel: track 1, the first in tracks, on channel 0
		// and 0 on the other three.
		mdl.patterns = {{63, {1, 0, 0, 0}}};
		return mdl;
	}

	MDLSampleSpec mdlSample(uint8_t number, const std::string& name, std::vector<uint8_t> data, uint8_t flags = 0)
	{
		MDLSampleSpec sample;
		sample.number = number;
		sample.name = name;
		// The file name is the first 8 characters of the name; version 0.x songs name their
		// samples from it.
		sample.fileName = name.substr(0, 8);
		// A flag bit within 0x0C marks packed or absent data, whose length is not the size of
		// data. The length is therefore left at 0 here, and the tests set it by hand.
		sample.length = flags & 0x0C ? 0 : (uint32_t)data.size();
		sample.flags = flags;
		sample.data = std::move(data);
		return sample;
	}

	// Unpacks a track into a zeroed buffer of TRACK_ROWS cells of TRACK_CELL_SIZE bytes and
	// returns the note byte of each of the first rows rows. ok gets unpackTrack's result, so a
	// refused track still returns whatever notes it left in the buffer.
	std::vector<int> unpacked(const std::vector<uint8_t>& packed, int rows, bool& ok)
	{
		std::vector<qb_ubyte> cells(LoaderMDL::TRACK_ROWS * LoaderMDL::TRACK_CELL_SIZE);
		ok = LoaderMDL::unpackTrack(packed.data(), (qb_uint32)packed.size(), cells.data());
		std::vector<int> notes;
		for (int row = 0; row < rows; row++)
			notes.push_back(cells[row * LoaderMDL::TRACK_CELL_SIZE]);
		return notes;
	}

	// Runs one six-byte track cell through convertCell and returns the eight bytes it writes. As
	// the cases below show, these are the note, the instrument, a volume code and value, then two
	// effect code and value pairs.
	std::vector<int> converted(const MDLCell& in)
	{
		const qb_ubyte trackCell[6] = {in.note, in.instrument, in.volume, in.effects, in.operand1, in.operand2};
		qb_ubyte cell[8];
		LoaderMDL::convertCell(trackCell, TXMCell(cell));
		return std::vector<int>(cell, cell + 8);
	}
}

TEST(LoaderMDL, SongInformationAndChannels)
{
	MDLBuilder mdl = mdlSong();
	mdl.mainVolume = 200;
	mdl.speed = 5;
	mdl.tempo = 140;
	mdl.orders = {0, 0};
	// Settings 0, 127 and 64 give panning 0, 255 and 128, so 127 reaches the top of the 0-255
	// range.
	mdl.channelSettings[0] = 0;
	mdl.channelSettings[1] = 127;
	mdl.channelSettings[2] = 64;
	XModule module;
	ASSERT_EQ(loadBytes(module, mdl.build()), 0);
	EXPECT_EQ(module.type, XModule::ModuleType_MDL);
	EXPECT_STREQ(module.header.title, "mdl song");
	EXPECT_STREQ(module.header.tracker, "Digitracker 3");
	EXPECT_EQ(0, std::memcmp(module.header.signature, "DMDL", 4));
	EXPECT_EQ(module.header.version, 0x11);
	EXPECT_EQ(module.header.mainVolume, 200);
	EXPECT_EQ(module.header.speed, 5);
	EXPECT_EQ(module.header.tempo, 140);
	EXPECT_EQ(module.header.orderCount, 2);
	EXPECT_EQ(module.header.channelCount, 4);
	EXPECT_EQ(module.header.panning[0], 0);
	EXPECT_EQ(module.header.panning[1], 255);
	EXPECT_EQ(module.header.panning[2], 128);
	// The volume column and the two effect pairs count as three effect columns.
	EXPECT_EQ(module.patterns[0].effectColumns, 3);
	EXPECT_EQ(cellOf(module, 0, 0, 0)[0], 49);
	EXPECT_TRUE(songKeepsInvariants(module));

	struct Case
	{
		std::vector<int> off;
		int channels;
	};
	// Bit 0x80 turns a channel off, and the count runs to the last channel left on. Channels 29-31
	// off give 29, a gap at channel 4 still gives 32, and all 32 off give 1, not 0.
	const Case cases[] = {{{29, 30, 31}, 29}, {{4}, 32}, {{}, 32}, {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18,
		19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31}, 1}};
	for (const Case& c : cases)
	{
		// Every case starts from all channels on, so no channel turned off by an earlier case
		// stays off.
		std::fill(mdl.channelSettings, mdl.channelSettings + 32, 0);
		for (int channel : c.off)
			mdl.channelSettings[channel] = 0x80;
		// The patterns take the final channel count, also when they come first.
		mdl.chunkOrder = {"PA", "TR", "IN"};
		ASSERT_EQ(loadBytes(module, mdl.build()), 0);
		EXPECT_EQ(module.header.channelCount, c.channels);
		EXPECT_EQ(module.patterns[0].channels, c.channels);
	}
}

TEST(LoaderMDL, VersionsAndChunkErrors)
{
	struct Case
	{
		uint8_t version;
		qb_sint32 result;
	};
	// Versions up to 0x1F load; 0x20 is refused as malformed.
	for (const Case& c : {Case{0x11, 0}, Case{0x05, 0}, Case{0x1F, 0}, Case{0x20, MODULE_LOAD_MALFORMED}})
	{
		MDLBuilder mdl = mdlSong();
		mdl.version = c.version;
		XModule module;
		EXPECT_EQ(readBytes<LoaderMDL>(module, mdl.build()), c.result) << std::hex << (int)c.version;
	}

	XModule module;
	MDLBuilder mdl = mdlSong();
	// Instruments are numbered from 1, and number 0 makes the file malformed.
	mdl.instruments = {{0, "zero", {}}};
	EXPECT_EQ(readBytes<LoaderMDL>(module, mdl.build()), MODULE_LOAD_MALFORMED) << "instrument number 0";

	mdl = mdlSong();
	mdl.tracks = {std::vector<uint8_t>(2049, 0)};
	EXPECT_EQ(readBytes<LoaderMDL>(module, mdl.build()), MODULE_LOAD_MALFORMED) << "a packed track over 2048 bytes";
	// 0x07 asks for a note byte, but the track ends before it.
	mdl.tracks = {{0x07}};
	EXPECT_EQ(readBytes<LoaderMDL>(module, mdl.build()), MODULE_LOAD_MALFORMED) << "a note byte missing";

	mdl = mdlSong();
	mdl.version = 0x05;
	mdl.samples = {mdlSample(0, "zero", {1, 2})};
	EXPECT_EQ(readBytes<LoaderMDL>(module, mdl.build()), MODULE_LOAD_MALFORMED) << "version 0.x sample number 0";

	// Each range plays every record of its sample number from slots of its
	// own: 16 instruments of 16 ranges over 17 records ask for 4352 slots.
	// Records that no range names hold blocks until the slots are made;
	// with 200 of them the song's blocks run out before its slots do.
	for (const uint32_t unnamed : {0, 200})
	{
		mdl = mdlSong();
		// The unnamed records come first, ahead of the 17 records of sample number 1 that every
		// range names.
		mdl.samples.assign(unnamed, mdlSample(2, "unnamed", {1, 2}));
		mdl.samples.resize(unnamed + 17, mdlSample(1, "named", {3, 4}));
		for (uint8_t i = 1; i <= 16; i++)
			mdl.instruments.push_back({i, "crowded", std::vector<std::vector<uint8_t>>(16, mdlRange(1, 119))});
		EXPECT_EQ(readBytes<LoaderMDL>(module, mdl.build()), MODULE_LOAD_MALFORMED) << "more sample slots than a song holds, " << unnamed;
	}

	// Unknown chunks are passed over by their length.
	mdl = mdlSong();
	// The chunk goes into the built bytes after the first five, ahead of the song's own chunks.
	std::vector<uint8_t> bytes = mdl.build();
	// A chunk with id XX and length 3 whose content looks like the start of an IN chunk. The load
	// only comes out right if those bytes are skipped by the length, not read as a chunk.
	const std::vector<uint8_t> unknown = {'X', 'X', 3, 0, 0, 0, 'I', 'N', 0};
	bytes.insert(bytes.begin() + 5, unknown.begin(), unknown.end());
	ASSERT_EQ(loadBytes(module, bytes), 0);
	EXPECT_STREQ(module.header.title, "mdl song");
}

TEST(LoaderMDL, TrackUnpacking)
{
	struct Case
	{
		const char* what;
		std::vector<uint8_t> packed;
		std::vector<int> notes;
		bool ok;
	};
	// In these cases a command byte's low two bits pick the action and its upper six bits a count
	// n. 0x04 (action 0, n 1) gives n+1 = 2 empty rows, 0x05 repeats the last row twice, 0x0A
	// copies row 2, and 0x07 (action 3) is a cell whose fields follow, here a note byte only. Each
	// 0xFC gives 64 empty rows, so four fill 256 rows and the 0x00 after them would make row 257.
	const Case cases[] = {
		{"a note, repeated twice", {0x07, 30, 0x05}, {30, 30, 30, 0}, true},
		{"a copy of row 2", {0x07, 1, 0x07, 2, 0x07, 3, 0x0A}, {1, 2, 3, 3}, true},
		{"empty rows", {0x04, 0x07, 5}, {0, 0, 5, 0}, true},
		{"a repeat in row 0 repeats an empty cell", {0x01, 0x07, 9}, {0, 9, 0, 0}, true},
		{"fields end early", {0x07}, {0, 0, 0, 0}, false},
		{"257 rows", {0xFC, 0xFC, 0xFC, 0xFC, 0x00}, {0, 0, 0, 0}, false},
		{"256 rows", {0xFC, 0xFC, 0xFC, 0xFC}, {0, 0, 0, 0}, true},
	};
	for (const Case& c : cases)
	{
		bool ok = false;
		// Only the first four rows are compared.
		EXPECT_EQ(unpacked(c.packed, 4, ok), c.notes) << c.what;
		EXPECT_EQ(ok, c.ok) << c.what;
	}
	bool ok = false;
	// A round trip through packTrack: a cell with note 0, then a cell with every field set, whose
	// note must unpack in row 1.
	EXPECT_EQ(unpacked(MDLBuilder::packTrack({noteCell(0), noteCell(7, 2, 3, 0x21, 4, 5)}), 2, ok), (std::vector<int>{0, 7}));
	EXPECT_TRUE(ok);
}

TEST(LoaderMDL, CellConversion)
{
	struct Case
	{
		MDLCell in;
		std::vector<int> cell;
	};
	// Notes up to 120 pass through, 121 is key off and drops the volume column, and 255 becomes
	// 121. A nonzero volume gives volume code 0x0C, and volumes 1, 128 and 255 become values 0,
	// 127 and 255.
	const Case cases[] = {
		{noteCell(120, 3), {120, 3, 0, 0, 0, 0, 0, 0}},
		{noteCell(121, 3, 200), {121, 3, 0, 0, 0, 0, 0, 0}},   // key off, no volume column
		{noteCell(255, 0), {121, 0, 0, 0, 0, 0, 0, 0}},
		{noteCell(0, 0, 1), {0, 0, 0x0C, 0, 0, 0, 0, 0}},
		{noteCell(0, 0, 255), {0, 0, 0x0C, 255, 0, 0, 0, 0}},
		{noteCell(0, 0, 128), {0, 0, 0x0C, 127, 0, 0, 0, 0}},
		{noteCell(0, 0, 0, 0xE1, 0x05, 0x22), {0, 0, 0, 0, 0x43, 0x05, 0x1E, 0x22}},
		{noteCell(0, 0, 0, 0x0E, 0xF3, 0x80), {0, 0, 0, 0, 0x1F, 0x80, 0x00, 3}},
		{noteCell(0, 0, 0, 0x1E, 0xF3, 0x80), {0, 0, 0, 0, 0x1F, 0x80, 0x45, 0x80}}, // the second overwrites EFx's pair
		{noteCell(0, 0, 0, 0xE3, 0x10, 0xF7), {0, 0, 0, 0, 0x1F, 0x10, 0x00, 7}},   // a second EFx overwrites the first
		{noteCell(0, 0, 0, 0x21, 1, 2), {0, 0, 0, 0, 0x43, 1, 0x46, 2}},
		{noteCell(0, 0, 0, 0x32, 1, 2), {0, 0, 0, 0, 0x44, 1, 0x1B, 2}},
		{noteCell(0, 0, 0, 0x43, 1, 2), {0, 0, 0, 0, 0x03, 1, 0x07, 2}},
		{noteCell(0, 0, 0, 0x54, 1, 2), {0, 0, 0, 0, 0x04, 1, 0, 0}},
		{noteCell(0, 0, 0, 0x05, 1, 2), {0, 0, 0, 0, 0x20, 1, 0, 0}},
		{noteCell(0, 0, 0, 0x96, 1, 2), {0, 0, 0, 0, 0, 0, 0, 0}},
		{noteCell(0, 0, 0, 0x7A, 1, 2), {0, 0, 0, 0, 0, 0, 0x16, 2}},
		{noteCell(0, 0, 0, 0x88, 127, 255), {0, 0, 0, 0, 0x08, 255, 0x08, 0}},     // low 8 bits of 510
		{noteCell(0, 0, 0, 0xCC, 0, 1), {0, 0, 0, 0, 0x10, 0, 0x10, 0}},           // C00 gives 0
		{noteCell(0, 0, 0, 0xBD, 5, 6), {0, 0, 0, 0, 0x0D, 5, 0x0B, 6}},
		{noteCell(0, 0, 0, 0xFF, 5, 6), {0, 0, 0, 0, 0x1C, 5, 0x1C, 6}},
		{noteCell(0, 0, 0, 0xEE, 0x2A, 0xB1), {0, 0, 0, 0, 0x1E, 0x2A, 0x1E, 0xB1}},
		{noteCell(0, 0, 0, 0xEE, 0x6A, 0xC1), {0, 0, 0, 0, 0x36, 0xA, 0x3C, 1}},
		{noteCell(0, 0, 0, 0xEE, 0x3A, 0x01), {0, 0, 0, 0, 0, 0, 0, 0}},
	};
	// The effects byte holds two effects: the low nibble goes with operand1 into the first pair,
	// the high nibble with operand2 into the second. The same effect can give a different code in
	// each pair, as effect 2 gives 0x44 first (0x32) but 0x46 second (0x21). Effects 6 and 9 are
	// dropped with their operands. For E the operand's upper nibble can pick the code, as E6x
	// gives 0x36 with x. On a failure the effects byte and both operands are printed in hex.
	for (const Case& c : cases)
		EXPECT_EQ(converted(c.in), c.cell) << std::hex << (int)c.in.effects << " " << (int)c.in.operand1 << " " << (int)c.in.operand2;
}

// Version 1.x: note ranges onto sample slots, every slot with its own data,
// the flat default envelope and envelope numbers outside their lists.
TEST(LoaderMDL, InstrumentsRangesAndEnvelopes)
{
	MDLBuilder mdl = mdlSong();
	MDLInstrumentSpec piano;
	piano.number = 1;
	piano.name = "piano";
	// The first two values of mdlRange are the record number and the last note of the range. Notes
	// 0-11 play record 2 and notes 12-119 play record 1, as the sampleMap checks below show.
	piano.ranges = {mdlRange(2, 11, 255, 0x00), mdlRange(1, 119, 1, 0x80 | 0x40 | 1, 127, 0x80 | 0x40 | 0), mdlRange(9, 130)};
	piano.ranges[1][13] = 0x80 | 5; // frequency envelope 6, beyond its list
	// Range bytes 6-7 give the fadeout 0x1234, low byte first. Bytes 8-11 give the vibrato rate,
	// depth, sweep and type checked below.
	piano.ranges[1][8] = 11;
	piano.ranges[1][9] = 12;
	piano.ranges[1][10] = 13;
	piano.ranges[1][11] = 2;
	piano.ranges[1][6] = 0x34;
	piano.ranges[1][7] = 0x12;
	MDLInstrumentSpec strings;
	strings.number = 3;
	strings.name = "strings";
	strings.ranges = {mdlRange(1, 119, 128, 0x80 | 40)}; // volume envelope 41: beyond the list
	mdl.instruments = {piano, strings};
	// The second record is 16-bit (flag 0x01). Its six bytes are three values, and its loop of 2
	// and 4 bytes becomes 1 and 2 values.
	mdl.samples = {mdlSample(1, "one", {1, 2, 3, 4}), mdlSample(2, "two", {5, 6, 7, 8, 9, 10}, 0x01)};
	mdl.samples[1].loopStart = 2;
	mdl.samples[1].loopLength = 4;
	mdl.samples[0].rate = 16726;
	// Envelope 1 of the volume list. x counts from 0 by the deltas after the first point (0, 10,
	// 20), and y is scaled from 0-63 to 0-256, so 32 gives 32 x 256 / 63 = 130. The byte 0x21
	// gives loop start 1 and loop end 2, and the low bits of 0x30 | 2 give sustain point 2.
	mdl.envelopes[0] = {MDLBuilder::envelope(1, {{1, 63}, {10, 32}, {10, 0}}, 0x30 | 2, 0x21)};
	// The panning envelope's sustain point 3 lies past its single point, so only TYPE_ON is kept.
	mdl.envelopes[1] = {MDLBuilder::envelope(0, {{1, 99}}, 0x10 | 3)};
	XModule module;
	ASSERT_EQ(loadBytes(module, mdl.build()), 0);

	// Instruments are numbered 1 and 3, so number 2 exists as an empty instrument with sampleCount
	// 0.
	EXPECT_EQ(module.header.instrumentCount, 3) << "the number of the last instrument read";
	EXPECT_EQ(module.header.sampleCount, 3);
	const TModuleInstrument& first = module.instruments[0];
	EXPECT_STREQ(first.name, "piano");
	EXPECT_EQ(first.sampleCount, 3);
	EXPECT_EQ(first.sampleMap[0], 0);
	EXPECT_EQ(first.sampleMap[11], 0);
	EXPECT_EQ(first.sampleMap[12], 1);
	EXPECT_EQ(first.sampleMap[119], 1);
	EXPECT_EQ(module.instruments[1].sampleCount, 0);
	EXPECT_EQ(module.instruments[2].sampleMap[60], 2);

	// Slots are made in the order the ranges are read, not by record number. The piano's first
	// range names record 2, so "two" is slot 0.
	const TXMSample& two = module.samples[0];
	EXPECT_STREQ(two.name, "two");
	EXPECT_TRUE(two.is16Bit());
	EXPECT_EQ(two.length, 3u);
	EXPECT_EQ(two.loopStart, 1u);
	EXPECT_EQ(two.loopLength, 2u);
	EXPECT_EQ(valuesOf(two), (std::vector<int>{0x0605, 0x0807, 0x0A09}));
	EXPECT_EQ(two.volumeEnvelope, 3) << "bit 7 clear: the appended default";
	EXPECT_EQ(two.flags, 0);
	// Range 1's envelope bytes have bit 7 set, so its envelopes are used. The sample fields count
	// from 1 with 0 for none: list entry 1 is volume envelope 2 and panning entry 0 is panning
	// envelope 1.
	const TXMSample& one = module.samples[1];
	EXPECT_EQ(one.volume, 0);
	EXPECT_EQ(one.flags, TXMSample::FLAG_SET_VOLUME | TXMSample::FLAG_SET_PANNING);
	EXPECT_EQ(one.volumeEnvelope, 2);
	EXPECT_EQ(one.panningEnvelope, 1);
	EXPECT_EQ(one.frequencyEnvelope, 0) << "beyond its list: none";
	EXPECT_EQ(one.panning, 255);
	EXPECT_EQ(one.relativeNote, 12);
	EXPECT_EQ(one.fadeout, 0x1234);
	EXPECT_EQ(one.vibratoRate, 11);
	EXPECT_EQ(one.vibratoDepth, 12);
	EXPECT_EQ(one.vibratoSweep, 13);
	EXPECT_EQ(one.vibratoType, 2);
	// One record in two ranges: two blocks with the same values.
	const TXMSample& copy = module.samples[2];
	EXPECT_EQ(copy.volumeEnvelope, 3) << "beyond the list: the default";
	EXPECT_NE(copy.data, one.data);
	EXPECT_EQ(valuesOf(copy), (std::vector<int>{1, 2, 3, 4}));
	EXPECT_EQ(valuesOf(one), (std::vector<int>{1, 2, 3, 4}));
	EXPECT_EQ(first.sampleMap[119], 1);

	// The list holds entry 0, the song's envelope 1 and the flat default appended after it.
	ASSERT_EQ(module.envelopeCount[XModule::EnvelopeVolume], 3u);
	EXPECT_EQ(module.header.volumeEnvelopeCount, 3);
	EXPECT_EQ(module.header.panningEnvelopeCount, 1);
	EXPECT_EQ(module.header.frequencyEnvelopeCount, 0);
	const TEnvelope& shaped = module.envelopes[XModule::EnvelopeVolume][1];
	ASSERT_EQ(shaped.pointCount, 3);
	EXPECT_EQ(shaped.points[0].x, 0);
	EXPECT_EQ(shaped.points[0].y, 256);
	EXPECT_EQ(shaped.points[1].x, 10);
	EXPECT_EQ(shaped.points[1].y, 130);
	EXPECT_EQ(shaped.points[2].x, 20);
	EXPECT_EQ(shaped.points[2].y, 0);
	EXPECT_EQ(shaped.type, TEnvelope::TYPE_ON | TEnvelope::TYPE_SUSTAIN | TEnvelope::TYPE_LOOP);
	EXPECT_EQ(shaped.sustainStart, 2);
	EXPECT_EQ(shaped.loopStart, 1);
	EXPECT_EQ(shaped.loopEnd, 2);
	// The flat default is the envelope that samples with bit 7 clear, or with a number beyond the
	// list, point to.
	const TEnvelope& flat = module.envelopes[XModule::EnvelopeVolume][2];
	EXPECT_EQ(flat.pointCount, 2);
	EXPECT_EQ(flat.points[1].x, 128);
	EXPECT_EQ(flat.points[1].y, 256);
	EXPECT_EQ(flat.type, 5);
	EXPECT_EQ(flat.loopEnd, 1);
	const TEnvelope& panning = module.envelopes[XModule::EnvelopePanning][0];
	EXPECT_EQ(panning.points[0].y, 256) << "y above 63 is 63";
	EXPECT_EQ(panning.type, TEnvelope::TYPE_ON) << "a sustain point beyond the points";
	EXPECT_TRUE(songKeepsInvariants(module));
}

TEST(LoaderMDL, Version0SamplesAreInstruments)
{
	MDLBuilder mdl = mdlSong();
	mdl.version = 0x05;
	// One channel playing track 1; the last row 63 gives 64 rows.
	mdl.patterns = {{63, {1}}};
	// Records numbered 3 and 1 become instruments 3 and 1, so the instrument count is 3. The
	// samples keep file order, with the third sample's record first.
	mdl.samples = {mdlSample(3, "third sample", {1, 2, 3}), mdlSample(1, "first", {4, 5}, 0x02)};
	mdl.samples[0].volume = 0;
	mdl.samples[0].loopLength = 2;
	// Flags 0x02 give a ping-pong loop, checked below as TYPE_LOOP_PINGPONG.
	mdl.samples[0].flags = 0x02;
	XModule module;
	ASSERT_EQ(loadBytes(module, mdl.build()), 0);
	EXPECT_EQ(module.header.instrumentCount, 3);
	EXPECT_EQ(module.header.sampleCount, 2);
	EXPECT_EQ(module.patterns[0].rows, 64);
	EXPECT_STREQ(module.instruments[2].name, "third sample");
	// Instrument 3 plays slot 0 and instrument 1 plays slot 1, each over its whole note range.
	EXPECT_EQ(module.instruments[2].sampleMap[0], 0);
	EXPECT_EQ(module.instruments[0].sampleMap[119], 1);
	EXPECT_STREQ(module.samples[0].name, "third sa") << "the 8-byte file name";
	EXPECT_EQ(module.samples[0].volume, 0) << "volume 0 stays 0";
	EXPECT_EQ(module.samples[1].volume, 255);
	EXPECT_EQ(module.samples[0].type, TXMSample::TYPE_LOOP_PINGPONG);
	EXPECT_EQ(valuesOf(module.samples[1]), (std::vector<int>{4, 5}));
	EXPECT_TRUE(songKeepsInvariants(module));
}

TEST(LoaderMDL, PackedAndMissingSampleData)
{
	const std::vector<int> eight = {0, 5, -3, 100, -128, 127, 40, 40};
	const std::vector<int> wide = {0, 1000, -1000, 32767, -32768, 12345};
	MDLBuilder mdl = mdlSong();
	MDLInstrumentSpec instrument;
	instrument.ranges = {mdlRange(1, 10), mdlRange(2, 20), mdlRange(3, 30), mdlRange(4, 119)};
	mdl.instruments = {instrument};
	// Flags 0x04 pack 8-bit data, 0x09 packs 16-bit data (0x01 marks 16-bit), and 0x0C means no
	// data. The plain record last only reads right if the data size of each packed record leads to
	// where the next one starts.
	mdl.samples = {mdlSample(1, "packed8", MDLBuilder::packSample(eight, false), 0x04),
		mdlSample(2, "packed16", MDLBuilder::packSample(wide, true), 0x09), mdlSample(3, "absent", {}, 0x0C),
		mdlSample(4, "plain", {7, 8})};
	// The lengths of packed records are the unpacked sizes in bytes: 8 for eight 8-bit values, and
	// 6 x 2 = 12 for six 16-bit values.
	mdl.samples[0].length = (uint32_t)eight.size();
	mdl.samples[1].length = (uint32_t)wide.size() * 2;
	// A length of 100 with no data; packing 3 loads as an empty sample.
	mdl.samples[2].length = 100;
	XModule module;
	ASSERT_EQ(loadBytes(module, mdl.build()), 0);
	std::vector<int> values = valuesOf(module.samples[0]);
	EXPECT_EQ(values, eight);
	EXPECT_EQ(valuesOf(module.samples[1]), wide);
	EXPECT_EQ(module.samples[2].length, 0u) << "packing 3: no data";
	EXPECT_EQ(valuesOf(module.samples[3]), (std::vector<int>{7, 8})) << "the packed sizes were kept to";
	EXPECT_TRUE(songKeepsInvariants(module));
}

// A chunk that runs past the end of the file is read as far as it goes
// when it is the first of its kind: the song's own, cut short. One of a
// kind the song already has is not read: a SAUCE record behind a song
// starts as a sample data chunk.
TEST(LoaderMDL, ChunksCutByTheEndOfTheFile)
{
	MDLBuilder mdl = mdlSong();
	MDLInstrumentSpec instrument;
	instrument.ranges = {mdlRange(1, 119)};
	mdl.instruments = {instrument};
	std::vector<uint8_t> data;
	for (uint8_t i = 0; i < 40; i++)
		data.push_back((uint8_t)(i + 1));
	mdl.samples = {mdlSample(1, "plain", data)};
	const std::vector<uint8_t> bytes = mdl.build();
	ASSERT_EQ(std::vector<uint8_t>(bytes.end() - data.size(), bytes.end()), data) << "the sample data end the file";

	XModule module;
	// Cutting 10 bytes leaves 30 of the 40 data bytes in the file, and those 30 must load as they
	// stand.
	ASSERT_EQ(loadBytes(module, std::vector<uint8_t>(bytes.begin(), bytes.end() - 10)), 0);
	const std::vector<int> values = valuesOf(module.samples[0]);
	ASSERT_GE(values.size(), 30u);
	EXPECT_EQ(std::vector<int>(values.begin(), values.begin() + 30), std::vector<int>(data.begin(), data.begin() + 30));

	std::vector<uint8_t> tailed = bytes;
	// An SA chunk that claims 100 bytes while only 4 follow. The song already has its sample data,
	// so this chunk is passed over and the first one's values load unchanged.
	const std::vector<uint8_t> secondData = {'S', 'A', 100, 0, 0, 0, 0x55, 0x55, 0x55, 0x55};
	tailed.insert(tailed.end(), secondData.begin(), secondData.end());
	ASSERT_EQ(loadBytes(module, tailed), 0);
	EXPECT_EQ(valuesOf(module.samples[0]), std::vector<int>(data.begin(), data.end()));
}

// A song whose file ends inside its packed sample data loads with the
// values whose codes the file holds whole; the rest is silent.
TEST(LoaderMDL, PackedSampleCutByTheEndOfTheFile)
{
	for (bool sixteenBit : {false, true})
	{
		SCOPED_TRACE(sixteenBit);
		std::vector<int> values;
		// Values spread over -128..127 for 8-bit and -32768..32767 for 16-bit, so the packed codes
		// vary from value to value.
		for (int i = 0; i < 300; i++)
			values.push_back(sixteenBit ? (i * 4099 + i * i * 31) % 65536 - 32768 : (i * 37 + i * i) % 256 - 128);
		MDLBuilder mdl = mdlSong();
		MDLInstrumentSpec instrument;
		instrument.ranges = {mdlRange(1, 119)};
		mdl.instruments = {instrument};
		mdl.samples = {mdlSample(1, "packed", MDLBuilder::packSample(values, sixteenBit), sixteenBit ? 0x09 : 0x04)};
		mdl.samples[0].length = (uint32_t)(values.size() * (sixteenBit ? 2 : 1));
		const std::vector<uint8_t> bytes = mdl.build();
		// The packed data end the built file, so they start this many bytes before its end.
		const size_t dataAt = bytes.size() - mdl.samples[0].data.size();
		XModule module;
		ASSERT_EQ(loadBytes(module, bytes), 0);
		ASSERT_EQ(valuesOf(module.samples[0]), values);

		long previous = 0;
		// Each cut ends the file one byte further into the data. The count of leading whole values
		// must never fall as more bytes are kept.
		for (size_t at = dataAt; at < bytes.size(); at++)
		{
			ASSERT_EQ(loadBytes(module, std::vector<uint8_t>(bytes.begin(), bytes.begin() + (long)at)), 0) << "cut at " << at;
			const long kept = wholeValuesThenSilence(valuesOf(module.samples[0]), values);
			EXPECT_GE(kept, previous) << "cut at " << at;
			previous = kept;
		}
		// The last byte holds at most one whole code and the end of another.
		EXPECT_GE(previous, (long)values.size() - 2);
	}
}
