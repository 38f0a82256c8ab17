/*
 * Tests PatternTools. Covers the cell accessor's bounds handling, the conversions between stored
 * effect pairs and FT2 effect digits in both directions, volume-column bytes, volume snapping and
 * the text helpers. Conversion tables go through expectConversions, which applies one converter in
 * place to each row and reports the input pair on a mismatch.
 */
#include "editing/PatternTools.h"

#include "support/formats/PatternTesting.h"

#include "quibbplay/formats/LoaderToolkit.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{
	struct Conversion
	{
		int effect, operand;
		int expectedEffect, expectedOperand;
	};

	// Builds a string from raw character codes, for names that use characters outside ASCII.
	std::string glyphs(std::initializer_list<int> codes)
	{
		std::string text;
		for (int code : codes)
			text += (char)code;
		return text;
	}

	// X and E are FT2 effect digits in base-36 order: 'X' is 33 and 'E' is 14.
	const int X = 33;
	const int E = 14;

	template<size_t count>
	void expectConversions(const Conversion (&table)[count], void (*convert)(int&, int&))
	{
		for (const Conversion& row : table)
		{
			int effect = row.effect, operand = row.operand;
			convert(effect, operand);
			EXPECT_EQ(effect, row.expectedEffect) << row.effect << " " << row.operand;
			EXPECT_EQ(operand, row.expectedOperand) << row.effect << " " << row.operand;
		}
	}
}

TEST(PatternTools, AccessorReadsZeroAndWritesNothingOutsideThePattern)
{
	OwnedPattern pattern;
	ASSERT_TRUE(pattern.allocate(4, 3, 2));
	// The cell holds the note, the instrument and two stored effect pairs.
	setCell(pattern, 3, 2, {49, 1, 12, 255, 10, 0x0F});
	PatternTools tools;
	tools.setPosition(&pattern, 2, 3);
	EXPECT_EQ(tools.getNote(), 49);
	int effect, operand;
	tools.getFirstEffect(effect, operand);
	EXPECT_EQ(effect, 12);
	tools.getNextEffect(effect, operand);
	EXPECT_EQ(operand, 0x0F);
	// There is no third pair.
	tools.getNextEffect(effect, operand);
	EXPECT_EQ(effect, 0);
	tools.setNextEffect(1, 1);

	// Each position is just past one bound, or far past it via the unsigned wrap of ~0u.
	for (auto position : {std::make_pair(3u, 0u), std::make_pair(0u, 4u), std::make_pair(~0u, 0u)})
	{
		tools.setPosition(&pattern, position.first, position.second);
		EXPECT_FALSE(tools.isValid());
		EXPECT_EQ(tools.getNote(), 0);
		tools.setNote(5);
		tools.setEffect(1, 5, 5);
	}
	OwnedPattern expected;
	ASSERT_TRUE(expected.allocate(4, 3, 2));
	setCell(expected, 3, 2, {49, 1, 12, 255, 10, 0x0F});
	// The whole buffer must match a pattern holding only the one cell, so no write outside the
	// bounds reached memory.
	EXPECT_EQ(0, std::memcmp(pattern.data, expected.data, pattern.dataSize()));
}

TEST(PatternTools, StoredEffectsToFT2AtEveryBandEdge)
{
	// Stored volume operands divide by 4 (3 gives 0, 4 gives 1, and 255 maps to 0x40). For stored
	// 67 the operand bands split: 0x01 to 0xDF keep digit 1, 0xE0 to 0xEF become X1y, and 0xF0
	// upward become E1y. An operand of 0 empties the pair for several numbers, and unknown or
	// negative numbers give 0, 0.
	const Conversion table[] = {
		{0, 0x55, 0, 0}, {5, 0x12, 5, 0x12}, {13, 0x10, 13, 0x10}, {15, 0x80, 15, 0x80}, {17, 0x0F, 17, 0x0F},
		{20, 3, 20, 3}, {21, 4, 21, 4}, {25, 0x21, 25, 0x21}, {27, 0x12, 27, 0x12}, {29, 0x21, 29, 0x21},
		{12, 255, 12, 0x40}, {12, 3, 12, 0}, {12, 4, 12, 1}, {16, 128, 16, 32},
		{22, 0, 0, 0}, {22, 1, 15, 0x20}, {22, 0x20, 15, 0x20}, {22, 0x21, 15, 0x21},
		{28, 0, 0, 0}, {28, 1, 15, 1}, {28, 0x1F, 15, 0x1F}, {28, 0x20, 15, 0x1F},
		{31, 0x12, 9, 0x12}, {32, 0, 0, 0}, {32, 0x37, 0, 0x37}, {43, 7, 11, 7},
		{48, 0x17, E, 0x07}, {58, 5, E, 0xA5}, {63, 0xFF, E, 0xFF},
		{65, 0x13, X, 0x13}, {66, 0x05, X, 0x25},
		{67, 0, 0, 0}, {67, 1, 1, 1}, {67, 0xDF, 1, 0xDF}, {67, 0xE0, X, 0x10}, {67, 0xEF, X, 0x17},
		{67, 0xF0, E, 0x10}, {67, 0xFF, E, 0x1F}, {68, 0xE3, X, 0x21}, {68, 0xF3, E, 0x23},
		{69, 0, 0, 0}, {69, 1, 10, 0}, {69, 0x3F, 10, 0xF0}, {69, 0x40, 10, 0x00}, {69, 0xDF, 10, 0x70},
		{69, 0xE0, E, 0xA0}, {69, 0xEF, E, 0xA3}, {69, 0xF0, E, 0xA0}, {69, 0xFF, E, 0xAF},
		{70, 0, 0, 0}, {70, 0x3C, 10, 0x0F}, {70, 0xDF, 10, 0x07}, {70, 0xE4, E, 0xB1}, {70, 0xF5, E, 0xB5},
		{71, 0xDF, 1, 0xDF}, {71, 0xE5, X, 0x15}, {71, 0xF5, E, 0x15}, {72, 0, 0, 0}, {72, 0xE5, X, 0x25},
		{72, 0xFF, E, 0x2F},
		{73, 0, 0, 0}, {73, 0x3F, E, 0xA3}, {73, 0xFF, E, 0xAF}, {73, 0xF3, E, 0xB3}, {73, 0xF0, 10, 0xF0},
		{73, 0x05, 10, 0x05}, {73, 0x0F, 10, 0x0F}, {73, 0x30, 10, 0x30}, {73, 0x35, 10, 0x30},
		{75, 0, E, 0xA0}, {75, 0x3C, E, 0xAF}, {75, 0xFF, E, 0xAF}, {76, 4, E, 0xB1},
		{77, 0x10, 1, 4}, {78, 0xFF, 2, 0x3F}, {81, 6, 20, 6},
		{18, 1, 0, 0}, {64, 1, 0, 0}, {74, 1, 0, 0}, {79, 1, 0, 0}, {255, 1, 0, 0}, {-1, 1, 0, 0},
	};
	expectConversions(table, PatternTools::convertEffectsToFT2);
}

TEST(PatternTools, FT2EffectsToStored)
{
	// FT2 volumes multiply back by 4, and 0x40 or more gives 255. Digit 0 with an operand becomes
	// stored 32, while 0, 0 stays empty. X maps by its high digit to 64 plus that digit (X0y 64,
	// X1y 65, XFy 79). Digits with no stored form give 0, 0.
	const Conversion table[] = {
		{12, 0x40, 12, 255}, {12, 0x01, 12, 4}, {12, 0x7F, 12, 255}, {16, 0x20, 16, 128},
		{0, 0, 0, 0}, {0, 0x37, 32, 0x37}, {E, 0xA5, 58, 5}, {X, 0x13, 65, 3}, {X, 0x03, 64, 3},
		{X, 0xF3, 79, 3}, {0x13, 0x10, 0, 0}, {36, 1, 0, 0}, {-1, 1, 0, 0}, {15, 0x80, 15, 0x80},
	};
	expectConversions(table, PatternTools::convertEffectsFromFT2);
}

TEST(PatternTools, EveryXMDigitRoundTripsThroughTheStoredForm)
{
	for (qb_uint32 i = 0; i < LoaderToolkit::numValidXMEffects; i++)
	{
		const int digit = LoaderToolkit::validXMEffects[i];
		for (int operand : {0, 1, 0x0F, 0x10, 0x40, 0xFF})
		{
			int effect = digit, value = operand;
			PatternTools::convertEffectsFromFT2(effect, value);
			PatternTools::convertEffectsToFT2(effect, value);
			int expectedEffect = digit, expectedOperand = operand;
			// For C and digit 16, operands above 0x40 come back clamped to 0x40.
			if ((digit == 12 || digit == 16) && operand > 0x40)
				expectedOperand = 0x40;
			// Only X1y and X2y exist; the pattern editor corrects the rest.
			if (digit == X && (operand >> 4) != 1 && (operand >> 4) != 2)
				expectedEffect = expectedOperand = 0;
			EXPECT_EQ(effect, expectedEffect) << "digit " << digit << " operand " << operand;
			EXPECT_EQ(value, expectedOperand) << "digit " << digit << " operand " << operand;
		}
	}
}

TEST(PatternTools, VolumeBytesRoundTripExceptTheZeroOperandKinds)
{
	for (int volume = 0; volume <= 0xFF; volume++)
	{
		int effect, operand;
		PatternTools::convertVolumeToEffect(volume, effect, operand);
		// Bytes below 0x10 and from 0x51 to 0x5F are not volume-column commands and give an empty
		// pair.
		if (volume < 0x10 || (volume > 0x50 && volume < 0x60))
		{
			EXPECT_EQ(effect, 0) << volume;
			EXPECT_EQ(operand, 0) << volume;
			continue;
		}
		PatternTools::convertEffectsToFT2(effect, operand);
		int expected = volume;
		// These zero-operand kinds do not survive the round trip: 0x70 reads back as 0x60, 0xE0 as
		// 0xD0 and 0xA0 as 0xB0.
		if (volume == 0x70 || volume == 0xE0)
			expected = volume - 0x10;
		if (volume == 0xA0)
			expected = 0xB0;
		EXPECT_EQ(PatternTools::getVolumeFromEffect(effect, operand), expected) << std::hex << volume;
	}
	int effect, operand;
	// Volume 40 (byte 0x50) is stored as 12 with 255, the top stored volume.
	PatternTools::convertVolumeToEffect(0x50, effect, operand);
	EXPECT_EQ(effect, 12);
	EXPECT_EQ(operand, 255);
}

TEST(PatternTools, VolumeColumnBytesOfFT2Effects)
{
	// expectedEffect holds the expected volume byte; expectedOperand is unused. Digit 4 maps only
	// when one operand digit is zero: 0x0F gives 0xBF and 0x50 gives 0xA5, but 0x55 gives 0.
	const Conversion table[] = {
		{12, 64, 0x50, 0}, {10, 0x23, 0x63, 0}, {10, 0x20, 0x72, 0}, {10, 0, 0x60, 0}, {4, 0x0F, 0xBF, 0},
		{4, 0x50, 0xA5, 0}, {4, 0x55, 0, 0}, {E, 0xA3, 0x93, 0}, {E, 0xB3, 0x83, 0}, {E, 0x13, 0, 0},
		{25, 0, 0xD0, 0}, {25, 0x03, 0xD3, 0}, {25, 0x30, 0xE3, 0}, {3, 0x45, 0xF4, 0}, {8, 0x80, 0xC8, 0},
		{1, 0x10, 0, 0},
	};
	for (const Conversion& row : table)
		EXPECT_EQ(PatternTools::getVolumeFromEffect(row.effect, row.operand), row.expectedEffect)
			<< row.effect << " " << row.operand;
}

TEST(PatternTools, NormalizeVolSnapsOntoTheFT2Steps)
{
	// Values round down to a multiple of 4 (5 to 4, 254 to 252), except that 255 stays and
	// anything above is clamped to 255.
	const std::pair<int, int> table[] = {{0, 0}, {3, 0}, {4, 4}, {5, 4}, {127, 124}, {128, 128}, {254, 252},
		{255, 255}, {1000, 255}};
	for (auto row : table)
		EXPECT_EQ(PatternTools::normalizeVol(row.first), row.second) << row.first;
}

TEST(PatternTools, Texts)
{
	char buffer[16];
	PatternTools::getNoteName(buffer, 49);
	EXPECT_STREQ(buffer, "C-4");
	PatternTools::getNoteName(buffer, 120);
	EXPECT_STREQ(buffer, "B-9");
	for (int note : {121, 255})
	{
		PatternTools::getNoteName(buffer, note, false);
		EXPECT_EQ(std::string(buffer), glyphs({241, 242, 243}));
	}
	PatternTools::getNoteName(buffer, 0, false);
	EXPECT_EQ(std::string(buffer), glyphs({244, 244, 244}));
	// With the third argument false, the fourth byte must be left alone, so the 'x' survives after
	// "C#0" for note 2.
	buffer[3] = 'x';
	PatternTools::getNoteName(buffer, 2, false);
	EXPECT_EQ(std::string(buffer, 4), "C#0x");

	PatternTools::getEffectName(buffer, 35);
	EXPECT_STREQ(buffer, "Z");
	PatternTools::getEffectName(buffer, 36);
	EXPECT_EQ(std::string(buffer), glyphs({250}));

	const std::pair<int, std::string> volumes[] = {{0x0F, glyphs({244, 244})}, {0x10, "00"}, {0x50, "40"},
		{0x6A, "-A"}, {0x7F, "+F"}, {0x81, glyphs({253}) + "1"}, {0x92, glyphs({254}) + "2"}, {0xA3, "S3"},
		{0xB4, "V4"}, {0xC5, "P5"}, {0xD6, "<6"}, {0xE7, ">7"}, {0xFF, "MF"}};
	for (const auto& row : volumes)
	{
		PatternTools::getVolumeName(buffer, row.first);
		EXPECT_EQ(std::string(buffer), row.second) << std::hex << row.first;
	}
	// For 0x55 only the second character is written, so the first keeps its 'x'.
	buffer[0] = 'x';
	PatternTools::getVolumeName(buffer, 0x55);
	EXPECT_STREQ(buffer, "x5");

	// The width keeps only the lowest digits (0x1AB at width 2 gives "AB", 123 gives "23"), and
	// wider fields are padded with zeros.
	EXPECT_STREQ(PatternTools::convertToHex(buffer, 0x1AB, 2), "AB");
	EXPECT_STREQ(PatternTools::convertToHex(buffer, 0xFFFFFFFF, 10), "00FFFFFFFF");
	EXPECT_STREQ(PatternTools::convertToDec(buffer, 123, 2), "23");
	EXPECT_STREQ(PatternTools::convertToDec(buffer, 123, 5), "00123");
	EXPECT_STREQ(PatternTools::convertToDec(buffer, 4294967295u, 12), "004294967295");
	EXPECT_EQ(PatternTools::getHexNumDigits(0), 1);
	EXPECT_EQ(PatternTools::getHexNumDigits(0x10), 2);
	EXPECT_EQ(PatternTools::getHexNumDigits(0xFFFFFFFF), 8);
	EXPECT_EQ(PatternTools::getDecNumDigits(0), 1);
	EXPECT_EQ(PatternTools::getDecNumDigits(10), 2);
	EXPECT_EQ(PatternTools::getDecNumDigits(4294967295u), 10);
	EXPECT_EQ(PatternTools::getNoteOffNote(), 121);
}
