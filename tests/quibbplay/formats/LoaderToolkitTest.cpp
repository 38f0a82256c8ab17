/*
 * Checks the helpers that format loaders share. These cover C4 rates against relative note and
 * finetune, sample reading at offsets beyond 32 bits, Amiga periods, fixed-width names and message
 * lines, and the XM volume column and S3M/IT command conversions. Also tested are note sanitising,
 * envelope storage and repair, order-skip removal with jump renumbering, the post-load
 * instrument-swap flag and ByteCursor's bounds behaviour.
 */
#include "support/files/TempDirectory.h"

#include "quibbplay/core/ByteCursor.h"
#include "quibbplay/core/XMFile.h"
#include "quibbplay/formats/LoaderToolkit.h"
#include "quibbplay/model/XModule.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

TEST(LoaderToolkit, C4RatesFollowRelativeNoteAndFinetune)
{
	const struct
	{
		qb_sint32 relativeNote, finetune, rate;
	} cases[] = {
		{0, 0, 8363}, {12, 0, 16726}, {-12, 0, 4181}, {24, 0, 33452}, {-96, 0, 32},
		{0, 127, 8856}, {-128, 0, 5}, {-128, -128, 4}, {127, 127, 13587777},
	};
	// Each 12 semitones doubles or halves 8363, rounded down (4181; 32 for 8363 / 256). Finetune
	// counts 128ths of a semitone, so 127 gives 8363 x 2^(127/1536), about 8856.
	for (const auto& c : cases)
		EXPECT_EQ(XModule::getc4spd(c.relativeNote, c.finetune), c.rate) << c.relativeNote << "/" << c.finetune;
	EXPECT_EQ(XModule::getc4spd(0, -128), XModule::getc4spd(-1, 0)) << "a negative finetune is the lower semitone plus 128";
	EXPECT_EQ(XModule::getc4spd(-97, 0), XModule::getc4spd(-85, 0) / 2) << "notes below -96 still follow the octave law";
}

TEST(LoaderToolkit, RatesConvertToNearestRelativeNoteAndFinetune)
{
	const struct
	{
		qb_uint32 rate;
		qb_sint32 relativeNote, finetune;
	} cases[] = {{8363, 0, 0}, {16726, 12, 0}, {8000, -1, 30}, {44100, 29, -28}, {0, -48, -128}};
	for (const auto& c : cases)
	{
		// Preset to 99 so an output left unwritten fails; the rate goes to the nearest note and
		// finetune, e.g. 8000 to -1 and 30.
		qb_sbyte finetune = 99, relativeNote = 99;
		XModule::convertc4spd(c.rate, &finetune, &relativeNote);
		EXPECT_EQ(relativeNote, c.relativeNote) << c.rate;
		EXPECT_EQ(finetune, c.finetune) << c.rate;
	}
}

// A song holding more than 4 GiB of samples puts the later ones at offsets
// beyond 32 bits: each is read where it lies, not where the offset wraps.
TEST(LoaderToolkit, SamplesAreReadAtOffsetsBeyondFourGiB)
{
	// 4 GiB + 16 wraps to 16 in 32 bits, where the near data lies, so a wrapped offset would read
	// 'n' bytes instead of 'f'.
	const qb_uint64 FAR = ((qb_uint64)4 << 30) + 16;
	const std::vector<char> NEAR_DATA(8, 'n');
	const std::vector<char> FAR_DATA(8, 'f');
	TempDirectory directory;
	const std::string path = directory.file("samples");
	{
		std::ofstream out(path, std::ios::binary);
		out.seekp(16);
		out.write(NEAR_DATA.data(), (std::streamsize)NEAR_DATA.size());
		out.seekp((std::streamoff)FAR);
		out.write(FAR_DATA.data(), (std::streamsize)FAR_DATA.size());
		ASSERT_TRUE(out.good());
	}
	XModule module;
	module.header.sampleCount = 2;
	module.samples[0].length = (qb_uint32)NEAR_DATA.size();
	module.samples[1].length = (qb_uint32)FAR_DATA.size();
	XMFile file(path.c_str());
	ASSERT_EQ(MODULE_LOAD_OK, module.loadModuleSamplesAt(file, {16, FAR}, 0, 0));
	EXPECT_EQ(0, std::memcmp(module.samples[0].data, NEAR_DATA.data(), NEAR_DATA.size()));
	EXPECT_EQ(0, std::memcmp(module.samples[1].data, FAR_DATA.data(), FAR_DATA.size()));
}

TEST(LoaderToolkit, AmigaPeriodsMapToNotes)
{
	const struct
	{
		qb_uint32 period;
		qb_sint32 note;
	} cases[] = {{6848, 1}, {100000, 1}, {856, 37}, {428, 49}, {907, 36}, {906, 37}, {7, 118}, {6, 0}, {1, 0}};
	// Periods halve per octave of 12 notes: 856 is note 37 and 428 is 49, with the step between
	// 907 (36) and 906 (37). Periods of 6848 and more give 1, periods below 7 give 0.
	for (const auto& c : cases)
		EXPECT_EQ(LoaderToolkit::amigaPeriodToNote(c.period), c.note) << c.period;
}

TEST(LoaderToolkit, FixedWidthNamesBecomeTrimmedStrings)
{
	const struct
	{
		const char* source;
		qb_sint32 length;
		bool filter;
		const char* expected;
	} cases[] = {
		{"AB  ", 4, false, "AB"},
		{"A\t", 2, true, "A"},
		{"A\tB", 3, false, "A\tB"},
		{"A\tB", 3, true, "A B"},
		{"ABCD", 4, false, "ABCD"},
		{"AB\0CD", 5, false, "AB"},
		{"\x01\x02  ", 4, false, ""},
		{"Caf\xE9", 4, false, "Caf\xE9"},
		{"Caf\xE9", 4, true, "Caf"},
	};
	for (const auto& c : cases)
	{
		char destination[16];
		// Filled with 'x' so a missing terminator shows. Trailing bytes up to space, control bytes
		// among them, are trimmed and a NUL ends the text. Filtering turns a tab into a space and
		// drops bytes above 0x7F.
		std::memset(destination, 'x', sizeof(destination));
		XModule::convertStr(destination, c.source, c.length, c.filter);
		EXPECT_STREQ(destination, c.expected) << c.source;
	}
}

// A text cut into fixed-width message lines; the last line takes the rest.
TEST(LoaderToolkit, MessageLinesOfFixedWidth)
{
	// Three 7-byte fields and "tail": "first" with two spaces, a NUL with "ab" and four spaces,
	// and seven spaces.
	const std::string text = std::string("first  ") + std::string("\0ab    ", 7) + "       " + "tail";
	const struct
	{
		qb_uint32 width;
		qb_uint32 options;
		const char* expected;
	} cases[] = {
		{7, 0, "first\r\r\rtail"},
		{7, XModule::MESSAGE_NUL_AS_BLANK, "first\r ab\r\rtail"},
		{7, XModule::MESSAGE_SKIP_EMPTY, "first\rtail"},
		{7, XModule::MESSAGE_NUL_AS_BLANK | XModule::MESSAGE_SKIP_EMPTY, "first\r ab\rtail"},
		{30, 0, "first"},
		{4, XModule::MESSAGE_SKIP_EMPTY, "firs\rt\rab\r tai\rl"},
	};
	// At width 7 the NUL ends its line unless MESSAGE_NUL_AS_BLANK, and blank lines stay empty
	// unless MESSAGE_SKIP_EMPTY. At width 4 the slices are "firs", "t  " with the NUL, "ab  ", two
	// blanks, " tai" and "l"; leading spaces stay.
	for (const auto& c : cases)
	{
		XModule module;
		module.addSongMessageLines(reinterpret_cast<const qb_ubyte*>(text.data()), (qb_uint32)text.size(), c.width, c.options);
		ASSERT_NE(module.message, nullptr);
		EXPECT_STREQ(module.message, c.expected) << c.width << " " << c.options;
	}
}

TEST(LoaderToolkit, VolumeColumnBecomesInternalEffects)
{
	const struct
	{
		qb_ubyte volume, effect, operand;
	} cases[] = {
		{0x00, 0, 0}, {0x0F, 0, 0}, {0x10, 0x0C, 0}, {0x30, 0x0C, 128}, {0x40, 0x0C, 192}, {0x50, 0x0C, 255},
		{0x51, 0, 0}, {0x5F, 0, 0},
		{0x60, 0, 0}, {0x63, 0x0A, 3}, {0x70, 0, 0}, {0x73, 0x0A, 0x30},
		{0x80, 0, 0}, {0x85, 0x3B, 5}, {0x90, 0, 0}, {0x95, 0x3A, 5},
		{0xA0, 0, 0}, {0xA4, 0x04, 0x40}, {0xB0, 0x04, 0}, {0xB4, 0x04, 4},
		{0xC0, 0x08, 0}, {0xC1, 0x08, 0x10}, {0xCE, 0x08, 0xE0}, {0xCF, 0x08, 255},
		{0xD0, 0, 0}, {0xD2, 0x19, 2}, {0xE0, 0, 0}, {0xE2, 0x19, 0x20},
		{0xF0, 0x03, 0}, {0xF3, 0x03, 0x30},
	};
	// The high nibble picks the kind and the low nibble its value. 0x10..0x50 set volume as 4 x (v
	// - 0x10) capped at 255 (0x30 gives 128, 0x50 gives 255). Slides with a zero low nibble give
	// no effect, unlike 0xB0, 0xC0 and 0xF0.
	for (const auto& c : cases)
	{
		qb_ubyte effect = 0xAA, operand = 0xAA;
		LoaderToolkit::convertXMVolumeEffects(c.volume, effect, operand);
		EXPECT_EQ(effect, c.effect) << std::hex << (int)c.volume;
		EXPECT_EQ(operand, c.operand) << std::hex << (int)c.volume;
	}
}

TEST(LoaderToolkit, NotesAreSanitisedToTheModelsRange)
{
	EXPECT_EQ(LoaderToolkit::sanitizeNote(1), 1);
	EXPECT_EQ(LoaderToolkit::sanitizeNote(120), 120);
	EXPECT_EQ(LoaderToolkit::sanitizeNote(121), 0) << "121 is only a key-off when the format says so";
	// The extra arguments name the raw values meaning key-off, cut and fade; other values outside
	// 1..120 become 0.
	EXPECT_EQ(LoaderToolkit::sanitizeNote(97, 97), XModule::NOTE_OFF);
	EXPECT_EQ(LoaderToolkit::sanitizeNote(254, 255, 254), XModule::NOTE_CUT);
	EXPECT_EQ(LoaderToolkit::sanitizeNote(253, 255, 254, 253), XModule::NOTE_FADE);
	EXPECT_EQ(LoaderToolkit::sanitizeNote(-3), 0);
	EXPECT_EQ(LoaderToolkit::sanitizeNote(200), 0);
}

TEST(LoaderToolkit, EnvelopesGrowInStepsOfEightAndSinglePointsAreFixed)
{
	XModule module;
	TEnvelope envelope;
	std::memset(&envelope, 0, sizeof(envelope));
	for (int i = 0; i < 9; i++)
	{
		envelope.pointCount = (qb_ubyte)(i == 4 ? 1 : 3);
		envelope.points[0] = {10, (qb_uword)(40 + i)};
		ASSERT_TRUE(module.addEnvelope(XModule::EnvelopeVolume, envelope));
	}
	EXPECT_EQ(module.envelopeCount[XModule::EnvelopeVolume], 9u);
	// Nine envelopes in steps of eight need a capacity of 16. getEnvelope counts from 1, so 9 is
	// the last added (y 40 + 8) and both 0 and 10 give null.
	EXPECT_EQ(module.envelopeCapacity[XModule::EnvelopeVolume], 16u);
	EXPECT_EQ(module.getEnvelope(XModule::EnvelopeVolume, 9)->points[0].y, 48);
	EXPECT_EQ(module.getEnvelope(XModule::EnvelopeVolume, 10), nullptr);
	EXPECT_EQ(module.getEnvelope(XModule::EnvelopeVolume, 0), nullptr);

	// Only the one-point envelope, the fifth added, is rewritten, into points at x 0 and 64 that
	// hold its level 44.
	LoaderToolkit::fixEnvelopes(module.envelopes[XModule::EnvelopeVolume], 9);
	const TEnvelope* fixed = module.getEnvelope(XModule::EnvelopeVolume, 5);
	EXPECT_EQ(fixed->pointCount, 2);
	EXPECT_EQ(fixed->points[0].x, 0);
	EXPECT_EQ(fixed->points[0].y, 44);
	EXPECT_EQ(fixed->points[1].x, 64);
	EXPECT_EQ(fixed->points[1].y, 44);
	EXPECT_EQ(module.getEnvelope(XModule::EnvelopeVolume, 4)->points[0].x, 10) << "others are untouched";
}

namespace
{
	// Writes the note, the instrument and the first effect and operand of the cell.
	void setCell(XModule& module, int pattern, int row, int channel, qb_ubyte note, qb_ubyte instrument, qb_ubyte effect = 0, qb_ubyte operand = 0)
	{
		qb_ubyte* cell = module.patterns[pattern].cell(row, channel);
		cell[0] = note;
		cell[1] = instrument;
		cell[2] = effect;
		cell[3] = operand;
	}
}

TEST(LoaderToolkit, OrderSkipsAreDroppedAndJumpsRenumbered)
{
	XModule module;
	module.header.patternCount = 2;
	module.header.orderCount = 4;
	// With two patterns, orders 7 and 254 are dropped and positions 0 and 2 become 0 and 1. A jump
	// to dropped position 1 goes on to old 2, now 1.
	const qb_ubyte orders[] = {0, 7, 1, 254};
	std::memcpy(module.header.orders, orders, 4);
	module.patterns[0].allocate(4, 1, 2);
	module.patterns[1].allocate(4, 1, 1);
	setCell(module, 0, 0, 0, 0, 0, 0x0B, 2);
	setCell(module, 0, 1, 0, 0, 0, 0x0B, 1);
	setCell(module, 0, 2, 0, 0, 0, 0x0B, 3);
	setCell(module, 1, 0, 0, 0, 0, 0x2B, 2);
	setCell(module, 1, 1, 0, 0, 0, 0x0B, 9);
	module.removeOrderSkips();

	EXPECT_EQ(module.header.orderCount, 2);
	EXPECT_EQ(module.header.orders[0], 0);
	EXPECT_EQ(module.header.orders[1], 1);
	EXPECT_EQ(module.header.orders[2], 0);
	EXPECT_EQ(module.patterns[0].cell(0, 0)[3], 1) << "a jump to position 2 goes to its new number";
	EXPECT_EQ(module.patterns[0].cell(1, 0)[3], 1) << "a jump to a dropped position goes to the next remaining one";
	EXPECT_EQ(module.patterns[0].cell(2, 0)[3], 0) << "a dropped last position continues at 0";
	EXPECT_EQ(module.patterns[1].cell(0, 0)[3], 2) << "other jump codes are left alone";
	EXPECT_EQ(module.patterns[1].cell(1, 0)[3], 9) << "jumps beyond the old order count are left alone";
}

// The S3M and IT readers share one command conversion; what Impulse
// Tracker adds must not leak into Scream Tracker songs.
TEST(LoaderToolkit, S3MCommandsWithAndWithoutTheImpulseTrackerAdditions)
{
	const struct
	{
		qb_ubyte command, operand;
		qb_ubyte s3mEffect, s3mValue, itEffect, itValue;
	} cases[] = {
		{4, 0x0F, 0x49, 0x0F, 0x49, 0x0F},
		{13, 32, 0, 0, 0x50, 128},
		{14, 0x01, 0, 0, 0x5A, 0x01},
		{16, 0x0F, 0, 0, 0x5B, 0x0F},
		{19, 0x72, 0, 0, 0x1E, 0x72},
		{19, 0xA3, 0, 0, 0x1E, 0xF3},
		{19, 0x8F, 0x08, 255, 0x08, 255},
		{22, 64, 0x10, 255, 0x10, 128},
		{24, 0x40, 0, 0, 0x08, 0x40},
		{25, 0x22, 0, 0, 0x5C, 0x22},
		{26, 0x22, 0, 0, 0, 0},
		{27, 0x22, 0, 0, 0, 0},
	};
	// Without the IT additions several commands give no effect and some values differ. Command 22
	// with 64 gives 255 for S3M but 128 for IT; 19 with 0xA3 gives 0xF3 only for IT.
	for (const auto& c : cases)
	{
		qb_ubyte effect = 0xEE, value = 0xEE;
		LoaderToolkit::convertS3MEffect(c.command, c.operand, false, effect, value);
		EXPECT_EQ(std::vector<int>({effect, value}), std::vector<int>({c.s3mEffect, c.s3mValue})) << "S3M " << (int)c.command;
		LoaderToolkit::convertS3MEffect(c.command, c.operand, true, effect, value);
		EXPECT_EQ(std::vector<int>({effect, value}), std::vector<int>({c.itEffect, c.itValue})) << "IT " << (int)c.command;
	}
}

TEST(LoaderToolkit, PostLoadAnalyserFlagsInstrumentChangesItServes)
{
	struct Row
	{
		qb_ubyte note, instrument, effect;
	};
	const struct
	{
		const char* name;
		std::vector<Row> rows;
		bool flagged;
	} cases[] = {
		{"plain notes", {{49, 1, 0}, {50, 2, 0}, {51, 1, 0}}, false},
		{"tone portamento to another instrument", {{49, 1, 0}, {50, 2, 0x03}}, true},
		{"tone portamento with volume slide", {{49, 1, 0}, {50, 2, 0x05}}, true},
		{"tone portamento, same instrument", {{49, 1, 0}, {50, 1, 0x03}}, false},
		{"three lone instrument changes", {{49, 1, 0}, {0, 2, 0}, {0, 3, 0}, {0, 4, 0}}, true},
		{"two lone instrument changes", {{49, 1, 0}, {0, 2, 0}, {0, 3, 0}, {0, 0, 0}}, false},
		{"lone changes reset by a note", {{0, 2, 0}, {0, 3, 0}, {49, 1, 0}, {0, 4, 0}, {0, 5, 0}}, false},
		{"repeated lone instrument counts once", {{0, 2, 0}, {0, 2, 0}, {0, 2, 0}, {0, 2, 0}}, false},
	};
	// The flag is expected when a tone portamento (0x03 or 0x05) meets another instrument, or on
	// three lone changes to new instruments with no note between. A note resets the count, and
	// repeating one instrument adds nothing.
	for (const auto& c : cases)
	{
		XModule module;
		module.patterns[3].allocate((qb_uword)c.rows.size(), 2, 1);
		for (size_t r = 0; r < c.rows.size(); r++)
			setCell(module, 3, (int)r, 1, c.rows[r].note, c.rows[r].instrument, c.rows[r].effect);
		module.postLoadAnalyser();
		EXPECT_EQ((module.header.flags & TModuleHeader::FLAG_PROTRACKER2_SWAP) != 0, c.flagged) << c.name;
	}
}

TEST(ByteCursor, ReadsPastTheEndYieldZerosAndMarkOverrun)
{
	const qb_ubyte bytes[] = {0x01, 0x02, 0x03, 0x04, 0x05};
	ByteCursor cursor(bytes, sizeof(bytes));
	EXPECT_EQ(cursor.le16(), 0x0201);
	EXPECT_EQ(cursor.be16(), 0x0304);
	EXPECT_FALSE(cursor.overrun());
	EXPECT_EQ(cursor.le32(), 0x05u) << "the missing bytes read as zeros";
	EXPECT_TRUE(cursor.overrun());
	EXPECT_TRUE(cursor.atEnd());

	ByteCursor second(bytes, sizeof(bytes));
	qb_ubyte out[8];
	second.skip(3);
	// From byte 3 only two of the four bytes exist: 4 and 5 are copied, then zeros, and overrun is
	// set.
	second.read(out, 4);
	EXPECT_EQ(out[0], 4);
	EXPECT_EQ(out[1], 5);
	EXPECT_EQ(out[2], 0);
	EXPECT_TRUE(second.overrun());
	second.seek(1);
	// Back inside the data, so bytes 02..05 are read big-endian whole.
	EXPECT_EQ(second.be32(), 0x02030405u);
	second.seek(100);
	// A seek beyond the five bytes leaves nothing remaining.
	EXPECT_EQ(second.remaining(), 0u);
}
