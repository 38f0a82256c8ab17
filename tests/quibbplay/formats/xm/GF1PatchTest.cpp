/*
 * Tests XIInstrument on GF1 patch files and its gusFreqToFT2Note table look-up. gf1Patch lays out
 * a 239-byte patch header followed, per sample, by a 96-byte sample header and the raw data. The
 * tests write this to a temporary file for XIInstrument::load. They check how each sample's
 * frequency range fills the 96-note map, the conversion of volume, panning, loop mode and pitch,
 * the refusal of patches cut short, and, when a system patch directory exists, a real patch.
 */
#include "support/formats/ByteWriter.h"
#include "support/formats/SampleTesting.h"
#include "support/files/TempDirectory.h"
#include "quibbplay/formats/xm/XIInstrument.h"
#include "quibbplay/model/XModule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <string>

namespace
{
	// Each field is written at a fixed offset of the sample header by gf1Patch: name at 0, loop at
	// 12 and 16, rate at 20, low, high and root frequency at 22, 26 and 30, balance at 36, and
	// modes at 55.
	struct GF1Sample
	{
		std::string waveName;
		qb_uint32 loopStart, loopEnd;
		qb_uword rate;
		qb_uint32 lowFrequency, highFrequency, rootFrequency;
		qb_ubyte balance, modes;
		Bytes data;
	};

	Bytes gf1Patch(qb_uword masterVolume, const std::vector<GF1Sample>& samples)
	{
		// Also sets bytes 82 and 151 to 1, the master volume at 87, the name at 131, and the
		// sample count at 198. The memcpy writes 22 bytes, covering the NUL inside its literal.
		Bytes bytes(239, 0);
		std::memcpy(bytes.data(), "GF1PATCH110\0ID#000002", 22);
		putField(bytes, 82, 1, 1);
		putField(bytes, 87, masterVolume, 2);
		std::memcpy(&bytes[131], "Grand Piano", 11);
		putField(bytes, 151, 1, 1);
		putField(bytes, 198, (qb_uint32)samples.size(), 1);
		for (const GF1Sample& sample : samples)
		{
			Bytes header(96, 0);
			std::memcpy(header.data(), sample.waveName.data(), std::min<size_t>(sample.waveName.size(), 7));
			putField(header, 8, (qb_uint32)sample.data.size(), 4);
			putField(header, 12, sample.loopStart, 4);
			putField(header, 16, sample.loopEnd, 4);
			putField(header, 20, sample.rate, 2);
			putField(header, 22, sample.lowFrequency, 4);
			putField(header, 26, sample.highFrequency, 4);
			putField(header, 30, sample.rootFrequency, 4);
			header[36] = sample.balance;
			header[55] = sample.modes;
			bytes.insert(bytes.end(), header.begin(), header.end());
			bytes.insert(bytes.end(), sample.data.begin(), sample.data.end());
		}
		return bytes;
	}

	// These are frequencies in thousandths of a hertz, so C4 = 261625 is 261.625 Hz. The look-up
	// maps C3, C4 and C5 to notes 23, 35 and 47, and frequencies below the table, such as 1000, to
	// 48.
	const qb_uint32 C3 = 130812, C4 = 261625, C5 = 523251;
}

TEST(GF1Patch, NoteTableLookUps)
{
	const struct
	{
		qb_uint32 frequency;
		qb_sint32 note;
	} cases[] = {
		{C4, 35}, {1000, 48}, {C3, 23}, {C5, 47}, {16351, -12}, {0xFFFFFFFF, 95},
		// The table's A-1 entry is 54999, its B-8 entry 7902150.
		{55000, 9}, {54999, 8}, {7902150, 94}, {7902151, 95}, {7902140, 94},
	};
	for (const auto& c : cases)
		EXPECT_EQ(XIInstrument::gusFreqToFT2Note(c.frequency), c.note) << c.frequency;
}

TEST(GF1Patch, SamplesMapTheirNoteRangesWithVolumePanningAndPitch)
{
	TempDirectory dir;
	Bytes wide;
	for (qb_uword value : {0x8000, 0xFFFF, 0x0000, 0x8123})
	{
		wide.push_back((qb_ubyte)value);
		wide.push_back((qb_ubyte)(value >> 8));
	}
	// The first sample covers C3..C5, which is notes 23 to 46, since a range ends before its upper
	// note. The second covers notes -12 to 34. Where they overlap (23 to 34) the first sample is
	// expected. Notes below 23 go to the second, and notes above 46 stay 0. Modes 0x04 | 0x08 give
	// a ping-pong loop, and 0x01 | 0x02 give unsigned 16-bit data.
	const std::vector<GF1Sample> samples = {
		{"middle-long", 2, 6, 44100, C3, C5, C4, 7, 0x04 | 0x08, {0x80, 0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87}},
		{"low", 6, 2, 8363, 16351, C4, 440000, 15, 0x01 | 0x02 | 0x04, wide},
	};
	XIInstrument instrument;
	ASSERT_EQ(instrument.load(writeFileIn(dir, "piano.pat", gf1Patch(64, samples)).c_str()), 0);
	EXPECT_TRUE(instrument.ownsData);
	EXPECT_EQ(std::string(instrument.name, 11), "Grand Piano");
	EXPECT_EQ(instrument.numSamples, 2);
	for (qb_uint32 note = 0; note < 96; note++)
	{
		const qb_ubyte expected = (note >= 23 && note <= 46) ? 0 : note < 23 ? 1 : 0;
		EXPECT_EQ(instrument.noteMap[note], expected) << note;
	}

	const TXMSample& first = instrument.samples[0];
	EXPECT_STREQ(first.name, "middle-");
	EXPECT_EQ(first.volume, 129) << "master volume 64";
	EXPECT_EQ(first.panning, 112);
	EXPECT_EQ(first.type, TXMSample::TYPE_LOOP_PINGPONG);
	EXPECT_EQ(first.loopStart, 2u);
	EXPECT_EQ(first.loopLength, 4u);
	EXPECT_EQ(valuesOf(first), Values({-128, -127, -126, -125, -124, -123, -122, -121}));
	qb_sbyte finetune, relativeNote;
	XModule::convertc4spd(44100, &finetune, &relativeNote);
	EXPECT_EQ(first.finetune, finetune);
	// The root C4 is table note 35, and 48 - 35 = 13 is added to the rate's relative note.
	EXPECT_EQ(first.relativeNote, relativeNote + 13) << "the root note C-4 lifts the pitch by its table distance";

	const TXMSample& second = instrument.samples[1];
	EXPECT_EQ(second.type, TXMSample::TYPE_16BIT) << "a loop ending before its start is no loop";
	EXPECT_EQ(second.loopLength, 0u);
	EXPECT_EQ(second.length, 4u);
	EXPECT_EQ(second.panning, 255);
	EXPECT_EQ(valuesOf(second), Values({-1, -32768, 32767, -292})) << "unsigned values XOR 0x7FFF";
	EXPECT_EQ(second.relativeNote, -(XIInstrument::gusFreqToFT2Note(440000) - 48));

	ASSERT_EQ(instrument.load(writeFileIn(dir, "loud.pat", gf1Patch(200, {samples[0]})).c_str()), 0);
	EXPECT_EQ(instrument.samples[0].volume, 255) << "master volume above 127 counts as 127";
	EXPECT_EQ(instrument.numSamples, 1);
	EXPECT_EQ(instrument.samples[1].data, nullptr) << "a new load starts empty";
}

TEST(GF1Patch, PatchesCutShortAreRefused)
{
	TempDirectory dir;
	const GF1Sample sample = {"saw", 0, 0, 8363, C3, C5, C4, 7, 0, {1, 2, 3, 4, 5, 6, 7, 8}};
	const Bytes whole = gf1Patch(127, {sample, sample});
	// The cuts fall inside the patch header, inside the first sample header, 3 bytes into the
	// first sample's data, inside the second sample header, and one byte before the end.
	const size_t header = 239, oneSample = 96 + 8;
	const struct
	{
		size_t length;
		qb_sint32 result;
	} cases[] = {
		{header - 1, MODULE_LOAD_MALFORMED},
		{header + 50, MODULE_LOAD_MALFORMED},
		{header + 96 + 3, MODULE_LOAD_MALFORMED},
		{header + oneSample + 40, MODULE_LOAD_MALFORMED},
		{whole.size() - 1, MODULE_LOAD_MALFORMED},
		{whole.size(), MODULE_LOAD_OK},
	};
	for (const auto& cut : cases)
	{
		XIInstrument instrument;
		const Bytes bytes(whole.begin(), whole.begin() + (std::ptrdiff_t)cut.length);
		EXPECT_EQ(instrument.load(writeFileIn(dir, "cut.pat", bytes).c_str()), cut.result) << cut.length;
	}
}

TEST(GF1Patch, ARealPatchFromFreepatsLoads)
{
	const std::string directory = "/usr/share/midi/freepats/Tone_000";
	DIR* listing = ::opendir(directory.c_str());
	if (!listing)
		GTEST_SKIP() << "the Debian freepats package is not installed";
	std::string patch;
	while (dirent* entry = ::readdir(listing))
	{
		std::string name = entry->d_name;
		// Takes the first .pat name that readdir returns. That order is not sorted, so the patch
		// tested can differ between systems.
		if (name.size() > 4 && name.compare(name.size() - 4, 4, ".pat") == 0)
		{
			patch = directory + "/" + name;
			break;
		}
	}
	::closedir(listing);
	ASSERT_FALSE(patch.empty());

	XIInstrument instrument;
	ASSERT_EQ(instrument.load(patch.c_str()), 0) << patch;
	ASSERT_GT(instrument.numSamples, 0);
	// Frequencies below the table count as note 48, so a patch's lowest
	// ranges fold onto its first sample; from note 48 on the samples follow
	// the keyboard in order. Ranges end before their upper note, so note 95
	// stays unmapped (0).
	for (qb_uint32 note = 0; note < 96; note++)
	{
		EXPECT_LT(instrument.noteMap[note], instrument.numSamples) << note;
		if (note > 48 && note < 95)
		{
			EXPECT_LE(instrument.noteMap[note - 1], instrument.noteMap[note]) << note;
		}
	}
	for (qb_uint32 i = 0; i < instrument.numSamples; i++)
	{
		const TXMSample& sample = instrument.samples[i];
		ASSERT_NE(sample.data, nullptr);
		if (sample.hasLoop())
		{
			EXPECT_LE(sample.loopStart + sample.loopLength, sample.length) << patch << " sample " << i;
		}
	}
}
