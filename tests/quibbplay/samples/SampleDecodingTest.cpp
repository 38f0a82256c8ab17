#include "quibbplay/model/XModule.h"

#include "support/archives/BitWriter.h"
#include "support/formats/ITSampleEncoder.h"
#include "support/files/MemoryFile.h"
#include "support/files/TempDirectory.h"
#include "quibbplay/core/XMFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace
{
	typedef std::vector<qb_ubyte> Bytes;
	typedef std::vector<qb_sint32> Values;

	// Bytes of the buffer the decoder did not write keep this value.
	const qb_ubyte UNTOUCHED = 0xA5;

	struct Decoded
	{
		bool ok;
		Values values;
		qb_uint64 position;
	};

	Values readValues(const qb_ubyte* buffer, size_t count, bool sixteenBit)
	{
		Values values;
		for (size_t i = 0; i < count; i++)
		{
			if (sixteenBit)
			{
				qb_sword value;
				std::memcpy(&value, buffer + i * 2, sizeof(value));
				values.push_back(value);
			}
			else
				values.push_back((qb_sbyte)buffer[i]);
		}
		return values;
	}

	const qb_sint32 PACKED_CODINGS = XModule::DECODE_MDL | XModule::DECODE_IT214 | XModule::DECODE_IT215 | XModule::DECODE_ADPCM;

	// Decodes into a heap buffer of exactly `capacity` values (or, for plain
	// data, `size` bytes when more), so that the sanitizer sees any write
	// beyond it.
	Decoded decode(XMFileBase& file, qb_uint32 size, qb_uint32 count, qb_sint32 flags, size_t capacity)
	{
		bool sixteenBit = (flags & XModule::DECODE_16BIT) != 0;
		size_t bytes = capacity * (sixteenBit ? 2 : 1);
		if (!(flags & PACKED_CODINGS))
			bytes = std::max(bytes, (size_t)size);
		std::unique_ptr<qb_ubyte[]> buffer(new qb_ubyte[bytes]);
		std::memset(buffer.get(), UNTOUCHED, bytes);
		bool ok = XModule::loadSample(file, buffer.get(), size, count, flags);
		return {ok, readValues(buffer.get(), capacity, sixteenBit), file.pos()};
	}

	Decoded decode(const Bytes& data, qb_uint32 size, qb_uint32 count, qb_sint32 flags)
	{
		MemoryFile file(data);
		return decode(file, size, count, flags, count);
	}

	// IT blocks in file form: a 16-bit length, then the data.
	template <class Blocks>
	Bytes itBlockFile(const Blocks& blocks)
	{
		Bytes file;
		for (const Bytes& block : blocks)
		{
			file.push_back((qb_ubyte)block.size());
			file.push_back((qb_ubyte)(block.size() >> 8));
			file.insert(file.end(), block.begin(), block.end());
		}
		return file;
	}

	Bytes itBlocks(std::initializer_list<Bytes> blocks)
	{
		return itBlockFile(blocks);
	}

	qb_sint32 wrapToBits(qb_sint32 value, bool sixteenBit)
	{
		return sixteenBit ? (qb_sword)value : (qb_sbyte)value;
	}

	const qb_sint32 IT214 = XModule::DECODE_IT214;
	const qb_sint32 IT215 = XModule::DECODE_IT215;
	const qb_sint32 BITS16 = XModule::DECODE_16BIT;
	const qb_sint32 MDL = XModule::DECODE_MDL;
	const qb_sint32 ADPCM = XModule::DECODE_ADPCM;
}

struct PlainCase
{
	const char* name;
	qb_sint32 flags;
	Bytes file;
	qb_uint32 size;
	qb_uint32 count;
	Values expected;
};

TEST(SampleDecoding, PlainCodings)
{
	const PlainCase cases[] = {
		{"signed 8-bit", 0, {0x00, 0x7F, 0x80, 0xFF}, 4, 4, {0, 127, -128, -1}},
		{"8-bit delta", 0x001, {5, 1, 1}, 3, 3, {5, 6, 7}},
		{"8-bit delta wraps", 0x001, {0x7F, 0x01, 0xFF}, 3, 3, {127, -128, 127}},
		// Unsigned data is made signed by XOR 0x7F, not 0x80: the midpoint
		// 0x80 becomes -1 and 0x00 becomes 127, as the old players did.
		{"8-bit unsigned", 0x002, {0x00, 0x80, 0xFF, 0x7F}, 4, 4, {127, -1, -128, 0}},
		{"8-bit delta before unsigned", 0x003, {5, 1, 1}, 3, 3, {122, 121, 120}},
		{"8-bit ignores byte delta and byte order", 0x030, {1, 1, 1}, 3, 3, {1, 1, 1}},
		{"16-bit little-endian", 0x004, {0x34, 0x12, 0x00, 0x80}, 4, 2, {0x1234, -32768}},
		{"16-bit big-endian", 0x024, {0x12, 0x34, 0xFF, 0xFE}, 4, 2, {0x1234, -2}},
		{"16-bit delta wraps", 0x005, {0xFF, 0x7F, 0x01, 0x00, 0xFF, 0xFF}, 6, 3, {32767, -32768, 32767}},
		{"16-bit unsigned", 0x006, {0x00, 0x00, 0x00, 0x80, 0xFF, 0xFF}, 6, 3, {32767, -1, -32768}},
		{"16-bit byte delta before assembling", 0x014, {1, 1, 1, 1}, 4, 2, {0x0201, 0x0403}},
		// Byte sums 01 03 02 02, big-endian 0x0103 0x0202, value sums 0x0103
		// 0x0305, XOR 0x7FFF; any other order gives other numbers.
		{"16-bit steps in order", 0x037, {0x01, 0x02, 0xFF, 0x00}, 4, 2, {0x7EFC, 0x7CFA}},
		{"stops at the given size", 0x000, {1, 2, 3, 0xEE}, 3, 3, {1, 2, 3}},
		{"short file leaves zeros", 0x000, {1, 2, 3}, 6, 6, {1, 2, 3, 0, 0, 0}},
		{"short 16-bit file", 0x005, {1, 0, 1}, 4, 2, {1, 2}},
	};
	for (const PlainCase& c : cases)
	{
		SCOPED_TRACE(c.name);
		Decoded result = decode(c.file, c.size, c.count, c.flags);
		EXPECT_TRUE(result.ok);
		EXPECT_EQ(result.values, c.expected);
		EXPECT_EQ(result.position, std::min<qb_uint32>(c.size, (qb_uint32)c.file.size()));
	}
}

TEST(SampleDecoding, PlainSizeBeyondFileReadsWhatIsThere)
{
	// A size far beyond the file must neither fail nor read past it.
	MemoryFile file({9, 8, 7});
	std::vector<qb_ubyte> buffer(64, UNTOUCHED);
	EXPECT_TRUE(XModule::loadSample(file, buffer.data(), 64, 3, 0));
	EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + 4), Bytes({9, 8, 7, 0}));
	EXPECT_EQ(file.pos(), 3u);
}

TEST(SampleDecoding, AdpcmPairsLowNibbleFirst)
{
	Bytes file = {0, 1, 2, 3, 4, 5, 6, 100, 0xF8, 0xF9, 0xFA, 0xFB, 0xFC, 0xFD, 0xFE, 0xFF};
	Bytes data = {0x21, 0xF3, 0x77, 0x99};
	file.insert(file.end(), data.begin(), data.end());
	MemoryFile memory(file);
	// Five values come in three pairs: the sixth lands behind them, where a
	// sample block has its spare bytes. The last file byte is not read.
	Decoded result = decode(memory, 0, 5, ADPCM, 6);
	EXPECT_TRUE(result.ok);
	EXPECT_EQ(result.values, Values({1, 3, 6, 5, 105, -51}));
	EXPECT_EQ(result.position, 19u);
}

TEST(SampleDecoding, AdpcmMissingNibblesAreSilent)
{
	// Were they read as nibble 0, each would add the table's first delta.
	Bytes file(16, 0);
	file[0] = 10;
	file[1] = 1;
	file.push_back(0x11);
	Decoded result = decode(file, 0, 6, ADPCM);
	EXPECT_TRUE(result.ok);
	EXPECT_EQ(result.values, Values({1, 2, 0, 0, 0, 0}));
	EXPECT_EQ(result.position, 17u);
}

TEST(SampleDecoding, AdpcmSixteenBitReadsNothing)
{
	Decoded result = decode(Bytes(40, 0x11), 40, 4, ADPCM | BITS16);
	EXPECT_TRUE(result.ok);
	EXPECT_EQ(result.position, 0u);
	EXPECT_EQ(result.values, Values(4, (qb_sword)0xA5A5));
}

TEST(SampleDecoding, MdlEightBit)
{
	BitWriter bits;
	bits.putBits({0, 1, 1, 0, 1});                    // +5, short form
	bits.putBits({1, 1, 0, 0, 0});                    // NOT 0 = -1
	bits.putBits({0, 0, 0, 0, 0, 1}).put(3, 4);       // 8 + 3 x 16 + 3 = 59
	bits.putBits({1, 0, 1}).put(0, 4);                // NOT 8 = -9
	bits.putBits({0, 1}).put(2, 3);                   // +2
	Bytes file = bits.bytes();
	ASSERT_EQ(file.size(), 4u);
	EXPECT_EQ(file[0], 0x76);  // the first two codes, lowest bit first
	file.push_back(0xEE);
	// Values beyond the packed data repeat the last sum.
	Decoded result = decode(file, 4, 7, MDL);
	EXPECT_TRUE(result.ok);
	EXPECT_EQ(result.values, Values({5, 4, 63, 54, 56, 56, 56}));
	EXPECT_EQ(result.position, 4u);
}

TEST(SampleDecoding, MdlSixteenBitSumsHighBytesOnly)
{
	BitWriter bits;
	bits.put(0x34, 8).putBits({0, 1}).put(1, 3);      // low 0x34, high +1
	bits.put(0xFF, 8).putBits({1, 1}).put(0, 3);      // low 0xFF, high -1
	bits.put(0x00, 8).putBits({1, 0, 1}).put(0, 4);   // low 0x00, high -9
	Bytes file = bits.bytes();
	Decoded result = decode(file, (qb_uint32)file.size(), 3, MDL | BITS16);
	EXPECT_TRUE(result.ok);
	EXPECT_EQ(result.values, Values({0x0134, 0x00FF, (qb_sword)0xF700}));
}

TEST(SampleDecoding, MdlHostileInputStaysBounded)
{
	for (qb_sint32 flags : {MDL, MDL | BITS16})
	{
		SCOPED_TRACE(flags);
		// All-zero data is one endless run of the long form's unary prefix.
		Decoded zeros = decode(Bytes(8, 0), 8, 1000, flags);
		EXPECT_TRUE(zeros.ok);
		EXPECT_EQ(zeros.position, 8u);

		// A packed size beyond the file reads what is there: the values whose
		// codes it holds whole decode as with the size that fits (eight 8-bit
		// ones, three 16-bit ones), and the rest are silent.
		Bytes file = {0x76, 0x38, 0x6A, 0x5D, 0x41, 0x13};
		Decoded claimed = decode(file, 0xFFFFFFFF, 16, flags);
		Decoded exact = decode(file, 6, 16, flags);
		Values kept(exact.values.begin(), exact.values.begin() + ((flags & BITS16) ? 3 : 8));
		kept.resize(16, 0);
		EXPECT_TRUE(claimed.ok);
		EXPECT_EQ(claimed.values, kept);
		EXPECT_EQ(claimed.position, 6u);
	}
}

struct ITCase
{
	const char* name;
	qb_sint32 flags;
	Bytes file;
	qb_uint32 count;
	bool ok;
	Values expected;
};

TEST(SampleDecoding, ItCodes)
{
	const ITCase cases[] = {
		// 9-bit codes 1 and 2, lowest bit first: 0x401 over three bytes.
		{"9-bit values", IT214, itBlocks({{0x01, 0x04, 0x00}}), 2, true, {1, 3}},
		{"narrow widths and sign extension", IT214,
			itBlocks({BitWriter()
				.put(0x106, 9)               // to width 7, no value
				.put(0x7F, 7).put(0x05, 7)   // -1, +5
				.put(63, 7)                  // to width 4
				.put(0xF, 4)                 // -1
				.put(0x8, 4).put(3, 3)       // to width 5 (4 skips the current width)
				.put(0x0F, 5)                // +15
				.put(0x10, 5).put(1, 3)      // to width 2
				.put(3, 2).put(1, 2)         // -1, +1
				.put(2, 2).put(7, 3)         // to width 9
				.put(0xFF, 9)                // +255
				.bytes()}),
			7, true, {-1, 4, 3, 18, 17, 18, 17}},
		{"width 8 and width 1", IT214,
			itBlocks({BitWriter()
				.put(0x107, 9)               // to width 8
				.put(123, 8).put(132, 8)     // values on both sides of the change codes
				.put(124, 8)                 // to width 1
				.put(0, 1)                   // +0
				.put(1, 1).put(0, 3)         // to width 2
				.put(1, 2)                   // +1
				.put(2, 2).put(6, 3)         // to width 8
				.put(131, 8)                 // to width 9
				.put(2, 9)
				.bytes()}),
			5, true, {123, -1, -1, 0, 2}},
		{"2.15 sums twice", IT215,
			itBlocks({BitWriter().put(1, 9).put(1, 9).put(1, 9).put(0xFD, 9).bytes()}), 4, true, {1, 3, 6, 6}},
		{"16-bit widths", IT214 | BITS16,
			itBlocks({BitWriter()
				.put(5, 17)
				.put(0x10003, 17)                  // to width 4
				.put(0xF, 4)                       // -1
				.put(0x8, 4).put(10, 4)            // to width 12
				.put(0xFFF, 12).put(2039, 12)      // -1, +2039
				.put(2056, 12)                     // -2040, just above the change codes
				.put(2055, 12)                     // to width 17
				.put(0x0FFFF, 17)                  // +65535
				.put(0x1000F, 17)                  // to width 16
				.put(0xFFFE, 16)                   // not sign-extended at width 16
				.put(32759, 16)
				.put(32760, 16)                    // to width 1
				.put(0, 1)
				.bytes()}),
			9, true, {5, 4, 3, 2042, 2, 1, -1, 32758, 32758}},
		{"16-bit 2.15", IT215 | BITS16,
			itBlocks({BitWriter().put(1, 17).put(1, 17).put(1, 17).put(0xFFFD, 17).bytes()}), 4, true, {1, 3, 6, 6}},
		{"count 0 reads nothing", IT214, {}, 0, true, {}},
		// Damage keeps what was decoded before it; the rest is silent.
		{"width 0", IT214, itBlocks({BitWriter().put(3, 9).put(0x1FF, 9).bytes()}), 4, true, {3, 0, 0, 0}},
		{"width 10", IT214, itBlocks({BitWriter().put(3, 9).put(0x109, 9).bytes()}), 4, true, {3, 0, 0, 0}},
		{"16-bit width 0", IT214 | BITS16, itBlocks({BitWriter().put(3, 17).put(0x100FF, 17).bytes()}), 4, true, {3, 0, 0, 0}},
		{"16-bit width 18", IT214 | BITS16, itBlocks({BitWriter().put(3, 17).put(0x10011, 17).bytes()}), 4, true, {3, 0, 0, 0}},
		// 100 bytes claimed, 3 held: two whole codes and one the file cuts.
		{"block shorter than its length", IT214, {100, 0, 0x03, 0x0A, 0x04}, 4, true, {3, 8, 0, 0}},
		{"no block", IT214, {}, 1, true, {0}},
		{"length word ends the file", IT214, {0, 0}, 1, true, {0}},
		{"second block missing", IT214, itBlocks({BitWriter().put(3, 9).bytes()}), 32769, true, {}},
	};
	for (const ITCase& c : cases)
	{
		SCOPED_TRACE(c.name);
		Decoded result = decode(c.file, 0, c.count, c.flags);
		EXPECT_EQ(result.ok, c.ok);
		if (!c.expected.empty())
		{
			EXPECT_EQ(result.values, c.expected);
		}
		if (c.ok)
		{
			EXPECT_EQ(result.position, c.file.size());
		}
	}
}

TEST(SampleDecoding, ItBlocksRestartWidthAndSums)
{
	for (bool sixteenBit : {false, true})
	{
		SCOPED_TRACE(sixteenBit);
		qb_ubyte top = sixteenBit ? 17 : 9;
		qb_uint32 blockValues = sixteenBit ? 16384 : 32768;
		BitWriter first;
		first.put(7, top).put((1u << (top - 1)) | 1, top);  // 7, then to width 2
		for (qb_uint32 i = 1; i < blockValues; i++)
			first.put(1, 2);
		Bytes file = itBlocks({first.bytes(), BitWriter().put(5, top).put(2, top).bytes()});
		Values expected;
		for (qb_uint32 i = 0; i < blockValues; i++)
			expected.push_back(wrapToBits((qb_sint32)(7 + i), sixteenBit));
		expected.push_back(5);
		expected.push_back(7);
		Decoded result = decode(file, 0, blockValues + 2, IT214 | (sixteenBit ? BITS16 : 0));
		EXPECT_TRUE(result.ok);
		EXPECT_EQ(result.values, expected);
		EXPECT_EQ(result.position, file.size());
	}
}

TEST(SampleDecoding, ItTruncatedBlockReadsZerosNotBeyond)
{
	// A block of a few bytes that must yield a whole block of values: the
	// codes beyond its data read as zero, nothing is read outside it.
	for (bool sixteenBit : {false, true})
	{
		SCOPED_TRACE(sixteenBit);
		qb_ubyte top = sixteenBit ? 17 : 9;
		qb_uint32 blockValues = sixteenBit ? 16384 : 32768;
		Bytes file = itBlocks({BitWriter().put(5, top).put((1u << (top - 1)), top).bytes()});
		Decoded result = decode(file, 0, blockValues, IT214 | (sixteenBit ? BITS16 : 0));
		EXPECT_TRUE(result.ok);
		EXPECT_EQ(result.values, Values(blockValues, 5));
	}
}

namespace
{
	// A packed sample cut or damaged: values from silentFrom up to silentTo
	// are silent, the others those of the whole file.
	struct DamageCase
	{
		std::string name;
		Bytes file;
		qb_uint32 silentFrom;
		qb_uint32 silentTo;
	};

	struct DamagedCoding
	{
		std::string name;
		qb_sint32 flags;
		// The packed size the file claims, where the coding has one.
		qb_uint32 size;
		qb_uint32 count;
		Bytes whole;
		std::vector<DamageCase> cases;
	};

	DamageCase cutAt(const std::string& name, const Bytes& whole, size_t at, qb_uint32 keptValues, qb_uint32 count)
	{
		return {name, Bytes(whole.begin(), whole.begin() + (qb_sint64)at), keptValues, count};
	}

	qb_uint32 nextRandom(qb_uint32& state)
	{
		state = state * 1664525u + 1013904223u;
		return state >> 8;
	}

	const qb_uint32 NO_CODE = 0xFFFFFFFF;

	// Two whole IT blocks and a short third one of codes of the widest
	// width only, each a value (a delta, top bit clear): value k of a block
	// ends at bit (k + 1) x width of its data. Code `damaged` of the sample
	// is `damage` instead.
	Bytes topWidthItSample(qb_uint32 count, qb_ubyte width, qb_uint32 blockValues, qb_uint32 damaged = NO_CODE, qb_uint32 damage = 0)
	{
		std::vector<Bytes> blocks;
		qb_uint32 state = width;
		for (qb_uint32 first = 0; first < count; first += blockValues)
		{
			BitWriter bits;
			for (qb_uint32 i = first; i < std::min(first + blockValues, count); i++)
			{
				const qb_uint32 delta = nextRandom(state) & ((1u << (width - 1)) - 1);
				bits.put(i == damaged ? damage : delta, width);
			}
			blocks.push_back(bits.bytes());
		}
		return itBlockFile(blocks);
	}

	DamagedCoding itDamage(const std::string& name, qb_sint32 flags)
	{
		const bool sixteenBit = (flags & BITS16) != 0;
		const qb_ubyte width = sixteenBit ? 17 : 9;
		const qb_uint32 blockValues = sixteenBit ? 16384 : 32768;
		const qb_uint32 tail = 8;
		const qb_uint32 count = 2 * blockValues + tail;
		const Bytes whole = topWidthItSample(count, width, blockValues);
		const size_t second = 2 + (size_t)(whole[0] | whole[1] << 8);
		const qb_uint32 topBit = 1u << (width - 1);
		// Width codes: the width is the code's low byte + 1.
		const qb_uint32 damaged = blockValues + 100;
		Bytes beyond = whole;
		beyond[second] = beyond[second + 1] = 0xFF;
		EXPECT_LT(whole.size() - second - 2, 0xFFFFu) << "the second block's length would reach beyond the file";
		return {name, flags, 0, count, whole, {
			cutAt("cut at the start", whole, 0, 0, count),
			cutAt("cut inside the first block", whole, 2 + 5, 40 / width, count),
			cutAt("cut between blocks", whole, second, blockValues, count),
			cutAt("cut inside a block's length", whole, second + 1, blockValues, count),
			cutAt("cut at the end of a code", whole, second + 2 + width, blockValues + 8, count),
			cutAt("cut inside a code", whole, second + 2 + width + 1, blockValues + 8 + 8 / width, count),
			cutAt("cut inside the last code", whole, whole.size() - 1, count - 1, count),
			{"a width beyond the top", topWidthItSample(count, width, blockValues, damaged, topBit | width), damaged, 2 * blockValues},
			{"width 0", topWidthItSample(count, width, blockValues, damaged, topBit | 0xFF), damaged, 2 * blockValues},
			{"a block length beyond the file", beyond, 2 * blockValues, count},
		}};
	}

	// MDL codes of the short form only: a sign, a flag and 3 bits, behind
	// 8 raw bits for a 16-bit value.
	DamagedCoding mdlDamage(const std::string& name, qb_sint32 flags)
	{
		const bool sixteenBit = (flags & BITS16) != 0;
		const qb_uint32 codeBits = sixteenBit ? 13 : 5;
		const qb_uint32 count = 64;
		BitWriter bits;
		qb_uint32 state = codeBits;
		for (qb_uint32 i = 0; i < count; i++)
		{
			if (sixteenBit)
				bits.put(nextRandom(state), 8);
			bits.put(nextRandom(state) & 1, 1).put(1, 1).put(nextRandom(state), 3);
		}
		const Bytes whole = bits.bytes();
		return {name, flags, (qb_uint32)whole.size(), count, whole, {
			cutAt("cut at the start", whole, 0, 0, count),
			cutAt("cut at the end of a code", whole, codeBits, 8, count),
			cutAt("cut inside a code", whole, codeBits + 1, (8 * codeBits + 8) / codeBits, count),
			cutAt("cut inside the last code", whole, whole.size() - 1, (qb_uint32)(8 * (whole.size() - 1) / codeBits), count),
		}};
	}

	DamagedCoding adpcmDamage()
	{
		const qb_uint32 count = 64;
		Bytes whole;
		qb_uint32 state = 16;
		for (qb_uint32 i = 0; i < 16 + count / 2; i++)
			whole.push_back((qb_ubyte)nextRandom(state));
		return {"ADPCM", ADPCM, 0, count, whole, {
			cutAt("cut inside the delta table", whole, 8, 0, count),
			cutAt("cut behind the delta table", whole, 16, 0, count),
			cutAt("cut inside the values", whole, 16 + 5, 10, count),
		}};
	}
}

// A packed sample whose file ends early or whose data do not decode keeps
// the values decoded before: those of the whole file, and the rest is
// silent. A damaged IT block silences only the rest of itself: the next
// block stands on its own.
TEST(SampleDecoding, CutOrDamagedPackedDataKeepsWhatDecodes)
{
	const DamagedCoding codings[] = {
		itDamage("IT 8-bit", IT214),
		itDamage("IT 16-bit", IT214 | BITS16),
		itDamage("IT 2.15 8-bit", IT215),
		itDamage("IT 2.15 16-bit", IT215 | BITS16),
		mdlDamage("MDL 8-bit", MDL),
		mdlDamage("MDL 16-bit", MDL | BITS16),
		adpcmDamage(),
	};
	for (const DamagedCoding& coding : codings)
	{
		SCOPED_TRACE(coding.name);
		const Decoded whole = decode(coding.whole, coding.size, coding.count, coding.flags);
		ASSERT_TRUE(whole.ok);
		for (const DamageCase& c : coding.cases)
		{
			SCOPED_TRACE(c.name);
			const auto silent = whole.values.begin() + c.silentFrom;
			ASSERT_LT(std::count(silent, whole.values.begin() + c.silentTo, 0), c.silentTo - c.silentFrom) << "the whole file is silent there too";
			Values expected = whole.values;
			std::fill(expected.begin() + c.silentFrom, expected.begin() + c.silentTo, 0);
			const Decoded result = decode(c.file, coding.size, coding.count, coding.flags);
			EXPECT_TRUE(result.ok);
			EXPECT_EQ(result.values, expected);
		}
	}
}

class ItRoundTrip : public testing::TestWithParam<std::tuple<bool, bool>>
{
};

TEST_P(ItRoundTrip, DecodesWhatTheEncoderPacked)
{
	bool sixteenBit = std::get<0>(GetParam());
	bool it215 = std::get<1>(GetParam());
	int valueBits = sixteenBit ? 16 : 8;
	// Runs of deltas of one magnitude, so that every width and every kind of
	// width change occurs; over three blocks.
	std::mt19937 random(sixteenBit * 2 + it215 + 1);
	Values values;
	qb_sint32 value = 0;
	size_t count = sixteenBit ? 40000 : 80000;
	while (values.size() < count)
	{
		int magnitude = 1 << (int)(random() % valueBits);
		size_t run = 1 + random() % 48;
		for (size_t i = 0; i < run && values.size() < count; i++)
		{
			value = wrapToBits(value + (qb_sint32)(random() % (2 * magnitude + 1)) - magnitude, sixteenBit);
			values.push_back(value);
		}
	}
	Bytes file = ITSampleEncoder::encode(values, sixteenBit, it215);
	qb_sint32 flags = (it215 ? IT215 : IT214) | (sixteenBit ? BITS16 : 0);
	Decoded result = decode(file, 0, (qb_uint32)count, flags);
	EXPECT_TRUE(result.ok);
	EXPECT_EQ(result.values, values);
	EXPECT_EQ(result.position, file.size());
}

INSTANTIATE_TEST_SUITE_P(AllCodings, ItRoundTrip, testing::Combine(testing::Bool(), testing::Bool()));

TEST(SampleDecoding, FlagPrecedence)
{
	// MDL wins over IT, IT over ADPCM, ADPCM over plain data: the same bytes
	// decode as the strongest flag says.
	Bytes file = itBlocks({{0x01, 0x04, 0x00}});
	EXPECT_EQ(decode(file, 5, 2, IT214 | ADPCM | 0x001).values, Values({1, 3}));
	// As MDL codes: NOT 0, then 8 + 9 x 16.
	EXPECT_EQ(decode(file, 5, 2, MDL | IT214 | ADPCM).values, Values({-1, -105}));
	MemoryFile adpcm(Bytes(18, 0));
	EXPECT_EQ(decode(adpcm, 2, 3, ADPCM | 0x001, 4).position, 18u);
}

TEST(SampleDecoding, ConsecutiveSamplesFromAFile)
{
	// Each decoder leaves the file at the start of the next sample.
	Bytes bytes(16, 0);
	bytes[1] = 1;
	bytes.push_back(0x11);                                  // ADPCM: 1, 2
	Bytes it = itBlocks({{0x01, 0x04, 0x00}});              // IT: 1, 3
	bytes.insert(bytes.end(), it.begin(), it.end());
	Bytes plain = {0x10, 0x00, 0x01, 0x00};                 // 16-bit delta: 16, 17
	bytes.insert(bytes.end(), plain.begin(), plain.end());

	TempDirectory directory;
	const std::string path = writeFileIn(directory, "samples", bytes);
	XMFile file(path.c_str());
	ASSERT_TRUE(file.isOpen());
	EXPECT_EQ(decode(file, 0, 2, ADPCM, 2).values, Values({1, 2}));
	EXPECT_EQ(decode(file, 0, 2, IT214, 2).values, Values({1, 3}));
	EXPECT_EQ(decode(file, 4, 2, 0x005, 2).values, Values({16, 17}));
	EXPECT_EQ(file.pos(), bytes.size());
}
