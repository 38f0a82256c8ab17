/*
 * Tests loading and saving of XI instrument files against bytes built up field by field. XIFile
 * assembles a 298-byte instrument header, one 40-byte header per sample, and then each sample's
 * delta-coded data; twoSampleFile supplies one 8-bit and one 16-bit sample, both with loops. The
 * tests check value scaling, byte-exact round trips, what saving trims or rewrites, limits on
 * counts and note maps, refusal of short or malformed files, deep copies of sample blocks, and
 * that a failed save leaves the target file as it was.
 */
#include "support/formats/ByteWriter.h"
#include "quibbplay/core/LittleEndian.h"
#include "quibbplay/model/SampleBlock.h"
#include "support/formats/SampleTesting.h"
#include "support/files/TempDirectory.h"
#include "quibbplay/formats/xm/XIInstrument.h"
#include "quibbplay/model/XModule.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{
	// One sample as the file stores it, with header fields in file order; length and loops count
	// bytes, so a 16-bit sample states twice its number of values.
	struct XISample
	{
		qb_uint32 length, loopStart, loopLength;
		qb_ubyte volume;
		qb_sbyte finetune;
		qb_ubyte type, panning;
		qb_sbyte relativeNote;
		std::string name;
		// Values, delta-coded into the file.
		Values values;
	};

	// An XI file as FastTracker 2 writes it.
	struct XIFile
	{
		std::string signature = "Extended Instrument: ";
		std::string name = "lead";
		qb_ubyte terminator = 0x1A;
		qb_uword version = 0x0102;
		Bytes noteMap = Bytes(96, 0);
		qb_uword sampleCount = 0xFFFF;
		std::vector<XISample> samples;

		// The field widths fix the offsets the tests rely on: the signature ends at byte 21, the
		// name fills bytes 21 to 42, the terminator is byte 43, the tracker name spans bytes 44 to
		// 63 and the version takes bytes 64 and 65.
		Bytes build() const
		{
			ByteWriter out;
			out.text(signature, 21);
			out.text(name, 22);
			out.u8(terminator);
			out.text("FastTracker v2.00   ", 20);
			out.le16(version);
			out.append(noteMap);
			// Volume envelope points: x rises by 10 and y falls from 64, so point 1 has y = 63,
			// which the loader scales to 252.
			for (int point = 0; point < 12; point++)
			{
				out.le16(point * 10);
				out.le16(64 - point);
			}
			for (int point = 0; point < 12; point++)
			{
				out.le16(point * 5);
				out.le16(32);
			}
			// The tests read a volume point count of 6, the volume type flags, a panning loop end
			// of 1 and a vibrato depth of 5 (loaded as 10) from these bytes.
			for (qb_ubyte value : {6, 2, 1, 2, 4, 0, 0, 1, 7, 1, 1, 16, 5, 9})
				out.u8(value);
			// Fadeout 0x400 loads doubled as 0x800; the next word, at offset 274, is the reserved
			// word, and the 20 zero bytes fill offsets 276 to 295.
			out.le16(0x400);
			out.le16(0);
			out.zeros(20);
			// The 0xFFFF default writes the real number of samples; any other value lets a test
			// announce a count that differs from the headers that follow.
			out.le16(sampleCount == 0xFFFF ? (qb_uword)samples.size() : sampleCount);
			for (const XISample& sample : samples)
			{
				out.le32(sample.length);
				out.le32(sample.loopStart);
				out.le32(sample.loopLength);
				// Volume, finetune, type, panning and relative note, then one zero byte, make 12
				// bytes of numbers ahead of the 22-byte name, for 40 bytes per header.
				for (qb_ubyte value : {sample.volume, (qb_ubyte)sample.finetune, sample.type, sample.panning, (qb_ubyte)sample.relativeNote, (qb_ubyte)0})
					out.u8(value);
				out.text(sample.name, 22);
			}
			for (const XISample& sample : samples)
			{
				qb_sint32 previous = 0;
				for (qb_sint32 value : sample.values)
				{
					if (sample.type & 0x10)
						out.le16((qb_uword)(value - previous));
					else
						out.u8((qb_ubyte)(value - previous));
					previous = value;
				}
			}
			return out.bytes;
		}
	};

	// Produces count values: start, start + step, start + 2 × step and so on.
	Values ramp(size_t count, qb_sint32 step, qb_sint32 start)
	{
		Values values(count);
		for (size_t i = 0; i < count; i++)
			values[i] = start + (qb_sint32)i * step;
		return values;
	}

	XIFile twoSampleFile()
	{
		// Notes 48 to 95 use sample 1 and all others use sample 0; type 0x12 makes the second
		// sample 16-bit, so its 1000-byte length and its 200/400-byte loop describe 500 values
		// looping from 100 for 200, and its ramp runs from -24000 to 24403, within 16 bits.
		XIFile file;
		for (int note = 48; note < 96; note++)
			file.noteMap[note] = 1;
		file.samples.push_back({100, 20, 60, 64, -16, 0x01, 0x30, 12, "short loop", ramp(100, 1, -50)});
		file.samples.push_back({1000, 200, 400, 32, 5, 0x12, 0xC0, -3, "wide", ramp(500, 97, -24000)});
		return file;
	}

	class XIFiles : public testing::Test
	{
	protected:
		TempDirectory dir;

		qb_sint32 load(XIInstrument& instrument, const Bytes& bytes)
		{
			// Every load goes through the same file name in the test's directory, so each call
			// overwrites the file from the previous one.
			return instrument.load(writeFileIn(dir, "instrument.xi", bytes).c_str());
		}
	};
}

TEST_F(XIFiles, AFileWithTwoSamplesLoadsAndSavesUnchanged)
{
	const XIFile file = twoSampleFile();
	XIInstrument instrument;
	ASSERT_EQ(load(instrument, file.build()), 0);
	EXPECT_TRUE(instrument.ownsData);
	EXPECT_STREQ(std::string(instrument.name, 22).c_str(), "lead");
	EXPECT_EQ(instrument.numSamples, 2);
	EXPECT_EQ(instrument.noteMap[47], 0);
	EXPECT_EQ(instrument.noteMap[48], 1);
	EXPECT_EQ(instrument.volumeEnvelope.points[1].y, 63 * 4) << "envelope values on the 0..256 scale";
	EXPECT_EQ(instrument.volumeEnvelope.pointCount, 6);
	EXPECT_EQ(instrument.volumeEnvelope.type, TEnvelope::TYPE_ON | TEnvelope::TYPE_SUSTAIN | TEnvelope::TYPE_LOOP);
	EXPECT_EQ(instrument.panningEnvelope.loopEnd, 1);
	EXPECT_EQ(instrument.vibratoDepth, 10) << "stored doubled";
	EXPECT_EQ(instrument.fadeout, 0x800) << "stored doubled";

	const TXMSample& narrow = instrument.samples[0];
	EXPECT_EQ(narrow.length, 100u);
	// Volume 64 on the file's 0..64 scale loads as 255, and 32 loads as 128.
	EXPECT_EQ(narrow.volume, 255);
	EXPECT_EQ(narrow.finetune, -16);
	// The instrument's fadeout and vibrato settings appear in each of its samples.
	EXPECT_EQ(narrow.fadeout, 0x800);
	EXPECT_EQ(narrow.vibratoDepth, 10);
	EXPECT_EQ(valuesOf(narrow), file.samples[0].values);
	const TXMSample& wide = instrument.samples[1];
	EXPECT_EQ(wide.length, 500u) << "16-bit lengths and loops turn from bytes into values";
	EXPECT_EQ(wide.loopStart, 100u);
	EXPECT_EQ(wide.loopLength, 200u);
	EXPECT_EQ(wide.volume, 128);
	EXPECT_EQ(valuesOf(wide), file.samples[1].values);
	EXPECT_EQ(SampleBlock::length(wide.data), 1000u) << "blocks are laid out like the song's sample memory";

	const std::string saved = dir.file("saved.xi");
	ASSERT_EQ(instrument.save(saved.c_str()), 0);
	// Saving must rebuild the original file exactly, including the delta-coded data of both
	// samples.
	EXPECT_EQ(readFileBytes(saved), file.build());
}

TEST_F(XIFiles, SavingWritesTheFixedTrackerNameAndTrimsEmptySamples)
{
	XIFile file = twoSampleFile();
	XIInstrument instrument;
	Bytes bytes = file.build();
	// Offset 44 is the tracker name, 274 is the reserved word and 280 is a byte inside the 20
	// reserved zeros; each one is altered before loading.
	std::memcpy(&bytes[44], "Some Other Tracker!!", 20);
	bytes[274] = 0x34;
	bytes[280] = 0x56;
	ASSERT_EQ(load(instrument, bytes), 0);
	EXPECT_EQ(instrument.reservedWord, 0x34);
	// Sample 1 keeps its data but loses its name, sample 3 has only spaces and sample 5 has a name
	// but no data, so the save keeps samples 0 to 5.
	std::memset(instrument.samples[1].name, 0, sizeof(instrument.samples[1].name));
	std::memcpy(instrument.samples[3].name, "  ", 2);
	std::memcpy(instrument.samples[5].name, "named", 5);

	const std::string saved = dir.file("saved.xi");
	ASSERT_EQ(instrument.save(saved.c_str()), 0);
	EXPECT_EQ(instrument.numSamples, 6) << "a name keeps an empty sample; blanks do not";
	const Bytes written = readFileBytes(saved);
	EXPECT_EQ(std::string(written.begin() + 44, written.begin() + 64), "FastTracker v2.00   ");
	// The reserved word loads as 0x34 but is written back as zero, and so is the byte at 280.
	EXPECT_EQ(written[274], 0);
	EXPECT_EQ(written[280], 0);
	EXPECT_EQ(written[296], 6);

	// With sample 5 unnamed, the last sample worth keeping is sample 1, which has data though no
	// name, so the count drops to 2.
	std::memset(instrument.samples[5].name, 0, sizeof(instrument.samples[5].name));
	ASSERT_EQ(instrument.save(saved.c_str()), 0);
	EXPECT_EQ(instrument.numSamples, 2) << "samples with data keep their place";
}

TEST_F(XIFiles, OversizedCountsAndNoteMapsAreLimited)
{
	XIFile file;
	file.noteMap[0] = 17;
	file.noteMap[1] = 255;
	// Twenty headers are announced and written, and only the first one claims data, 160 bytes of
	// it.
	file.sampleCount = 20;
	for (int i = 0; i < 20; i++)
		file.samples.push_back({i == 0 ? 160u : 0u, 0, 0, 64, 0, 0, 128, 0, "s" + std::to_string(i), {}});
	XIInstrument instrument;
	ASSERT_EQ(load(instrument, file.build()), 0);
	EXPECT_EQ(instrument.numSamples, 16);
	EXPECT_STREQ(instrument.samples[15].name, "s15");
	EXPECT_EQ(instrument.samples[0].length, 160u) << "headers 17 to 20 are read as the first sample's data";
	// Note-map entries past the last usable sample, 17 and 255 here, are limited to sample 15.
	EXPECT_EQ(instrument.noteMap[0], 15);
	EXPECT_EQ(instrument.noteMap[1], 15);
}

TEST_F(XIFiles, FilesCutShortAreRefused)
{
	const Bytes whole = twoSampleFile().build();
	// The instrument header is 298 bytes and each sample header is 40, so sampleHeaders, 378, is
	// where the sample data begins.
	const size_t header = 298, sampleHeaders = header + 2 * 40;
	const struct
	{
		size_t length;
		qb_sint32 result;
	} cases[] = {
		{10, MODULE_LOAD_MALFORMED},
		{header - 1, MODULE_LOAD_MALFORMED},
		{header + 40 + 12, MODULE_LOAD_MALFORMED},
		{sampleHeaders + 50, MODULE_LOAD_MALFORMED},
		{whole.size() - 1, MODULE_LOAD_MALFORMED},
		{whole.size(), MODULE_LOAD_OK},
	};
	// The cuts fall inside the instrument header, inside the second sample header, inside the
	// first sample's 100 data bytes and one byte before the end; only the whole file loads.
	for (const auto& cut : cases)
	{
		XIInstrument instrument;
		EXPECT_EQ(load(instrument, Bytes(whole.begin(), whole.begin() + (std::ptrdiff_t)cut.length)), cut.result) << cut.length;
	}

	XIFile announcesMore;
	// The header announces 1000 bytes, but only ten delta bytes follow it.
	announcesMore.samples.push_back({1000, 0, 0, 64, 0, 0, 128, 0, "cut", ramp(10, 2, 0)});
	XIInstrument instrument;
	EXPECT_EQ(load(instrument, announcesMore.build()), MODULE_LOAD_MALFORMED) << "missing data is not invented";
}

TEST_F(XIFiles, WrongHeadersAreRefused)
{
	XIFile wrongSignature, noTerminator, oldVersion;
	// The first has no colon, the second's terminator is not 0x1A and the third's version is one
	// below 0x0102; each fault on its own is enough for refusal.
	wrongSignature.signature = "Extended Instrument  ";
	noTerminator.terminator = 0x20;
	oldVersion.version = 0x0101;
	for (const XIFile* file : {&wrongSignature, &noTerminator, &oldVersion})
	{
		XIInstrument instrument;
		EXPECT_EQ(load(instrument, file->build()), MODULE_LOAD_MALFORMED);
	}
	XIInstrument instrument;
	EXPECT_EQ(instrument.load(dir.file("missing.xi").c_str()), MODULE_LOAD_MALFORMED);
}

TEST_F(XIFiles, CopiesOwnTheirBlocks)
{
	XIInstrument loaded;
	ASSERT_EQ(load(loaded, twoSampleFile().build()), 0);
	XIInstrument copy(loaded);
	XIInstrument assigned;
	assigned = loaded;
	// Self-assignment is included, and the checks below require assigned to still hold both
	// samples and their values afterwards.
	assigned = assigned;
	// Changing the original after copying shows that the copies hold separate blocks, since their
	// first value stays -50.
	loaded.samples[0].setSampleValue(0, 99);
	for (const XIInstrument* target : {&copy, &assigned})
	{
		EXPECT_TRUE(target->ownsData);
		EXPECT_NE(target->samples[0].data, loaded.samples[0].data);
		EXPECT_EQ(target->samples[0].getSampleValue(0), -50);
		EXPECT_EQ(valuesOf(target->samples[1]), twoSampleFile().samples[1].values);
		EXPECT_EQ(target->numSamples, 2);
		EXPECT_EQ(target->fadeout, 0x800);
	}

	// An instrument that shares a song's blocks: its copy owns new ones.
	XModule song;
	fillSample(song, 0, {1, 2, 3}, false);
	XIInstrument shared;
	// shared takes the song's sample, including its data pointer, so a copy of shared must make a
	// block of its own rather than point at the song's.
	shared.samples[0] = song.samples[0];
	shared.numSamples = 1;
	XIInstrument owning(shared);
	assigned = shared;
	EXPECT_TRUE(owning.ownsData);
	EXPECT_NE(owning.samples[0].data, song.samples[0].data);
	EXPECT_EQ(valuesOf(assigned.samples[0]), Values({1, 2, 3}));
}

TEST_F(XIFiles, FailedSavesKeepTheOldFile)
{
	XIInstrument instrument;
	ASSERT_EQ(load(instrument, twoSampleFile().build()), 0);
	const std::string target = writeFileIn(dir, "keep.xi", {'o', 'l', 'd'});
	{
		// Under a 100-byte limit the save cannot finish, and the old three-byte file must remain.
		FileSizeLimit diskFull(100);
		EXPECT_NE(instrument.save(target.c_str()), 0);
	}
	EXPECT_EQ(readFileBytes(target), Bytes({'o', 'l', 'd'}));
	// A path inside a directory that does not exist also makes saving fail.
	EXPECT_NE(instrument.save(dir.file("no/such/dir.xi").c_str()), 0);
}

TEST_F(XIFiles, SavedLoopsStayInsideTheWrittenSample)
{
	XIInstrument instrument;
	ASSERT_EQ(load(instrument, twoSampleFile().build()), 0);
	instrument.samples[0].loopStart = 90;
	// The loop now reaches past the end of the 100-value sample; the save clips its length to 100
	// - 90 = 10 and keeps the start.
	instrument.samples[0].loopLength = 500;
	const std::string saved = dir.file("saved.xi");
	ASSERT_EQ(instrument.save(saved.c_str()), 0);
	const Bytes written = readFileBytes(saved);
	// The first sample header follows the 298-byte instrument header.
	EXPECT_EQ(LittleEndian::GET_DWORD(&written[298]), 100u);
	// Loop start and loop length sit at offsets 302 and 306, right after the 4-byte length at 298.
	EXPECT_EQ(LittleEndian::GET_DWORD(&written[302]), 90u);
	EXPECT_EQ(LittleEndian::GET_DWORD(&written[306]), 10u);
}
