// Songs saved as MOD files read by libopenmpt and libxmp: the periods,
// instruments, effects and samples they find are the ones we wrote.
#include "OpenMPTPeer.h"
#include "support/formats/PatternTesting.h"
#include "support/formats/SampleTesting.h"
#include "support/formats/SongBuilder.h"
#include "support/files/TempDirectory.h"
#include "quibbplay/model/XModule.h"

#include <gtest/gtest.h>
#include <libopenmpt/libopenmpt.h>
#include <xmp.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace
{
	// A cell as we store it and the MOD effect it must become.
	struct PeerCellCase
	{
		// Position of the cell in pattern 0; rows stay within 0 to 63, since the saved pattern is
		// checked to have 64 rows.
		int row, channel;
		// The cell as our song stores it; note 0 and instrument 0 mean none, and both peers must
		// read them back as 0.
		qb_ubyte note, instrument, volumeEffect, volumeOperand, effect, operand;
		// The MOD effect digit and parameter byte the peers must find; for example volume column
		// 0x0C with 128 must come back as C with 32, and 0x3A with 5 as E with A5.
		int modEffect, modOperand;
	};

	// One case per conversion, placed on all four channels and on the pattern's first and last
	// rows.
	const PeerCellCase cellCases[] = {
		{0, 0, 37, 1, 0, 0, 0x0F, 4, 0xF, 4},
		{0, 1, 49, 2, 0, 0, 0x0A, 0x20, 0xA, 0x20},
		{0, 2, 0, 0, 0, 0, 0x20, 0x47, 0x0, 0x47},
		{0, 3, 25, 2, 0x0C, 128, 0, 0, 0xC, 32},
		{1, 0, 0, 0, 0, 0, 0x36, 3, 0xE, 0x63},
		{1, 3, 84, 1, 0, 0, 0x04, 0x37, 0x4, 0x37},
		{2, 2, 72, 2, 0, 0, 0x3A, 5, 0xE, 0xA5},
		{3, 1, 60, 1, 0, 0, 0x09, 0x10, 0x9, 0x10},
		{5, 0, 0, 0, 0, 0, 0x03, 0x20, 0x3, 0x20},
		{63, 3, 36, 2, 0, 0, 0x0D, 0, 0xD, 0},
	};

	// A sample for instrument `instrument` (1-based), with loop points in sample frames.
	struct PeerSampleCase
	{
		int instrument;
		bool sixteenBit;
		qb_uint32 length, loopStart, loopLength;
		qb_ubyte volume;
		qb_sbyte finetune;
	};

	// An 8-bit looped sample of even length, and an unlooped 16-bit one of odd length that checks
	// the padding to even and the reduction to 8 bits.
	const PeerSampleCase sampleCases[] = {
		{1, false, 300, 100, 200, 255, -16},
		{2, true, 101, 0, 0, 128, 32},
	};

	// A ramp: 8-bit values wrap through -128 to 127; 16-bit ones run from -32000 at i = 0 to 32000
	// at i = 100.
	Values sampleData(const PeerSampleCase& c)
	{
		Values values(c.length);
		for (qb_uint32 i = 0; i < c.length; i++)
			values[i] = c.sixteenBit ? (qb_sint32)(i * 640) - 32000 : (qb_sint32)(i % 256) - 128;
		return values;
	}

	// What a MOD file holds of a value: 8 bits, the high byte of 16.
	int modValue(const PeerSampleCase& c, qb_sint32 value)
	{
		// For example -32000 >> 8 gives -125.
		return c.sixteenBit ? value >> 8 : value;
	}

	// Builds a new song from the cases, saves it as a ProTracker module in `dir` and returns the
	// file's bytes; a failed save is only an expectation, so the test goes on with whatever was
	// written.
	Bytes writeSong(const TempDirectory& dir)
	{
		XModule song;
		newSong(song);
		std::memcpy(song.header.title, "peer song", 9);
		for (const PeerCellCase& c : cellCases)
		{
			setCell(song.patterns[0], (qb_uint32)c.row, (qb_uint32)c.channel, {c.note, c.instrument, c.volumeEffect, c.volumeOperand, c.effect, c.operand});
		}
		for (const PeerSampleCase& c : sampleCases)
		{
			// Instrument numbers are 1-based, the song's arrays 0-based.
			const int index = c.instrument - 1;
			TModuleInstrument& instrument = song.instruments[index];
			std::snprintf(instrument.name, sizeof(instrument.name), "sample %d", c.instrument);
			instrument.sampleCount = 1;
			// Every note of the instrument plays its one sample.
			for (qb_sword& mapped : instrument.sampleMap)
				mapped = (qb_sword)index;
			fillSample(song, index, sampleData(c), c.sixteenBit);
			TXMSample& sample = song.samples[index];
			sample.loopStart = c.loopStart;
			sample.loopLength = c.loopLength;
			// Only a sample with a loop length gets the forward-loop flag.
			sample.type |= c.loopLength ? TXMSample::TYPE_LOOP_FORWARD : 0;
			sample.volume = c.volume;
			sample.finetune = c.finetune;
		}
		const std::string path = dir.file("peer.mod");
		EXPECT_EQ(song.saveProtrackerModule(path.c_str()), 0);
		return readFileBytes(path);
	}

	// Uppercase hex without padding, to compare with the effect text the peer formats.
	std::string hexDigit(int value)
	{
		char text[4];
		std::snprintf(text, sizeof(text), "%X", value);
		return text;
	}

	std::string hexByte(int value)
	{
		char text[4];
		std::snprintf(text, sizeof(text), "%02X", value);
		return text;
	}

	// The command's text in pattern 0; a null answer becomes an empty string, and the peer's
	// string is freed after it has been copied.
	std::string formatted(openmpt_module* mod, int row, int channel, int command)
	{
		const char* text = openmpt_module_format_pattern_row_channel_command(mod, 0, row, channel, command);
		std::string result = text ? text : "";
		openmpt_free_string(text);
		return result;
	}
}

// The peers number MOD notes one octave higher than we do.
const int PEER_OCTAVE_SHIFT = 12;

TEST(MODWriterPeers, LibopenmptReadsWhatWeWrote)
{
	TempDirectory dir;
	const Bytes bytes = writeSong(dir);
	openmpt_module* mod = OpenMPTPeer::open(bytes);
	ASSERT_NE(mod, nullptr);
	EXPECT_EQ(openmpt_module_get_num_channels(mod), 4);
	EXPECT_EQ(openmpt_module_get_num_orders(mod), 1);
	EXPECT_EQ(openmpt_module_get_pattern_num_rows(mod, 0), 64);
	for (const PeerCellCase& c : cellCases)
	{
		SCOPED_TRACE("row " + std::to_string(c.row) + " channel " + std::to_string(c.channel));
		// A note comes back 12 higher; an empty note stays 0.
		EXPECT_EQ(openmpt_module_get_pattern_row_channel_command(mod, 0, c.row, c.channel, OPENMPT_MODULE_COMMAND_NOTE),
			c.note ? c.note + PEER_OCTAVE_SHIFT : 0);
		EXPECT_EQ(openmpt_module_get_pattern_row_channel_command(mod, 0, c.row, c.channel, OPENMPT_MODULE_COMMAND_INSTRUMENT), c.instrument);
		EXPECT_EQ(formatted(mod, c.row, c.channel, OPENMPT_MODULE_COMMAND_EFFECT), hexDigit(c.modEffect));
		EXPECT_EQ(formatted(mod, c.row, c.channel, OPENMPT_MODULE_COMMAND_PARAMETER), hexByte(c.modOperand));
	}
	for (const PeerSampleCase& c : sampleCases)
	{
		// libopenmpt numbers samples from 0 here.
		const char* name = openmpt_module_get_sample_name(mod, c.instrument - 1);
		EXPECT_EQ(std::string(name), "sample " + std::to_string(c.instrument));
		openmpt_free_string(name);
	}
	openmpt_module_destroy(mod);
}

TEST(MODWriterPeers, LibxmpReadsWhatWeWrote)
{
	TempDirectory dir;
	Bytes bytes = writeSong(dir);
	xmp_context context = xmp_create_context();
	ASSERT_EQ(xmp_load_module_from_memory(context, bytes.data(), (long)bytes.size()), 0);
	xmp_module_info info;
	xmp_get_module_info(context, &info);
	const xmp_module& mod = *info.mod;
	EXPECT_EQ(mod.chn, 4);
	EXPECT_EQ(mod.len, 1);
	for (const PeerCellCase& c : cellCases)
	{
		SCOPED_TRACE("row " + std::to_string(c.row) + " channel " + std::to_string(c.channel));
		// Pattern 0's track for the channel, then that track's event at the row.
		const xmp_event& event = mod.xxt[mod.xxp[0]->index[c.channel]]->event[c.row];
		EXPECT_EQ(event.note, c.note ? c.note + PEER_OCTAVE_SHIFT : 0);
		EXPECT_EQ(event.ins, c.instrument);
		EXPECT_EQ(event.fxt, c.modEffect);
		EXPECT_EQ(event.fxp, c.modOperand);
	}
	for (const PeerSampleCase& c : sampleCases)
	{
		SCOPED_TRACE("instrument " + std::to_string(c.instrument));
		const xmp_instrument& instrument = mod.xxi[c.instrument - 1];
		ASSERT_EQ(instrument.nsm, 1);
		// The volume scaled from 0-255 to 0-64 by integer division: 255 gives 64 and 128 gives 32.
		EXPECT_EQ(instrument.sub[0].vol, c.volume * 64 / 255);
		EXPECT_EQ(instrument.sub[0].fin, c.finetune) << "nibbles are finetune / 16, read back as x 16";
		const xmp_sample& sample = mod.xxs[instrument.sub[0].sid];
		// The writer pads to an even length: 101 becomes 102 and 300 stays 300.
		const qb_uint32 written = (c.length + 1) & ~1u;
		ASSERT_EQ((qb_uint32)sample.len, written);
		EXPECT_EQ((sample.flg & XMP_SAMPLE_LOOP) != 0, c.loopLength != 0);
		if (c.loopLength)
		{
			EXPECT_EQ((qb_uint32)sample.lps, c.loopStart);
			EXPECT_EQ((qb_uint32)sample.lpe, c.loopStart + c.loopLength);
		}
		const Values values = sampleData(c);
		// The padding frame must read as 0; every other frame as the value reduced by modValue.
		for (qb_uint32 i = 0; i < written; i++)
			ASSERT_EQ((qb_sbyte)sample.data[i], i < c.length ? modValue(c, values[i]) : 0) << i;
	}
	xmp_release_module(context);
	xmp_free_context(context);
}
