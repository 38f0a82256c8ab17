/*
 * Checks the static text helpers: decimal and hex digit counts, fixed-width number formatting, hex
 * parsing, length-prefixed hex encoding of byte arrays, and splitting text into lines. Each test
 * feeds known inputs and compares the exact text or values that come back.
 */
#include "base/UxTools.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

TEST(UxTools, DigitCountsAndFixedWidthDigits)
{
	struct Digits
	{
		ux_uint32 value;
		ux_uint32 hexDigits;
		ux_uint32 decDigits;
	};
	// Each row gives the expected digit count in both bases; zero still counts as one digit, and
	// 15 and 16 lie on either side of the first hex digit boundary.
	for (const Digits& d : { Digits{ 0, 1, 1 }, Digits{ 15, 1, 2 }, Digits{ 16, 2, 2 }, Digits{ 0x7FFFFFFF, 8, 10 },
	                         Digits{ 0x80000000u, 1, 10 }, Digits{ 0xFFFFFFFFu, 1, 10 }, Digits{ 999, 3, 3 } })
	{
		EXPECT_EQ(d.hexDigits, UxTools::getHexNumDigits(d.value)) << d.value;
		EXPECT_EQ(d.decDigits, UxTools::getDecNumDigits(d.value)) << d.value;
	}

	struct Conversion
	{
		bool hex;
		ux_uint32 value;
		ux_uint32 n;
		const char* text;
	};
	// Exactly n digits are written, keeping the lowest ones and padding with zeros: 0x1234 with n
	// = 2 gives "34", 12345 gives "45", and 7 with n = 3 gives "007".
	for (const Conversion& c : { Conversion{ true, 0x1234, 2, "34" }, Conversion{ true, 0xAB, 4, "00AB" },
	                             Conversion{ true, 0xFFFFFFFFu, 8, "FFFFFFFF" }, Conversion{ false, 7, 3, "007" },
	                             Conversion{ false, 12345, 2, "45" }, Conversion{ false, 0, 1, "0" } })
	{
		char buffer[12];
		// Filling the buffer with 'x' first makes any byte written past the n digits and the NUL
		// visible at buffer[n + 1].
		memset(buffer, 'x', sizeof(buffer));
		char* result = c.hex ? UxTools::convertToHex(buffer, c.value, c.n) : UxTools::convertToDec(buffer, c.value, c.n);
		EXPECT_EQ(buffer, result);
		EXPECT_STREQ(c.text, buffer);
		EXPECT_EQ('x', buffer[c.n + 1]) << "writes n digits and a NUL only";
	}
}

TEST(UxTools, HexParsing)
{
	// Both letter cases parse, and a character that is not a hex digit reads as 0; getByte,
	// getWord and getDWord read 2, 4 and 8 characters.
	EXPECT_EQ(0u, UxTools::getNibble("0"));
	EXPECT_EQ(9u, UxTools::getNibble("9"));
	EXPECT_EQ(10u, UxTools::getNibble("A"));
	EXPECT_EQ(15u, UxTools::getNibble("f"));
	EXPECT_EQ(0u, UxTools::getNibble("G"));
	EXPECT_EQ(0u, UxTools::getNibble(" "));
	EXPECT_EQ(0xABu, UxTools::getByte("aB"));
	EXPECT_EQ(0x12CDu, UxTools::getWord("12cd"));
	EXPECT_EQ(0xDEADBEEFu, UxTools::getDWord("DEADBEEF"));
}

TEST(UxTools, ByteArraysAsText)
{
	const ux_uint8 bytes[] = { 1, 171, 255 };
	// The text is eight hex digits of the count, then two uppercase digits per byte: 3 gives
	// "00000003", and 1, 171, 255 give "01ABFF".
	UxString text = UxTools::encodeByteArray(bytes, 3);
	EXPECT_STREQ("0000000301ABFF", text);
	EXPECT_STREQ("00000000", UxTools::encodeByteArray(nullptr, 0));

	ux_uint8 decoded[3] = {};
	EXPECT_TRUE(UxTools::decodeByteArray(decoded, 3, text));
	EXPECT_EQ(std::vector<ux_uint8>(bytes, bytes + 3), std::vector<ux_uint8>(decoded, decoded + 3));

	// Configuration input: a wrong length prefix or a text of the wrong size
	// writes nothing.
	for (const char* bad : { "00000005AABBCCDD", "00000004AABBCC", "00000004AABBCCDDEE", "0000", "" })
	{
		// Each bad text either has a count other than the 4 requested or a byte text of the wrong
		// length; decoding must return false before touching any of the 9s.
		ux_uint8 untouched[4] = { 9, 9, 9, 9 };
		EXPECT_FALSE(UxTools::decodeByteArray(untouched, 4, bad)) << bad;
		EXPECT_EQ(std::vector<ux_uint8>(4, 9), std::vector<ux_uint8>(untouched, untouched + 4)) << bad;
	}
}

TEST(UxTools, ExtractStringList)
{
	struct Case
	{
		const char* text;
		std::vector<std::string> lines;
	};
	// Lines split only at '\n', so a '\r' stays in the line. A final newline adds no empty line,
	// but "x\n\n" still yields an empty second line, and empty text gives no lines.
	const Case cases[] = {
		{ "", {} },
		{ "one", { "one" } },
		{ "one\n", { "one" } },
		{ "one\n\ntwo", { "one", "", "two" } },
		{ "a\r\nb\r\n", { "a\r", "b\r" } },
		{ "\n", { "" } },
		{ "x\n\n", { "x", "" } },
	};
	for (const Case& c : cases)
	{
		// The caller owns the returned list, which is deleted here, and the list must report
		// itself as owner of its strings.
		std::unique_ptr<UxSimpleVector<UxString>> lines(UxTools::extractStringList(c.text));
		ASSERT_TRUE(lines->isOwner());
		std::vector<std::string> seen;
		for (ux_int32 i = 0; i < lines->size(); i++)
			seen.push_back(lines->get(i)->getStrBuffer());
		EXPECT_EQ(c.lines, seen) << '"' << c.text << '"';
	}
}
