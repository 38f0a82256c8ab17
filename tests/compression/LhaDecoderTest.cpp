// Known answers of the decoders: hand-made packed data of the block
// Huffman, -lh3-, -lzs- and -lz5- methods, and damaged counts that fail a
// member while the member before it stays.
#include "compression/LhaArchive.h"

#include "support/archives/BitWriter.h"
#include "support/archives/LhaHeaderBuilder.h"
#include "support/archives/LhaTesting.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace
{
	std::vector<uint8_t> bytesOf(const std::string& text)
	{
		return std::vector<uint8_t>(text.begin(), text.end());
	}

	LhaMemberSpec packedMember(const std::string& method, const std::vector<uint8_t>& packed, uint32_t originalSize)
	{
		LhaMemberSpec member = storedMember(packed);
		member.method = method;
		member.originalSize = originalSize;
		return member;
	}

	std::vector<uint8_t> decoded(const std::string& method, const std::vector<uint8_t>& packed, uint32_t originalSize)
	{
		return extractLha(LhaHeaderBuilder::archive({packedMember(method, packed, originalSize)})).output;
	}

	// Code lengths of read_pt_len below 7, three bits each.
	void putShortLengths(BitWriter& bits, std::initializer_list<int> lengths)
	{
		for (int length : lengths)
			bits.put((qb_uint32)length, 3);
	}

	// A -lh5- block start whose code-length code has symbols 2 ('0'), 3
	// ('10') and 4 ('11'): zero runs of 20 and more, lengths 1 and 2.
	BitWriter lh5BlockWithLengthCode(int blockSize)
	{
		BitWriter bits(BitWriter::Order::MsbFirst);
		bits.put((qb_uint32)blockSize, 16).put(5, 5);
		putShortLengths(bits, {0, 0, 1});
		bits.put(0, 2);
		putShortLengths(bits, {2, 2});
		return bits;
	}
}

// With a character-length count of 0 every character is the symbol in the
// next 9 bits, and no bits are read per character.
TEST(LhaDecoderTest, SingleCharacterBlockReadsNoBitsPerSymbol)
{
	BitWriter bits(BitWriter::Order::MsbFirst);
	bits.put(100, 16).put(0, 5).put(0, 5).put(0, 9).put('Q', 9).put(0, 4).put(0, 4);
	EXPECT_EQ(7u, bits.bytes().size());
	EXPECT_EQ(std::vector<uint8_t>(100, 'Q'), decoded("-lh5-", bits.bytes(), 100));
}

// Characters 'A' ('10'), 'B' ('11') and the 3-byte match 256 ('0');
// position symbols 0 ('0', position 0) and 5 ('1', 16 + 4 bits).
TEST(LhaDecoderTest, BlockPositionsZeroAndSymbolFive)
{
	BitWriter bits = lh5BlockWithLengthCode(22);
	bits.put(257, 9).put(0, 1).put(65 - 20, 9).put(3, 2).put(3, 2).put(0, 1).put(189 - 20, 9).put(2, 2);
	bits.put(6, 4);
	putShortLengths(bits, {1, 0, 0, 0, 0, 1});
	for (int i = 0; i < 10; i++)
		bits.put(2, 2).put(3, 2);
	bits.put(0, 1).put(0, 1);
	bits.put(0, 1).put(1, 1).put(3, 4);
	EXPECT_EQ(bytesOf("ABABABABABABABABABAB" "BBB" "BAB"), decoded("-lh4-", bits.bytes(), 26));
	EXPECT_EQ(bytesOf("ABABABABABABABABABAB" "BBB" "BAB"), decoded("-lh5-", bits.bytes(), 26));
}

// -lh3-: character 285 and the 8 bits 0xFF make a match of 287 bytes; here
// 5 bytes back from the second byte, so blanks and 'X' repeat every 6.
TEST(LhaDecoderTest, Lh3LongestMatch)
{
	BitWriter bits(BitWriter::Order::MsbFirst);
	bits.put(3, 16);
	for (int symbol = 0; symbol < 286; symbol++)
	{
		if (symbol == 'X' || symbol == 285)
			bits.put(1, 1).put(0, 4);
		else
			bits.put(0, 1);
	}
	bits.put(0, 1);
	bits.put(0, 1).put(1, 1).put(0xFF, 8).put(0, 2).put(5, 6).put(0, 1);
	std::string expected = "X";
	for (int k = 0; k < 287; k++)
		expected += k % 6 == 5 ? 'X' : ' ';
	expected += "X";
	EXPECT_EQ(bytesOf(expected), decoded("-lh3-", bits.bytes(), 289));
}

TEST(LhaDecoderTest, LArcLiteralsAndMatches)
{
	// -lzs-: flag 1 and 8 bits, or flag 0, an 11-bit position and a 4-bit
	// length (+ 2); position 2031 reaches back to the first byte.
	BitWriter lzs(BitWriter::Order::MsbFirst);
	lzs.put(1, 1).put('A', 8).put(1, 1).put('B', 8).put(0, 1).put(2031, 11).put(1, 4);
	EXPECT_EQ(bytesOf("ABABA"), decoded("-lzs-", lzs.bytes(), 5));

	// -lz5-: flag bits from the lowest, two literals, a match into the
	// output and one into the starting dictionary's ascending run.
	const std::vector<uint8_t> lz5 = {0x03, 'A', 'B', 0xEE, 0xF0, 0x41, 0xD1};
	EXPECT_EQ(bytesOf("ABABAABCD"), decoded("-lz5-", lz5, 9));
}

// Damaged counts fail the member: its output is dropped, the member before
// stays, and the walk goes on after the damaged member's packed data.
TEST(LhaDecoderTest, DamagedCountsFailTheMember)
{
	struct Damage
	{
		const char* name;
		const char* method;
		std::vector<uint8_t> packed;
	};
	const auto bitsOf = [](const std::function<void(BitWriter&)>& write) {
		BitWriter bits(BitWriter::Order::MsbFirst);
		write(bits);
		return bits.bytes();
	};
	BitWriter zeroRunPastNC = lh5BlockWithLengthCode(1);
	zeroRunPastNC.put(510, 9).put(0, 1).put(511, 9);
	BitWriter countAboveNC = lh5BlockWithLengthCode(1);
	countAboveNC.put(511, 9);
	const Damage damages[] = {
		{"pt count above 19", "-lh5-", bitsOf([](BitWriter& b) { b.put(1, 16).put(20, 5); })},
		{"pt single value 19", "-lh5-", bitsOf([](BitWriter& b) { b.put(1, 16).put(0, 5).put(19, 5); })},
		{"code length 17", "-lh5-", bitsOf([](BitWriter& b) { b.put(1, 16).put(1, 5).put(0x3FFE, 14).put(0, 8); })},
		{"character count above NC", "-lh5-", countAboveNC.bytes()},
		{"zero run past NC", "-lh5-", zeroRunPastNC.bytes()},
		{"character single value 510", "-lh5-",
			bitsOf([](BitWriter& b) { b.put(1, 16).put(0, 5).put(0, 5).put(0, 9).put(510, 9); })},
		{"-lh3- single value 286", "-lh3-",
			bitsOf([](BitWriter& b) { b.put(1, 16).put(0x10, 5).put(0x10, 5).put(0x10, 5).put(286, 9); })},
	};
	const std::vector<uint8_t> before = lhaTestText(300);
	const std::vector<uint8_t> after = lhaTestText(900);
	for (const Damage& damage : damages)
	{
		SCOPED_TRACE(damage.name);
		const LhaMemberSpec damaged = packedMember(damage.method, damage.packed, 600);
		EXPECT_EQ(before, extractLha(LhaHeaderBuilder::archive({storedMember(before), damaged})).output);
		EXPECT_EQ(after,
			extractLha(LhaHeaderBuilder::archive({storedMember(before), damaged, storedMember(after)})).output);
	}
}

// 510 character lengths of 1 add up to a multiple of 65536 without being a
// code; the table stays as it was and the output keeps its length.
TEST(LhaDecoderTest, OverSubscribedLengthsLeaveTheTables)
{
	BitWriter bits = lh5BlockWithLengthCode(1000);
	bits.put(510, 9);
	for (int i = 0; i < 510; i++)
		bits.put(2, 2);
	bits.put(0, 4).put(0, 4);
	const LhaExtraction result =
		extractLha(LhaHeaderBuilder::archive({packedMember("-lh5-", bits.bytes(), 3000)}));
	EXPECT_TRUE(result.extracted);
	EXPECT_EQ(3000u, result.output.size());
}
