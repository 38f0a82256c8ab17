/*
 * Tests the Impulse Tracker loader on songs that ITBuilder writes, most of them started by
 * sampleModeIT's one-sample, one-pattern song. The tests cover header flags and scaling, samples
 * turned into instruments when the instrument flag is off, the new and old instrument layouts with
 * their envelopes, sample fields, and signedness chosen by version and convert flags. Further
 * tests check compressed samples made by ITSampleEncoder, including cut and damaged data, packed
 * patterns and the channel count, the note, volume-column and command tables, the song message and
 * limits on channels, rows and record tags.
 */
#include "support/formats/ITBuilder.h"
#include "support/formats/ITSampleEncoder.h"
#include "quibbplay/formats/it/LoaderIT.h"
#include "support/formats/ReaderTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
	// Rows go through ITBuilder::pack, so the events are stored as packed pattern data.
	ITPatternSpec itPattern(const std::vector<ITEventSpec>& events, int rows = 64)
	{
		ITPatternSpec spec;
		spec.rows = (uint16_t)rows;
		spec.packed = ITBuilder::pack(events, rows);
		return spec;
	}

	ITSampleSpec itSample(const std::string& name, std::vector<uint8_t> data, uint8_t flags = 0x01)
	{
		ITSampleSpec sample;
		sample.name = name;
		sample.flags = flags;
		// With bit 0x02 set the data are 16-bit and the length counts pairs of bytes: four bytes
		// give a length of 2.
		sample.length = (uint32_t)((flags & 0x02) ? data.size() / 2 : data.size());
		sample.data = std::move(data);
		return sample;
	}

	// A sample-mode song (no instruments) with one pattern.
	ITBuilder sampleModeIT()
	{
		ITBuilder it;
		it.title = "it song";
		// Flags 0x09 lack the 0x04 that NewLayoutInstruments adds to read instruments, so this
		// song plays its samples directly.
		it.flags = 0x09;
		it.orders = {0, 255};
		it.samples.push_back(itSample("one", {1, 2, 3, 4}));
		it.patterns.push_back(itPattern({itEvent(0, 0, 60, 1)}));
		return it;
	}
}

TEST(LoaderIT, HeaderFields)
{
	ITBuilder it = sampleModeIT();
	it.orders = {0, 254, 0, 255, 0};
	it.globalVolume = 64;
	it.speed = 4;
	it.tempo = 140;
	it.channelPanning[0] = 0;
	it.channelPanning[1] = 64;
	it.channelPanning[2] = 100;
	it.channelPanning[3] = 32 | 128;
	// The only event sits on channel 3, which makes the channel count 4. Channel panning 64 reads
	// as 255.
	it.patterns[0] = itPattern({itEvent(0, 3, 60)});
	XModule module;
	ASSERT_EQ(readBytes<LoaderIT>(module, it.build()), 0);
	EXPECT_EQ(0, std::memcmp(module.header.signature, "IMPM", 4));
	EXPECT_STREQ(module.header.title, "it song");
	EXPECT_STREQ(module.header.tracker, "Impulse Tracker");
	EXPECT_EQ(module.header.frequencyTable, 1);
	// Global volume 64 reads as 128; the 200 set below is held at 255.
	EXPECT_EQ(module.header.mainVolume, 128);
	EXPECT_EQ(module.header.speed, 4);
	EXPECT_EQ(module.header.tempo, 140);
	EXPECT_EQ(module.header.relativeNoteOffset, -12);
	EXPECT_EQ(module.header.flags, TModuleHeader::FLAG_IMPULSE_TRACKER | TModuleHeader::FLAG_SCREAM_TRACKER3_RULES | TModuleHeader::FLAG_SHARE_COLUMN_1 | TModuleHeader::FLAG_SCREAM_TRACKER_FAMILY |
		TModuleHeader::FLAG_IT_NEW_EFFECTS | TModuleHeader::FLAG_IT_SEPARATE_GXX_MEMORY);
	EXPECT_EQ(module.header.orderCount, 3) << "up to the first 255";
	EXPECT_EQ(module.header.orders[1], 254) << "skip markers stay until validation";
	EXPECT_EQ(module.header.channelCount, 4);
	EXPECT_EQ(std::vector<int>(module.header.panning, module.header.panning + 4), (std::vector<int>{0, 255, 128, 128}))
		<< "surround and disabled channels play in the centre";

	// Bits 0x10 and 0x20 in place of 0x09 swap the new-effects and separate-Gxx flags for
	// compatible Gxx and set the frequency table to 0.
	it.flags = 0x10 | 0x20;
	it.globalVolume = 200;
	ASSERT_EQ(readBytes<LoaderIT>(module, it.build()), 0);
	EXPECT_EQ(module.header.flags, TModuleHeader::FLAG_IMPULSE_TRACKER | TModuleHeader::FLAG_SCREAM_TRACKER3_RULES | TModuleHeader::FLAG_SHARE_COLUMN_1 | TModuleHeader::FLAG_SCREAM_TRACKER_FAMILY | TModuleHeader::FLAG_IT_COMPATIBLE_GXX);
	EXPECT_EQ(module.header.frequencyTable, 0);
	EXPECT_EQ(module.header.mainVolume, 255);
}

TEST(LoaderIT, SampleModeGivesEachSampleAnInstrument)
{
	ITBuilder it = sampleModeIT();
	it.samples.clear();
	for (int j = 0; j < 5; j++)
		it.samples.push_back(itSample("s" + std::to_string(j), {(uint8_t)j, 1}));
	it.instruments.push_back(ITInstrumentSpec()); // ignored without the instrument flag
	XModule module;
	// Each of the five samples becomes an instrument of its own, whose map sends notes 0 and 119
	// to it, with no envelope.
	ASSERT_EQ(loadBytes(module, it.build()), 0);
	EXPECT_EQ(module.type, XModule::ModuleType_IT);
	EXPECT_EQ(module.header.instrumentCount, 5);
	EXPECT_EQ(module.header.sampleCount, 5);
	for (int j = 0; j < 5; j++)
	{
		EXPECT_EQ(module.instruments[j].sampleCount, 1);
		EXPECT_EQ(module.instruments[j].sampleMap[0], j);
		EXPECT_EQ(module.instruments[j].sampleMap[119], j);
		EXPECT_EQ(module.instruments[j].volumeEnvelope, 0);
		// Names are compared over 26 characters: the two-character name followed by 24 blanks.
		EXPECT_EQ(std::string(module.instruments[j].name, 26), "s" + std::to_string(j) + std::string(24, ' '))
			<< "NUL bytes of names become blanks";
	}
	EXPECT_EQ(module.envelopeCount[XModule::EnvelopeVolume], 0u);
	EXPECT_TRUE(songKeepsInvariants(module));
}

TEST(LoaderIT, NewLayoutInstruments)
{
	ITBuilder it = sampleModeIT();
	// Adding 0x04 to 0x09 makes the loader read the instrument records.
	it.flags = 0x0D;
	it.samples.push_back(itSample("two", {5, 6}));
	it.samples.push_back(itSample("three", {7, 8}));
	ITInstrumentSpec in;
	in.name = "piano";
	in.newNoteAction = 2;
	in.duplicateCheckType = 1;
	in.duplicateCheckAction = 7;
	in.fadeout = 100;
	in.globalVolume = 64;
	in.filterCutoff = 0x90;
	in.filterResonance = 0x85;
	// Note table entries are {note, sample}. Sample 3 maps to module index 2 and sample 0 to none.
	// Notes 255 and 130 leave the sample map at −1 and the note map at 255.
	in.noteTable[60] = {60, 3};
	in.noteTable[61] = {60, 0};
	in.noteTable[62] = {255, 2};
	in.noteTable[63] = {130, 2};
	in.volume.flags = 0x05;
	// Points are {value, tick}: volume 64 and 32 read as 256 and 128. Panning −32, 32 and 0 read
	// as 0, 256 and 128, shifted by 32 before the same × 4.
	in.volume.points = {{0, 0}, {64, 10}, {32, 20}};
	in.volume.sustainBegin = 2;
	in.volume.sustainEnd = 2;
	in.panning.flags = 0x07;
	in.panning.points = {{-32, 0}, {32, 5}, {0, 9}};
	in.panning.loopBegin = 0;
	in.panning.loopEnd = 2;
	in.panning.sustainBegin = 2;
	in.panning.sustainEnd = 4;
	in.pitch.flags = 0x81;
	in.pitch.points = {{0, 0}, {16, 100}};
	it.instruments.push_back(in);
	ITInstrumentSpec second;
	second.fadeout = 2000;
	second.volume.points = {{100, 0}, {-5, 1}};
	it.instruments.push_back(second);
	XModule module;
	ASSERT_EQ(loadBytes(module, it.build()), 0);
	EXPECT_EQ(module.header.instrumentCount, 2);
	const TModuleInstrument& piano = module.instruments[0];
	EXPECT_EQ(std::string(piano.name, 5), "piano");
	EXPECT_EQ(piano.name[5], ' ');
	EXPECT_EQ(piano.flags, TModuleInstrument::FLAGS_IT | (2 << TModuleInstrument::NEW_NOTE_ACTION_SHIFT) | (1 << TModuleInstrument::DUPLICATE_CHECK_TYPE_SHIFT)) << "a duplicate check action above 3 counts as 0";
	// The fadeout is 100 × 64 = 6400; the second instrument's 2000 × 64 = 128000 passes 0xFFFF.
	EXPECT_EQ(piano.fadeout, 6400);
	EXPECT_EQ(module.instruments[1].fadeout, 0xFFFF) << "fadeout × 64 is capped";
	EXPECT_EQ(piano.globalVolume, 128);
	EXPECT_EQ(piano.filterCutoff, 0x90);
	EXPECT_EQ(piano.filterResonance, 0x85);
	EXPECT_EQ(piano.sampleMap[60], 2);
	EXPECT_EQ(piano.noteMap[60], 60);
	EXPECT_EQ(piano.sampleMap[61], -1);
	EXPECT_EQ(piano.sampleMap[62], -1);
	EXPECT_EQ(piano.noteMap[62], 255);
	EXPECT_EQ(piano.sampleMap[63], -1) << "a note beyond the keyboard plays nothing";
	EXPECT_EQ(piano.noteMap[63], 255);
	EXPECT_EQ(piano.sampleMap[0], 0);
	EXPECT_EQ(piano.noteMap[0], 0);
	EXPECT_EQ(piano.sampleCount, 2) << "samples 1 and 3";

	// Each count is 2; the piano's envelopes are numbered 1 and the second instrument's volume
	// envelope is numbered 2.
	EXPECT_EQ(module.header.volumeEnvelopeCount, 2);
	EXPECT_EQ(module.header.panningEnvelopeCount, 2);
	EXPECT_EQ(module.header.pitchEnvelopeCount, 2);
	EXPECT_EQ(piano.volumeEnvelope, 1);
	EXPECT_EQ(module.instruments[1].volumeEnvelope, 2);
	const TEnvelope* volume = module.getEnvelope(XModule::EnvelopeVolume, piano.volumeEnvelope);
	ASSERT_NE(volume, nullptr);
	EXPECT_EQ(volume->pointCount, 3);
	EXPECT_EQ(volume->type, TEnvelope::TYPE_ON | TEnvelope::TYPE_SUSTAIN) << "sustain on one point";
	EXPECT_EQ(volume->points[1].x, 10);
	EXPECT_EQ(volume->points[1].y, 256);
	EXPECT_EQ(volume->points[2].y, 128);
	const TEnvelope* panning = module.getEnvelope(XModule::EnvelopePanning, piano.panningEnvelope);
	ASSERT_NE(panning, nullptr);
	EXPECT_EQ(panning->type, TEnvelope::TYPE_ON | TEnvelope::TYPE_LOOP | TEnvelope::TYPE_SUSTAIN_LOOP) << "loop and a sustain loop over two points";
	EXPECT_EQ(panning->points[0].y, 0);
	EXPECT_EQ(panning->points[1].y, 256);
	EXPECT_EQ(panning->points[2].y, 128);
	EXPECT_EQ(panning->loopEnd, 2);
	EXPECT_EQ(panning->sustainEnd, 4);
	const TEnvelope* pitch = module.getEnvelope(XModule::EnvelopePitch, piano.pitchEnvelope);
	ASSERT_NE(pitch, nullptr);
	EXPECT_EQ(pitch->type, TEnvelope::TYPE_FILTER | TEnvelope::TYPE_ON) << "the filter envelope keeps its bit";
	const TEnvelope* hostile = module.getEnvelope(XModule::EnvelopeVolume, 2);
	EXPECT_EQ(hostile->points[0].y, 256) << "values beyond the range stay within 0..256";
	EXPECT_EQ(hostile->points[1].y, 0);

	// The samples the note maps name play with their instrument's
	// envelopes and fade-out; sample 1, named by both, keeps the first's.
	for (int index : {0, 2})
	{
		const TXMSample& sample = module.samples[index];
		EXPECT_EQ(sample.volumeEnvelope, 1) << "sample " << index + 1;
		EXPECT_EQ(sample.panningEnvelope, 1) << "sample " << index + 1;
		EXPECT_EQ(sample.pitchEnvelope, 1) << "sample " << index + 1;
		EXPECT_EQ(sample.fadeout, 6400) << "sample " << index + 1;
	}
	EXPECT_EQ(module.samples[1].volumeEnvelope, 0) << "named by no note map";
	EXPECT_EQ(module.samples[1].fadeout, 0) << "named by no note map";
	EXPECT_TRUE(songKeepsInvariants(module));
}

TEST(LoaderIT, OldLayoutInstruments)
{
	ITBuilder it = sampleModeIT();
	it.flags = 0x0D;
	// A compatibleWith of 0x0100 makes the instrument record read in the older layout.
	it.compatibleWith = 0x0100;
	ITInstrumentSpec in;
	in.name = "old";
	in.newNoteAction = 3;
	in.duplicateCheckType = 1;
	in.fadeout = 100;
	in.volume.flags = 0x03;
	in.volume.loopBegin = 0;
	in.volume.loopEnd = 1;
	in.volume.points = {{64, 0}, {32, 10}, {0, 30}};
	it.instruments.push_back(in);
	XModule module;
	ASSERT_EQ(loadBytes(module, it.build()), 0);
	const TModuleInstrument& old = module.instruments[0];
	EXPECT_EQ(old.flags, TModuleInstrument::FLAGS_IT | (3 << TModuleInstrument::NEW_NOTE_ACTION_SHIFT) | (1 << TModuleInstrument::DUPLICATE_CHECK_TYPE_SHIFT));
	// The older layout scales the fadeout by 128: 100 becomes 12800, where the new layout gives
	// 6400. Global volume is 255, and no filter, panning or pitch envelope is set.
	EXPECT_EQ(old.fadeout, 12800);
	EXPECT_EQ(old.globalVolume, 255);
	EXPECT_EQ(old.filterCutoff, 0);
	EXPECT_EQ(old.panningEnvelope, 0);
	EXPECT_EQ(old.pitchEnvelope, 0);
	const TEnvelope* volume = module.getEnvelope(XModule::EnvelopeVolume, old.volumeEnvelope);
	ASSERT_NE(volume, nullptr);
	EXPECT_EQ(volume->pointCount, 3) << "nodes end at tick 255";
	EXPECT_EQ(volume->type, TEnvelope::TYPE_ON | TEnvelope::TYPE_LOOP);
	EXPECT_EQ(volume->points[2].x, 30);
	EXPECT_EQ(volume->points[1].y, 128);
	EXPECT_EQ(module.envelopeCount[XModule::EnvelopePanning], 0u);
}

TEST(LoaderIT, SampleFields)
{
	ITBuilder it = sampleModeIT();
	// Sample a gets a forward loop from 1 to 3 and vibrato values. Sample b gets a loop that ends
	// before it starts, c gets the ping-pong bit without the loop bit, and silent gets a length
	// with no data.
	ITSampleSpec& a = it.samples[0];
	a.volume = 32;
	a.globalVolume = 16;
	a.pan = 0x80 | 64;
	a.flags = 0x01 | 0x10;
	a.loopBegin = 1;
	a.loopEnd = 3;
	a.c5speed = 16726;
	a.vibratoSpeed = 5;
	a.vibratoDepth = 6;
	a.vibratoRate = 7;
	a.vibratoWaveform = 1;
	ITSampleSpec b = itSample("b", {1, 2, 3, 4}, 0x01 | 0x10 | 0x40);
	b.pan = 32;
	b.loopBegin = 3;
	b.loopEnd = 1;
	b.vibratoWaveform = 2;
	it.samples.push_back(b);
	ITSampleSpec c = itSample("c", {1, 2, 3, 4}, 0x01 | 0x40);
	c.pan = 0x80 | 32;
	c.vibratoWaveform = 3;
	it.samples.push_back(c);
	ITSampleSpec silent = itSample("silent", {}, 0x00);
	silent.length = 1000;
	it.samples.push_back(silent);
	XModule module;
	ASSERT_EQ(loadBytes(module, it.build()), 0);
	const TXMSample& s0 = module.samples[0];
	// Volume 32 reads as 128 and global volume 16 as 64, both four times larger; the loop of 1..3
	// is 2 long.
	EXPECT_EQ(s0.volume, 128);
	EXPECT_EQ(s0.globalVolume(), 64) << "global volume";
	EXPECT_EQ(s0.panning, 255) << "bit 7 set: the sample's own panning";
	EXPECT_EQ(s0.flags, TXMSample::FLAGS_DEFAULT | TXMSample::FLAG_IT_MARKS);
	EXPECT_EQ(s0.type, TXMSample::TYPE_LOOP_FORWARD);
	EXPECT_EQ(s0.loopStart, 1u);
	EXPECT_EQ(s0.loopLength, 2u);
	EXPECT_EQ(s0.relativeNote, 12);
	EXPECT_EQ(s0.finetune, 0);
	// Vibrato speed, depth and rate become rate, depth and sweep: 5, 12 and 7, with the depth of 6
	// doubled. Waveforms 1, 2 and 3 become types 2, 1 and 0.
	EXPECT_EQ(s0.vibratoRate, 5);
	EXPECT_EQ(s0.vibratoDepth, 12);
	EXPECT_EQ(s0.vibratoSweep, 7);
	EXPECT_EQ(s0.vibratoType, 2);
	const TXMSample& s1 = module.samples[1];
	EXPECT_EQ(s1.panning, 128) << "bit 7 clear: no panning of its own";
	EXPECT_EQ(s1.flags, TXMSample::FLAG_SET_VOLUME | TXMSample::FLAG_IT_MARKS);
	EXPECT_EQ(s1.loopLength, 0u);
	EXPECT_EQ(s1.type, 0) << "a loop that ends before it starts is none";
	EXPECT_EQ(s1.vibratoType, 1);
	EXPECT_EQ(module.samples[2].panning, 128);
	EXPECT_EQ(module.samples[2].flags, 27);
	EXPECT_EQ(module.samples[2].type, 0) << "ping-pong without the loop bit is no loop";
	EXPECT_EQ(module.samples[2].vibratoType, 0);
	EXPECT_EQ(module.samples[3].length, 0u) << "a sample without data is empty";
	EXPECT_EQ(module.samples[3].data, nullptr);
	EXPECT_TRUE(songKeepsInvariants(module));

	// With the loop bit set and a loop inside its 4 bytes, b's ping-pong bit now shows as type 2.
	it.samples[1].flags = 0x01 | 0x10 | 0x40;
	it.samples[1].loopBegin = 0;
	it.samples[1].loopEnd = 4;
	ASSERT_EQ(loadBytes(module, it.build()), 0);
	EXPECT_EQ(module.samples[1].type, 2);
}

TEST(LoaderIT, PlainSampleSignednessFollowsTheConvertFlags)
{
	// The fields are the creator version, the convert flags, the bit width and the expected
	// values. Unsigned data are flipped with 0x7F or 0x7FFF: byte 0x80 gives (int8_t)0xFF = −1.
	struct Case
	{
		uint16_t createdWith;
		uint8_t convert;
		bool sixteenBit;
		std::vector<int> values;
	};
	// Bytes 0x80, 0x01 (8-bit) or the words 0x8000, 0x0001 (16-bit).
	const Case cases[] = {
		{0x0214, 0x01, false, {-128, 1}},
		{0x0200, 0x01, false, {-128, 1}},           // the flags win over an old version
		{0x0214, 0x00, false, {-128, 1}},           // no flags: the version decides
		{0x0200, 0x00, false, {0x80 ^ 0x7F, 0x01 ^ 0x7F}},
		{0x0214, 0x02, false, {0x80 ^ 0x7F, 0x01 ^ 0x7F}}, // flags without the signed bit
		{0x0214, 0x01, true, {-32768, 1}},
		{0x0201, 0x00, true, {(int16_t)(0x8000 ^ 0x7FFF), 0x0001 ^ 0x7FFF}},
	};
	for (const Case& c : cases)
	{
		ITBuilder it = sampleModeIT();
		it.createdWith = c.createdWith;
		// The 16-bit case uses flags 0x03 and the little-endian words 0x8000 and 0x0001.
		it.samples[0] = c.sixteenBit ? itSample("w", {0x00, 0x80, 0x01, 0x00}, 0x03) : itSample("b", {0x80, 0x01});
		it.samples[0].convert = c.convert;
		XModule module;
		ASSERT_EQ(loadBytes(module, it.build()), 0);
		std::vector<int> expected = c.values;
		// 8-bit expectations are written as byte values and folded to int8_t here, so 0x80
		// compares as −128.
		if (!c.sixteenBit)
		{
			for (int& value : expected)
				value = (int8_t)value;
		}
		EXPECT_EQ(valuesOf(module.samples[0]), expected) << std::hex << c.createdWith << " " << (int)c.convert;
	}
}

TEST(LoaderIT, CompressedSamples)
{
	// The 40000 values change their pattern every few hundred or thousand entries, so the encoding
	// uses a range of widths and runs past one block.
	std::vector<qb_sint32> eight;
	std::vector<qb_sint32> sixteen;
	for (int i = 0; i < 40000; i++)
	{
		eight.push_back((int8_t)((i * 7) % 256 / ((i / 300) % 5 + 1)));
		sixteen.push_back((int16_t)((i % 1000) * ((i / 5000) % 2 ? 37 : 3)));
	}
	struct Case
	{
		// compatibleWith and convert together pick the 2.15 or 2.14 variant. Convert bit 0x04
		// means 2.15 and 0x01 alone means 2.14; with no flags, a version of 0x0215 picks 2.15.
		uint16_t compatibleWith;
		uint8_t convert;
		bool it215;
	};
	const Case cases[] = {
		{0x0214, 0x01, false},
		{0x0215, 0x05, true},
		{0x0214, 0x05, true},   // the convert flags say 2.15
		{0x0215, 0x01, false},  // and 2.14 here
		{0x0215, 0x00, true},   // no flags: the version decides
		{0x0214, 0x00, false},
	};
	for (const Case& c : cases)
	{
		ITBuilder it = sampleModeIT();
		it.compatibleWith = c.compatibleWith;
		// Flags 0x09 and 0x0B mark 8-bit and 16-bit compressed data. The length is reset to the
		// value count because itSample sets it from the byte count.
		ITSampleSpec a = itSample("c8", ITSampleEncoder::encode(eight, false, c.it215), 0x09);
		a.length = (uint32_t)eight.size();
		a.convert = c.convert;
		ITSampleSpec b = itSample("c16", ITSampleEncoder::encode(sixteen, true, c.it215), 0x0B);
		b.length = (uint32_t)sixteen.size();
		b.convert = c.convert;
		it.samples = {a, b};
		XModule module;
		ASSERT_EQ(loadBytes(module, it.build()), 0);
		EXPECT_EQ(valuesOf(module.samples[0]), eight) << std::hex << c.compatibleWith << " " << (int)c.convert;
		EXPECT_EQ(valuesOf(module.samples[1]), sixteen) << std::hex << c.compatibleWith << " " << (int)c.convert;
	}
}

// A song whose file ends anywhere in its packed sample data, or whose
// packed data have a byte changed, loads: a cut sample keeps the values of
// the whole song as far as its data reach, and the rest is silent.
TEST(LoaderIT, CutOrDamagedPackedSamplesLoad)
{
	struct Case
	{
		const char* name;
		bool sixteenBit;
		bool it215;
		// Values one compressed block holds, as the cuts below use it: 32768 for 8-bit, 16384 for
		// 16-bit.
		qb_uint32 blockValues;
	};
	for (const Case& c : {Case{"8-bit", false, false, 32768}, Case{"16-bit 2.15", true, true, 16384}})
	{
		SCOPED_TRACE(c.name);
		// Magnitudes that change every few hundred values: every code width.
		Values values;
		for (int i = 0; i < 40000; i++)
		{
			values.push_back(c.sixteenBit ? (int16_t)(((i * 997 + 5) % 60000 - 30000) / ((i / 500) % 7 + 1))
										   : (int8_t)(((i * 37 + 11) % 251 - 125) / ((i / 300) % 5 + 1)));
		}
		ASSERT_NE(values[c.blockValues], 0) << "the second block's first value tells where the kept values end";
		ITBuilder it = sampleModeIT();
		ITSampleSpec packed = itSample("packed", ITSampleEncoder::encode(values, c.sixteenBit, c.it215), c.sixteenBit ? 0x0B : 0x09);
		packed.length = (uint32_t)values.size();
		packed.convert = c.it215 ? 0x05 : 0x01;
		it.samples = {packed};
		const std::vector<uint8_t> bytes = it.build();
		XModule module;
		ASSERT_EQ(loadBytes(module, bytes), 0);
		ASSERT_EQ(valuesOf(module.samples[0]), values);

		// The packed data are the last bytes of the build, so they start at its size minus theirs.
		const size_t dataAt = bytes.size() - packed.data.size();
		// Each block opens with a 16-bit little-endian byte count, so the second block starts 2 +
		// that count bytes after the first.
		const size_t secondBlock = dataAt + 2 + (bytes[dataAt] | bytes[dataAt + 1] << 8);
		const struct
		{
			size_t at;
			long kept;
		} exact[] = {{dataAt, 0}, {dataAt + 1, 0}, {dataAt + 2, 0}, {secondBlock, (long)c.blockValues}, {secondBlock + 1, (long)c.blockValues}};
		for (const auto& cut : exact)
		{
			ASSERT_EQ(loadBytes(module, std::vector<uint8_t>(bytes.begin(), bytes.begin() + (long)cut.at)), 0) << "cut at " << cut.at;
			EXPECT_EQ(wholeValuesThenSilence(valuesOf(module.samples[0]), values), cut.kept) << "cut at " << cut.at;
		}
		long previous = 0;
		// Cutting at steps of a fiftieth of the data, the kept count is expected never to shrink
		// as the cut moves later.
		for (size_t at = dataAt; at < bytes.size(); at += packed.data.size() / 50)
		{
			ASSERT_EQ(loadBytes(module, std::vector<uint8_t>(bytes.begin(), bytes.begin() + (long)at)), 0) << "cut at " << at;
			const long kept = wholeValuesThenSilence(valuesOf(module.samples[0]), values);
			EXPECT_GE(kept, previous) << "cut at " << at;
			previous = kept;
		}

		// Every 211th data byte is flipped in its top bit and in all its bits; the song must still
		// load and keep its invariants.
		for (size_t at = dataAt; at < bytes.size(); at += 211)
		{
			for (uint8_t change : {0x80, 0xFF})
			{
				std::vector<uint8_t> damaged = bytes;
				damaged[at] ^= change;
				ASSERT_EQ(loadBytes(module, damaged), 0) << "byte " << at << " ^ " << (int)change;
				EXPECT_TRUE(songKeepsInvariants(module));
			}
		}
	}
}

TEST(LoaderIT, PatternsAndTheTwoPassChannelCount)
{
	ITBuilder it = sampleModeIT();
	it.orders = {0, 1, 2};
	// itEvent takes row, channel, note, instrument, volume, command and operand. Events on
	// channels 0 and 9 make 10 channels, and row 5 repeats row 3, so it is stored through
	// remembered values.
	it.patterns[0] = itPattern({itEvent(0, 0, 60, 1), itEvent(3, 9, 61, 1), itEvent(5, 9, 61, 1), itEvent(6, 9, 61, 2, 10, 1, 3)}, 32);
	ITPatternSpec none;
	none.present = false;
	it.patterns.push_back(none);
	it.patterns.push_back(itPattern({itEvent(199, 2, 10)}, 200));
	XModule module;
	ASSERT_EQ(loadBytes(module, it.build()), 0);
	EXPECT_EQ(module.header.channelCount, 10) << "channels 0..9 used";
	EXPECT_EQ(module.patterns[0].rows, 32);
	EXPECT_EQ(module.patterns[0].channels, 10);
	EXPECT_EQ(module.patterns[0].effectColumns, 2);
	EXPECT_EQ(module.patterns[1].rows, 64) << "offset 0: an empty 64-row pattern";
	EXPECT_EQ(module.patterns[1].channels, 10);
	EXPECT_EQ(module.patterns[2].rows, 200);
	EXPECT_EQ(cellOf(module, 0, 0, 0), (std::vector<int>{61, 1, 0, 0, 0, 0}));
	EXPECT_EQ(cellOf(module, 0, 3, 9), (std::vector<int>{62, 1, 0, 0, 0, 0}));
	EXPECT_EQ(cellOf(module, 0, 5, 9), (std::vector<int>{62, 1, 0, 0, 0, 0})) << "remembered values";
	// Volume 10 reads as 40, and command 1 with operand 3 reads as 0x1C, 3.
	EXPECT_EQ(cellOf(module, 0, 6, 9), (std::vector<int>{62, 2, 0x0C, 40, 0x1C, 3}));
	// Note 10 on the 200-row pattern's last row gives 11, one above the stored note.
	EXPECT_EQ(cellOf(module, 2, 199, 2), (std::vector<int>{11, 0, 0, 0, 0, 0}));
	EXPECT_TRUE(songKeepsInvariants(module));
}

TEST(LoaderIT, NoteVolumeColumnAndCommandConversion)
{
	struct Case
	{
		int note, volume, command, operand;
		std::vector<int> cell;
	};
	// Notes 0..119 read one higher, 120..253 read as 123, 254 as 122 and 255 as 121. Volume column
	// values 0..64 set the volume × 4, held at 255. Values 65..74 and 75..84 are fine slides (68
	// gives 0x3F, 77 gives 0xF2) and 85..104 are normal slides. Values 105..124 are pitch slides ×
	// 4 (124 gives 9 × 4 = 36). Values 128..192 set panning × 4, held at 255, 193..202 give
	// portamento, 205 gives vibrato 2, and 125 and 213 are dropped.
	const Case cases[] = {
		{0, -1, -1, 0, {1, 0, 0, 0, 0, 0}},
		{119, -1, -1, 0, {120, 0, 0, 0, 0, 0}},
		{120, -1, -1, 0, {123, 0, 0, 0, 0, 0}},
		{130, -1, -1, 0, {123, 0, 0, 0, 0, 0}},
		{253, -1, -1, 0, {123, 0, 0, 0, 0, 0}},
		{254, -1, -1, 0, {122, 0, 0, 0, 0, 0}},
		{255, -1, -1, 0, {121, 0, 0, 0, 0, 0}},
		{-1, 0, -1, 0, {0, 0, 0x0C, 0, 0, 0}},
		{-1, 64, -1, 0, {0, 0, 0x0C, 255, 0, 0}},
		{-1, 65, -1, 0, {0, 0, 0x49, 0, 0, 0}},
		{-1, 68, -1, 0, {0, 0, 0x49, 0x3F, 0, 0}},
		{-1, 75, -1, 0, {0, 0, 0x49, 0, 0, 0}},
		{-1, 77, -1, 0, {0, 0, 0x49, 0xF2, 0, 0}},
		{-1, 89, -1, 0, {0, 0, 0x49, 0x40, 0, 0}},
		{-1, 99, -1, 0, {0, 0, 0x49, 0x04, 0, 0}},
		{-1, 107, -1, 0, {0, 0, 0x48, 8, 0, 0}},   // pitch slides move four times as far
		{-1, 124, -1, 0, {0, 0, 0x47, 36, 0, 0}},
		{-1, 125, -1, 0, {0, 0, 0, 0, 0, 0}},
		{-1, 128, -1, 0, {0, 0, 0x08, 0, 0, 0}},
		{-1, 160, -1, 0, {0, 0, 0x08, 128, 0, 0}},
		{-1, 192, -1, 0, {0, 0, 0x08, 255, 0, 0}},
		{-1, 193, -1, 0, {0, 0, 0x03, 0, 0, 0}},
		{-1, 196, -1, 0, {0, 0, 0x03, 8, 0, 0}},
		{-1, 202, -1, 0, {0, 0, 0x03, 255, 0, 0}},
		{-1, 205, -1, 0, {0, 0, 0x04, 2, 0, 0}},
		{-1, 213, -1, 0, {0, 0, 0, 0, 0, 0}},
		{-1, -1, 1, 5, {0, 0, 0, 0, 0x1C, 5}},
		{-1, -1, 2, 1, {0, 0, 0, 0, 0x0B, 1}},
		{-1, -1, 3, 0x10, {0, 0, 0, 0, 0x0D, 0x10}},
		{-1, -1, 4, 0x0F, {0, 0, 0, 0, 0x49, 0x0F}},
		{-1, -1, 5, 0x10, {0, 0, 0, 0, 0x48, 0x10}},
		{-1, -1, 6, 0xF1, {0, 0, 0, 0, 0x47, 0xF1}},
		{-1, -1, 7, 0x20, {0, 0, 0, 0, 0x03, 0x20}},
		{-1, -1, 8, 0x44, {0, 0, 0, 0, 0x04, 0x44}},
		{-1, -1, 9, 0x11, {0, 0, 0, 0, 0x1D, 0x11}},
		{-1, -1, 10, 0x37, {0, 0, 0, 0, 0x20, 0x37}},
		{-1, -1, 11, 0x01, {0, 0, 0, 0, 0x06, 0x01}},
		{-1, -1, 12, 0x01, {0, 0, 0, 0, 0x05, 0x01}},
		{-1, -1, 13, 32, {0, 0, 0, 0, 0x50, 128}},
		{-1, -1, 13, 80, {0, 0, 0, 0, 0x50, 255}},
		{-1, -1, 14, 0x01, {0, 0, 0, 0, 0x5A, 0x01}},
		{-1, -1, 15, 0x20, {0, 0, 0, 0, 0x09, 0x20}},
		{-1, -1, 16, 0x0F, {0, 0, 0, 0, 0x5B, 0x0F}},
		{-1, -1, 17, 0x03, {0, 0, 0, 0, 0x1B, 0x03}},
		{-1, -1, 18, 0x44, {0, 0, 0, 0, 0x07, 0x44}},
		{-1, -1, 19, 0x72, {0, 0, 0, 0, 0x1E, 0x72}},
		{-1, -1, 19, 0x8F, {0, 0, 0, 0, 0x08, 255}},
		{-1, -1, 19, 0x84, {0, 0, 0, 0, 0x08, 64}},
		{-1, -1, 19, 0xA3, {0, 0, 0, 0, 0x1E, 0xF3}},
		{-1, -1, 19, 0xB2, {0, 0, 0, 0, 0x36, 2}},
		{-1, -1, 19, 0xC1, {0, 0, 0, 0, 0x3C, 1}},
		{-1, -1, 19, 0xD3, {0, 0, 0, 0, 0x3D, 3}},
		{-1, -1, 19, 0xE4, {0, 0, 0, 0, 0x3E, 4}},
		{-1, -1, 19, 0x31, {0, 0, 0, 0, 0, 0}},
		{-1, -1, 19, 0x91, {0, 0, 0, 0, 0, 0}},
		{-1, -1, 19, 0xF1, {0, 0, 0, 0, 0, 0}},
		{-1, -1, 20, 0x90, {0, 0, 0, 0, 0x16, 0x90}},
		{-1, -1, 21, 0x12, {0, 0, 0, 0, 0x4A, 0x12}},
		{-1, -1, 22, 64, {0, 0, 0, 0, 0x10, 128}},
		{-1, -1, 22, 200, {0, 0, 0, 0, 0x10, 255}},
		{-1, -1, 23, 0x01, {0, 0, 0, 0, 0x59, 0x01}},
		{-1, -1, 24, 0x40, {0, 0, 0, 0, 0x08, 0x40}},
		{-1, -1, 25, 0x22, {0, 0, 0, 0, 0x5C, 0x22}},
		{-1, -1, 26, 0x22, {0, 0, 0, 0, 0, 0}},
		{-1, -1, 0, 0x22, {0, 0, 0, 0, 0, 0}},
	};
	// Commands count from 1. Commands 13 and 22 scale by 4 and are held at 255, and command 19
	// splits on its high nibble, dropping 3x, 9x and Fx.
	ITBuilder it = sampleModeIT();
	std::vector<ITEventSpec> events;
	const int count = (int)(sizeof(cases) / sizeof(cases[0]));
	for (int i = 0; i < count; i++)
	{
		const Case& c = cases[i];
		// Each case takes its own row on channel 0 with no instrument, so the pattern is count
		// rows long.
		events.push_back(itEvent(i, 0, c.note, -1, c.volume, c.command, c.operand));
	}
	it.patterns[0] = itPattern(events, count);
	XModule module;
	ASSERT_EQ(loadBytes(module, it.build()), 0);
	for (int i = 0; i < count; i++)
		EXPECT_EQ(cellOf(module, 0, i, 0), cases[i].cell) << "case " << i;
}

TEST(LoaderIT, SongMessage)
{
	ITBuilder it = sampleModeIT();
	it.message = std::string("first line\rsecond");
	XModule module;
	ASSERT_EQ(loadBytes(module, it.build()), 0);
	ASSERT_NE(module.message, nullptr);
	EXPECT_STREQ(module.message, "first line\rsecond");

	// A length beyond the file reads what there is.
	std::vector<uint8_t> bytes = it.build();
	// Bytes 54 and 55 hold the message length, set here to 0xFFFF; bytes 56 and 57 hold the low
	// half of its offset.
	bytes[54] = 0xFF;
	bytes[55] = 0xFF;
	const qb_uint32 offset = bytes[56] | (bytes[57] << 8);
	ASSERT_EQ(loadBytes(module, bytes), 0);
	EXPECT_EQ(std::string(module.message, 17), "first line\rsecond");
	// The size is what lies from the offset to the end of the file, plus one.
	EXPECT_EQ(module.messageSize, bytes.size() - offset + 1);
}

TEST(LoaderIT, SampleOffsetHighIsNoSubsongBoundary)
{
	ITBuilder it = sampleModeIT();
	it.orders = {0, 1, 2};
	it.patterns[0] = itPattern({itEvent(0, 0, 60, 1), itEvent(8, 0, -1, -1, -1, 19, 0xAF)});
	it.patterns.push_back(itPattern({itEvent(0, 0, 60, 1)}));
	it.patterns.push_back(itPattern({itEvent(0, 0, 60, 1)}));
	XModule module;
	ASSERT_EQ(loadBytes(module, it.build()), 0);
	EXPECT_EQ(cellOf(module, 0, 8, 0)[4], 0x1E);
	EXPECT_EQ(cellOf(module, 0, 8, 0)[5], 0xFF);
	EXPECT_EQ(module.getNumSubSongs(), 0) << "SAF is the IT effect, not a PSM subsong marker";
}

TEST(LoaderIT, LimitsOfTheSong)
{
	ITBuilder it = sampleModeIT();
	// Events on channels 40 and 63 lie past 32 channels; row 0's note 60 still reads 61.
	it.patterns[0] = itPattern({itEvent(0, 0, 60, 1), itEvent(1, 40, 60, 1), itEvent(2, 63, 61)});
	std::vector<uint8_t> bytes = it.build();
	XModule module;
	ASSERT_EQ(loadBytes(module, bytes), 0);
	EXPECT_EQ(module.header.channelCount, 32) << "channels beyond 32 are dropped";
	EXPECT_EQ(cellOf(module, 0, 0, 0)[0], 61);
	EXPECT_TRUE(songKeepsInvariants(module));

	// After the 192-byte header come the two orders and the one sample's 4-byte offset, then
	// pattern 0's offset, read here from its low two bytes. The row count is the word two bytes
	// into the pattern.
	const qb_uint32 patternAt = bytes[192 + 2 + 4] | (bytes[192 + 2 + 5] << 8);
	struct Case
	{
		uint16_t rows;
		int expected;
	};
	// A row count of 0 loads as 1, 1000 is held at 256, and 256 stays.
	for (const Case& c : {Case{0, 1}, Case{1000, 256}, Case{256, 256}})
	{
		std::vector<uint8_t> changed = bytes;
		changed[patternAt + 2] = (uint8_t)c.rows;
		changed[patternAt + 3] = (uint8_t)(c.rows >> 8);
		ASSERT_EQ(loadBytes(module, changed), 0);
		EXPECT_EQ(module.patterns[0].rows, c.expected) << c.rows;
		EXPECT_TRUE(songKeepsInvariants(module));
	}

	it = sampleModeIT();
	// A sample or instrument record whose four-byte tag is changed to IMPX makes the load fail as
	// malformed.
	it.samples[0].tag = "IMPX";
	EXPECT_EQ(loadBytes(module, it.build()), MODULE_LOAD_MALFORMED);
	it = sampleModeIT();
	it.flags = 0x0D;
	it.instruments.push_back(ITInstrumentSpec());
	it.instruments[0].tag = "IMPX";
	EXPECT_EQ(loadBytes(module, it.build()), MODULE_LOAD_MALFORMED);
}
