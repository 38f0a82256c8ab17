/*
 * Builds v1 and v2 AMS songs in memory with AMSBuilder (its velvet switch picks v2), loads them
 * and checks the header, instruments, samples, envelopes, patterns and song message that the
 * loaders produce. Each test fills builder fields and calls build() for the file bytes. It loads
 * them through loadBytes, through readBytes for one chosen loader, or from a MemoryFile, then
 * reads the result back through cellOf, valuesOf and messageLines. songKeepsInvariants closes most
 * tests. The packed-sample tests wrap loading in an AllocationWatch to bound what a block that
 * claims a huge length may cost.
 */
#include "allocation/AllocationWatch.h"
#include "quibbplay/formats/ams/LoaderAMSv1.h"
#include "quibbplay/formats/ams/LoaderAMSv2.h"
#include "support/formats/AMSBuilder.h"
#include "support/formats/ReaderTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace
{
	// Fills a sample spec. Volume defaults to 127, and a test at 64 expects 129 after loading, so
	// the loader rescales it.
	AMSSampleSpec amsSample(const std::string& name, uint32_t length, uint8_t flags = 0, uint8_t finetuneAndPanning = 0, uint8_t volume = 127)
	{
		AMSSampleSpec sample;
		sample.name = name;
		sample.length = length;
		sample.flags = flags;
		sample.finetuneAndPanning = finetuneAndPanning;
		sample.volume = volume;
		return sample;
	}

	AMSInstrumentSpec amsInstrument(const std::string& name, std::vector<AMSSampleSpec> samples)
	{
		AMSInstrumentSpec instrument;
		instrument.name = name;
		instrument.samples = std::move(samples);
		return instrument;
	}

	// Effects are (effect, operand) pairs. The loader stores as many of them as the pattern keeps
	// effect columns and drops the rest.
	AMSEvent amsEvent(int row, int channel, int note, int instrument, std::vector<std::pair<int, int>> effects = {})
	{
		AMSEvent event;
		event.row = row;
		event.channel = channel;
		event.note = note;
		event.instrument = instrument;
		event.effects = std::move(effects);
		return event;
	}

	// The length of each line comes first, and a negative length ends the list. The buffer gets
	// one extra zeroed byte, so the copied line is always terminated.
	std::vector<std::string> messageLines(XModule& module)
	{
		std::vector<std::string> lines;
		for (qb_sint32 length = module.getFirstSongMessageLineLength(); length >= 0; length = module.getNextSongMessageLineLength())
		{
			std::vector<char> line((size_t)length + 1, 0);
			module.getSongMessageLine(line.data());
			lines.push_back(line.data());
		}
		return lines;
	}

	// Letters a to z, repeated, so that a line's length and its content can both be checked by
	// comparing strings.
	std::string letters(size_t count)
	{
		std::string text;
		for (size_t i = 0; i < count; i++)
			text.push_back((char)('a' + i % 26));
		return text;
	}
}

TEST(LoaderAMSv1, HeaderSamplesAndMessage)
{
	AMSBuilder ams;
	ams.title = "extreme song with a title longer than thirty-two";
	ams.shape = 0xE3;
	std::vector<uint8_t> packed = {10, 20, 30, 40, 200, 0, 0, 0, 0, 0};
	// Flags 0x01 mark the data as packed. The byte 0x83 holds the panning in its high nibble and
	// finetune 3 in its low one.
	AMSSampleSpec squeezed = amsSample("packed", (uint32_t)packed.size(), 0x01, 0x83, 64);
	squeezed.data = AMSBuilder::pack(packed);
	// Flags 0x80 make the sample 16-bit, so its 3 values read as 0x0201, 0x0403 and 0x0605 from
	// the builder's data.
	AMSSampleSpec wide = amsSample("wide", 3, 0x80, 0xF0);
	wide.loopStart = 1;
	wide.loopEnd = 3;
	ams.instruments = {amsInstrument("first", {squeezed}), amsInstrument("empty", {}), amsInstrument("third", {wide})};
	// 300 orders are written, and the loader keeps 255 of them.
	ams.orders.assign(300, 0);
	// Bytes with bit 7 are runs of blanks: 150 characters in all.
	ams.message = letters(70) + std::string(1, (char)(0x80 | 10)) + letters(70);
	// One pattern of 64 rows (last row 63) with note 37 on channel 1 at row 0, which loads as 49.
	ams.patterns = {{63, 0, "p", {amsEvent(0, 1, 37, 1)}}};
	XModule module;
	ASSERT_EQ(loadBytes(module, ams.build()), 0);
	EXPECT_EQ(module.type, XModule::ModuleType_AMS);
	EXPECT_EQ(0, std::memcmp(module.header.signature, "Extreme", 7));
	EXPECT_STREQ(module.header.tracker, "Extreme Tracker");
	EXPECT_EQ(std::string(module.header.title), "extreme song with a title longer") << "cut at 32";
	EXPECT_EQ(module.header.channelCount, 4) << "0xE3";
	EXPECT_EQ(module.patterns[0].effectColumns, 4) << "7 columns stored as 4";
	EXPECT_EQ(module.header.orderCount, 255);
	EXPECT_EQ(cellOf(module, 0, 0, 1)[0], 49) << "note + 12";
	EXPECT_EQ(module.header.sampleCount, 2);
	EXPECT_STREQ(module.instruments[1].name, "empty");
	EXPECT_EQ(module.instruments[1].sampleCount, 0);
	EXPECT_EQ(module.instruments[2].sampleMap[0], 1);
	const TXMSample& first = module.samples[0];
	EXPECT_EQ(first.flags, 0x81 | TXMSample::FLAG_SET_PANNING) << "the packed mark stays";
	EXPECT_EQ(first.panning, 134) << "nibble 8";
	EXPECT_EQ(first.volume, 129) << "64 of 127";
	EXPECT_EQ(first.finetune, 48) << "finetune 3 at 8363 Hz";
	// Packed 8-bit values come out signed, so 200 reads back as -56.
	std::vector<int> values(packed.begin(), packed.end());
	for (int& v : values)
		v = (int8_t)v;
	EXPECT_EQ(valuesOf(first), values);
	const TXMSample& second = module.samples[1];
	EXPECT_TRUE(second.is16Bit());
	EXPECT_EQ(second.panning, 255) << "nibble 15";
	EXPECT_EQ(second.loopStart, 1u);
	EXPECT_EQ(second.loopLength, 2u);
	EXPECT_EQ(second.type & TXMSample::TYPE_LOOP_MASK, TXMSample::TYPE_LOOP_FORWARD);
	EXPECT_EQ(valuesOf(second), (std::vector<int>{0x0201, 0x0403, 0x0605}));
	// Lines hold 76 characters. The first holds the 70 letters and 6 of the 10 blanks, and those 6
	// are trimmed. The second starts with the other 4 blanks.
	const std::vector<std::string> lines = messageLines(module);
	ASSERT_EQ(lines.size(), 2u);
	EXPECT_EQ(lines[0], letters(70)) << "76 characters, the blanks at the end trimmed";
	EXPECT_EQ(lines[1], "    " + letters(70));
	EXPECT_TRUE(songKeepsInvariants(module));

	// A fresh build with one header byte altered must be refused by the v1 reader rather than
	// loaded.
	std::vector<uint8_t> bytes = ams.build();
	bytes[7] = 0x31;
	EXPECT_EQ(readBytes<LoaderAMSv1>(module, bytes), MODULE_LOAD_MALFORMED);
}

// Events: effects fill the columns the pattern keeps; channels beyond the
// pattern's and rows past its end are read and dropped.
TEST(LoaderAMSv1, EventsAndColumns)
{
	// The top three bits of shape give the effect columns, and its low bits give one less than the
	// channel count. So 0x43 keeps two columns, 0x23 keeps one and 0x03 none, each with 4
	// channels.
	struct Case
	{
		uint8_t shape;
		std::vector<int> cell;
	};
	const Case cases[] = {
		{0x43, {0, 0, 0x01, 0x05, 0x0C, 169}},
		{0x23, {0, 0, 0x01, 0x05}},
		{0x03, {0, 0, 0, 0}}, // no columns: one kept, nothing stored
	};
	for (const Case& c : cases)
	{
		AMSBuilder ams;
		ams.shape = c.shape;
		AMSPatternSpec pattern;
		// Row 2, channel 3 carries two effects, the second with bit 6 set; it loads as 0x0C with
		// 169. Channel 31 lies outside the pattern, and note 120 passes the top note once 12 is
		// added.
		pattern.events = {amsEvent(2, 3, -1, 0, {{0x01, 0x05}, {0x40 | 42, -1}}), amsEvent(3, 31, 30, 1, {{0x0C, 64}}),
			amsEvent(4, 0, 120, 2)};
		ams.patterns = {pattern};
		XModule module;
		ASSERT_EQ(loadBytes(module, ams.build()), 0) << (int)c.shape;
		EXPECT_EQ(cellOf(module, 0, 2, 3), c.cell) << (int)c.shape;
		for (int channel = 0; channel < 4; channel++)
			EXPECT_EQ(cellOf(module, 0, 3, channel)[0], 0) << "channel 31 of a 4-channel pattern is dropped";
		EXPECT_EQ(cellOf(module, 0, 4, 0)[0], 0) << "120 + 12 is no note";
		EXPECT_TRUE(songKeepsInvariants(module));
	}
}

TEST(LoaderAMSv2, InstrumentsEnvelopesAndNotes)
{
	AMSBuilder ams;
	// Velvet selects the v2 layout, which LoaderAMSv2 reads.
	ams.velvet = true;
	ams.title = "velvet";
	ams.tempo = 140;
	ams.speed = 4;
	ams.flags = 0x40;
	// Sample a has flags 0x08 and loads as a forward loop. Sample b has 0x04|0x10|0x40 and loads
	// as a 16-bit ping-pong loop played backward, with panning byte 0x20 and volume 64.
	AMSInstrumentSpec lead = amsInstrument("lead", {amsSample("a", 4, 0x08), amsSample("b", 2, 0x04 | 0x10 | 0x40, 0x20, 64)});
	lead.samples[0].loopEnd = 4;
	lead.samples[1].loopEnd = 2;
	lead.samples[1].relativeNote = 12;
	// Notes 0..59 map to sample 0 and 60..99 to sample 1. Notes 100..119 map to 7, which the
	// instrument lacks, so those load as -1.
	for (int n = 0; n < 120; n++)
		lead.noteMap[n] = (uint8_t)(n < 60 ? 0 : n < 100 ? 1 : 7);
	// Volume y values 127 and 64 scale to 255 and 129. The x value 0x110, above 255, is kept as it
	// is.
	lead.envelopes[0].points = {{0, 127}, {0x110, 64}};
	lead.envelopes[0].sustain = 1;
	// Vibrato x values accumulate, so 4 and 2 load as 4 and 6.
	lead.envelopes[2].points = {{4, 10}, {2, 20}};
	// 70 panning points are written, and 64 of them are kept.
	lead.envelopes[1].points = std::vector<std::pair<int, int>>(70, {1, 32});
	// Only the low 12 bits, 0x123, are kept, and they are doubled to 0x246.
	lead.fadeout = 0x2123;
	// Volume on, sustain and 8; panning none of its bits; vibrato on with depth 2.
	lead.flags = (1 << 2) | (1 << 1) | (1 << 9) | (1 << 8);
	// Sample c of this instrument lands at global sample index 2, after the two samples of lead.
	AMSInstrumentSpec plain = amsInstrument("plain", {amsSample("c", 3)});
	plain.flags = 0xFFFF; // but no envelope of its own
	ams.instruments = {lead, plain};
	AMSPatternSpec pattern;
	pattern.lastRow = 15;
	// Low bits 5 give 6 channels, the widest pattern, which sets the song's channel count. Top
	// bits 1 give one effect column.
	pattern.shape = 0x20 | 5;
	// Note 1 is a key off (121) and note 2 is note 1. Note 127 on channel 5 loads as no note.
	pattern.events = {amsEvent(0, 0, 1, 1), amsEvent(1, 0, 2, 1), amsEvent(2, 0, 1, 0, {{0x0C, 127}}), amsEvent(3, 5, 127, 1)};
	// Last row 7 and shape 2 give a pattern of 8 rows and 3 channels with no events.
	ams.patterns = {pattern, {7, 2, "", {}, -1}};
	// In this layout lines hold 74 characters, so 150 letters make lines of 74, 74 and 2.
	ams.message = letters(150);
	XModule module;
	ASSERT_EQ(loadBytes(module, ams.build()), 0);
	EXPECT_EQ(module.type, XModule::ModuleType_AMS);
	EXPECT_STREQ(module.header.tracker, "Velvet Studio");
	EXPECT_EQ(0, std::memcmp(module.header.signature, "AMShdr", 6));
	EXPECT_EQ(module.header.tempo, 140);
	EXPECT_EQ(module.header.speed, 4);
	EXPECT_EQ(module.header.frequencyTable, 1);
	EXPECT_EQ(module.header.flags & TModuleHeader::FLAG_ENVELOPES_OWN_CLOCK, TModuleHeader::FLAG_ENVELOPES_OWN_CLOCK);
	EXPECT_EQ(module.header.channelCount, 6) << "the widest pattern";
	EXPECT_EQ(module.patterns[0].rows, 16);
	EXPECT_EQ(module.patterns[1].channels, 3);
	EXPECT_EQ(cellOf(module, 0, 0, 0)[0], 121) << "1 is key off";
	EXPECT_EQ(cellOf(module, 0, 1, 0)[0], 1) << "2 is note 1";
	EXPECT_EQ(cellOf(module, 0, 2, 0), (std::vector<int>{121, 0, 0x0C, 255})) << "0x81: key off with effects";
	EXPECT_EQ(cellOf(module, 0, 3, 5)[0], 0) << "126 is no note";

	const TModuleInstrument& instrument = module.instruments[0];
	EXPECT_EQ(instrument.sampleCount, 2);
	EXPECT_EQ(instrument.sampleMap[0], 0);
	EXPECT_EQ(instrument.sampleMap[60], 1);
	EXPECT_EQ(instrument.sampleMap[100], -1) << "a map byte beyond the samples";
	EXPECT_EQ(module.instruments[1].sampleMap[0], 2);
	ASSERT_EQ(module.envelopeCount[XModule::EnvelopeVolume], 1u);
	EXPECT_EQ(module.header.volumeEnvelopeCount, 1);
	EXPECT_EQ(module.header.panningEnvelopeCount, 1);
	EXPECT_EQ(module.header.vibratoEnvelopeCount, 1);
	const TEnvelope& volume = module.envelopes[XModule::EnvelopeVolume][0];
	EXPECT_EQ(volume.pointCount, 2);
	EXPECT_EQ(volume.points[1].x, 0x110);
	EXPECT_EQ(volume.points[0].y, 255);
	EXPECT_EQ(volume.points[1].y, 129);
	EXPECT_EQ(volume.type, 1 | 2 | 8);
	EXPECT_EQ(volume.sustainStart, 1);
	EXPECT_EQ(module.envelopes[XModule::EnvelopePanning][0].pointCount, 64) << "points beyond 64 dropped";
	EXPECT_EQ(module.envelopes[XModule::EnvelopePanning][0].type, 0);
	const TEnvelope& vibrato = module.envelopes[XModule::EnvelopeVibrato][0];
	EXPECT_EQ(vibrato.points[0].x, 4);
	EXPECT_EQ(vibrato.points[0].y, 10);
	EXPECT_EQ(vibrato.points[1].x, 6);
	EXPECT_EQ(vibrato.type, 1 | (2 << 6));

	// Envelope numbers count from 1, and 0 means none. Sample a takes the instrument's volume and
	// vibrato envelopes but not its panning one.
	const TXMSample& a = module.samples[0];
	EXPECT_EQ(a.volumeEnvelope, 1);
	EXPECT_EQ(a.panningEnvelope, 0) << "its on-bit is clear";
	EXPECT_EQ(a.vibratoEnvelope, 1);
	EXPECT_EQ(a.fadeout, 0x123 * 2);
	EXPECT_EQ(a.type, TXMSample::TYPE_LOOP_FORWARD);
	const TXMSample& b = module.samples[1];
	EXPECT_EQ(b.type, TXMSample::TYPE_LOOP_PINGPONG | TXMSample::TYPE_16BIT | TXMSample::TYPE_BACKWARD);
	EXPECT_EQ(b.relativeNote, 12);
	EXPECT_EQ(b.panning, 19);
	EXPECT_EQ(valuesOf(b), (std::vector<int>{0x0201, 0x0403}));
	const TXMSample& c = module.samples[2];
	EXPECT_EQ(c.volumeEnvelope, 0) << "flag bits without an envelope of its own";
	EXPECT_EQ(c.vibratoEnvelope, 0);
	EXPECT_EQ(valuesOf(c), (std::vector<int>{1, 2, 3}));

	const std::vector<std::string> lines = messageLines(module);
	ASSERT_EQ(lines.size(), 3u);
	EXPECT_EQ(lines[0].size(), 74u);
	EXPECT_EQ(lines[2].size(), 2u);
	EXPECT_TRUE(songKeepsInvariants(module));
}

TEST(LoaderAMSv2, ShadowsAndErrors)
{
	AMSBuilder ams;
	ams.velvet = true;
	// Source has 2 samples, shadow has 3 and bad has 1, which makes 6 in all.
	AMSInstrumentSpec source = amsInstrument("source", {amsSample("s0", 4), amsSample("s1", 2)});
	AMSInstrumentSpec shadow = amsInstrument("shadow", {amsSample("t0", 6), amsSample("t1", 2), amsSample("t2", 2)});
	// Shadow 1 names source, the first instrument, so the shadow's samples take copies of source's
	// data, sample for sample.
	shadow.shadow = 1;
	AMSInstrumentSpec bad = amsInstrument("bad shadow", {amsSample("u0", 2)});
	// 9 names no instrument, so the sample loads empty.
	bad.shadow = 9;
	ams.instruments = {source, shadow, bad};
	ams.patterns = {{63, 3, "", {}, -1}};
	XModule module;
	ASSERT_EQ(loadBytes(module, ams.build()), 0);
	EXPECT_EQ(module.header.sampleCount, 6);
	EXPECT_EQ(module.instruments[1].globalVolume, 1) << "the shadow number stays";
	EXPECT_EQ(valuesOf(module.samples[2]), (std::vector<int>{1, 2, 3, 4})) << "as far as the source reaches";
	EXPECT_NE(module.samples[2].data, module.samples[0].data);
	EXPECT_EQ(valuesOf(module.samples[3]), (std::vector<int>{1, 2}));
	EXPECT_EQ(module.samples[4].length, 0u) << "the source has no third sample";
	EXPECT_EQ(module.samples[5].length, 0u) << "no instrument 9";
	EXPECT_TRUE(songKeepsInvariants(module));

	struct Case
	{
		const char* what;
		std::vector<uint8_t> bytes;
	};
	// Each case changes one thing of the song above, which loads, and that change alone must make
	// it malformed.
	AMSBuilder version = ams;
	version.version = 0x203;
	AMSBuilder shortPattern = ams;
	shortPattern.patterns[0].name = "name";
	// Length 6 is less than the 3 bytes plus the 4 of "name".
	shortPattern.patterns[0].length = 6;
	std::vector<uint8_t> shortMessage = ams.build();
	// The message head is found by searching for its size 11 followed by zeros, and then its size
	// is set to 10.
	const std::vector<uint8_t> messageHead = {11, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
	const auto at = std::search(shortMessage.begin(), shortMessage.end(), messageHead.begin(), messageHead.end());
	ASSERT_NE(at, shortMessage.end());
	*at = 10;
	AMSBuilder crowded = ams;
	// 17 instruments of 255 samples each makes 4335 samples.
	crowded.instruments.assign(17, amsInstrument("crowded", std::vector<AMSSampleSpec>(255, amsSample("c", 0))));
	for (const Case& c : {Case{"version 0x203", version.build()}, Case{"pattern length below 3 + name", shortPattern.build()},
			 Case{"message size below 11", shortMessage}, Case{"more samples than a song holds", crowded.build()}})
		EXPECT_EQ(readBytes<LoaderAMSv2>(module, c.bytes), MODULE_LOAD_MALFORMED) << c.what;
}

// Only PSM songs split at 0x1E 0xFF; in an AMS song it stays an effect.
TEST(LoaderAMSv2, ExtendedFFIsNoSubsongMark)
{
	AMSBuilder ams;
	ams.velvet = true;
	ams.orders = {0, 1};
	// Pattern 0 carries effect 0x1E with 0xFF, and pattern 1 follows it in the orders, so a split
	// there would make sub-songs. Note 30 loads as 29.
	ams.patterns = {{7, 0x20, "", {amsEvent(0, 0, 30, 0, {{0x1E, 0xFF}})}, -1}, {7, 0x20, "", {amsEvent(0, 0, 30, 0)}, -1}};
	XModule module;
	ASSERT_EQ(loadBytes(module, ams.build()), 0);
	EXPECT_EQ(cellOf(module, 0, 0, 0), (std::vector<int>{29, 0, 0x1E, 0xFF}));
	EXPECT_EQ(module.getNumSubSongs(), 0);
}

// The longest message a file can hold: 65535 bytes, runs of 127 blanks
// each followed by a letter, 55000 lines of 76 characters (this once took
// hours, the whole message copied again for every line).
TEST(LoaderAMSv1, LongestMessage)
{
	AMSBuilder ams;
	// Each 0xFF byte is a run of 127 blanks, so each pair gives 128 characters. The message is
	// 32767 × 2 + 1 = 65535 bytes long.
	for (int i = 0; i < 32767; i++)
		ams.message += "\xFFx";
	ams.message += "x";
	ams.patterns = {{63, 0, "", {}, -1}};
	XModule module;
	ASSERT_EQ(loadBytes(module, ams.build()), 0);
	ASSERT_NE(module.message, nullptr);
	const std::string text(module.message);
	const size_t characters = 32767u * 128 + 1;
	// The first line is blank and starts no message.
	EXPECT_EQ((size_t)std::count(text.begin(), text.end(), '\r') + 1, (characters + 75) / 76 - 1);
	EXPECT_EQ(text.back(), 'x');
}

// A packed block may claim the longest sample (64M values) for a sample of
// 64: only the values the sample keeps are decoded, into a block of its size.
TEST(LoaderAMSv1, PackedBlockLongerThanItsSample)
{
	std::vector<uint8_t> values(64);
	for (size_t i = 0; i < values.size(); i++)
		values[i] = (uint8_t)(i * 3);
	// Flags 0x01 mark the data as packed.
	AMSSampleSpec sample = amsSample("claims much", 64, 0x01);
	sample.data = AMSBuilder::pack(values);
	sample.data[3] = 0x04; // d = 0x04000040
	AMSBuilder ams;
	ams.instruments = {amsInstrument("i", {sample})};
	ams.patterns = {{63, 0, "", {}, -1}};
	XModule module;
	ASSERT_EQ(loadBytes(module, ams.build()), 0);
	EXPECT_EQ(module.samples[0].length, 64u);
	EXPECT_TRUE(songKeepsInvariants(module));
}

// A sample and its packed block may both claim the longest sample for a
// few packed bytes: the sample holds no more than those bytes can give (a
// run gives 255 bytes for 3, each expanded byte a bit of 8 sample bytes),
// not 64 MiB repeating its last value.
TEST(LoaderAMSv1, PackedBlockClaimingMoreThanItsBytesGive)
{
	const std::vector<uint8_t> values(64, 7);
	AMSSampleSpec sample = amsSample("claims much", 0x04000000, 0x01);
	sample.data = AMSBuilder::pack(values);
	sample.data[3] = 0x04; // d = 0x04000040
	// The packed bytes after the 9-byte head, which is two 4-byte counts and the marker.
	const size_t packedBytes = sample.data.size() - 9;
	AMSBuilder ams;
	ams.instruments = {amsInstrument("i", {sample})};
	ams.patterns = {{63, 0, "", {}, -1}};
	XModule module;
	AllocationWatch watch;
	ASSERT_EQ(loadBytes(module, ams.build()), 0);
	EXPECT_GT(module.samples[0].length, 0u);
	// Each packed byte gives at most 85 stream bytes (255 for 3), and each stream byte gives one
	// bit of 8 sample values.
	EXPECT_LE(module.samples[0].length, packedBytes * 8 * 85);
	// This is far below the 64 MiB that the two claims add up to.
	EXPECT_LT(watch.total(), (size_t)1 << 20);
	EXPECT_TRUE(songKeepsInvariants(module));
}

// The packer's longest coding, every stream byte a run of one (3 packed
// bytes), decodes whole: of a block of the sample's own length, and of a
// block twice as long, whose bit planes lie 128 stream bits apart so that
// the sample's 64 values reach 7/8 into the stream.
TEST(LoaderAMSv1, PackedSamplesReadAllTheyCanNeed)
{
	std::vector<uint8_t> values(128);
	for (size_t i = 0; i < values.size(); i++)
		values[i] = (uint8_t)(i * 37 + (i >> 3));
	// Blocks of 64 and 128 values; the sample keeps 64 values either way.
	for (size_t blockValues : {64, 128})
	{
		SCOPED_TRACE(blockValues);
		AMSSampleSpec sample = amsSample("runs of one", 64, 0x01);
		// The third argument asks the packer for its longest coding, a run of one for every stream
		// byte.
		sample.data = AMSBuilder::pack(std::vector<uint8_t>(values.begin(), values.begin() + (std::ptrdiff_t)blockValues), 0xE5, true);
		AMSBuilder ams;
		ams.instruments = {amsInstrument("i", {sample})};
		ams.patterns = {{63, 0, "", {}, -1}};
		XModule module;
		ASSERT_EQ(loadBytes(module, ams.build()), 0);
		std::vector<int> expected(values.begin(), values.begin() + 64);
		for (int& v : expected)
			v = (int8_t)v;
		EXPECT_EQ(valuesOf(module.samples[0]), expected);
	}
}

// Packed bytes past any the sample can need (4 MiB that its packed size
// counts) are passed over unread: they cost no memory, and the next
// sample's data are read where they lie.
TEST(LoaderAMSv2, PackedBytesPastWhatTheSampleCanNeedAreSkipped)
{
	const size_t EXTRA = (size_t)4 << 20;
	const std::vector<uint8_t> values = {10, 20, 30, 40, 200, 0, 0, 0, 0, 0};
	AMSSampleSpec padded = amsSample("padded", (uint32_t)values.size(), 0x01);
	padded.data = AMSBuilder::pack(values);
	// 4 MiB of marker bytes are appended after the packed data and counted in the packed size
	// written at offset 4.
	padded.data.insert(padded.data.end(), EXTRA, 0xE5);
	putField(padded.data, 4, (uint32_t)(padded.data.size() - 9), 4);
	AMSSampleSpec next = amsSample("next", 3);
	AMSBuilder ams;
	ams.velvet = true;
	ams.instruments = {amsInstrument("i", {padded, next})};
	ams.patterns = {{63, 0, "", {}, -1}};
	MemoryFile file(ams.build());
	XModule module;
	AllocationWatch watch;
	ASSERT_EQ(module.loadModule(file), 0);
	// The padding must never be read into memory.
	EXPECT_LT(watch.total(), (size_t)1 << 20);
	ASSERT_EQ(module.header.sampleCount, 2);
	EXPECT_EQ(valuesOf(module.samples[0]), (std::vector<int>{10, 20, 30, 40, -56, 0, 0, 0, 0, 0}));
	EXPECT_EQ(valuesOf(module.samples[1]), (std::vector<int>{1, 2, 3}));
}
