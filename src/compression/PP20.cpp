/*
 * Checks the "PP20" signature and efficiency, then decrunches. ppdepack copies the four offset
 * widths into `efficiency`, which ppcrack passes on after reading the trailer's 24-bit unpacked
 * length and skip count from the last byte. ppDecrunch discards the skip bits, then alternates
 * literal runs and matches until the output is full from its end down; any stream running dry or
 * match reaching past the output fails with the buffer released.
 */
#include "compression/PP20.h"

#include "quibbplay/core/BigEndian.h"

#include <cstring>
#include <new>

namespace
{
	const qb_uint32 EFFICIENCY_PRESETS[] = {0x09090909, 0x090A0A0A, 0x090A0B0B, 0x090A0C0C, 0x090A0C0D};
	constexpr qb_ubyte MIN_OFFSET_WIDTH = 9;
	constexpr qb_ubyte MAX_OFFSET_WIDTH = 15;
	constexpr qb_uint32 SHORT_OFFSET_WIDTH = 7;
	constexpr qb_uint32 MIN_FILE_LENGTH = 16;

	// Takes bits from the stream's last byte backwards, each byte added above
	// the bits still held; the first bit taken is the value's highest.
	class BackwardBitReader
	{
	public:
		BackwardBitReader(const qb_ubyte* stream, qb_uint32 length) : stream(stream), left(length) {}

		bool take(qb_uint32 count, qb_uint32& value)
		{
			while (held < count)
			{
				if (left == 0)
					return false;
				// Bits come out lowest first and build the value from its top: take(3) on a last
				// byte 00000101 yields 1, 0, 1, that is 5.
				buffer |= (qb_uint64)stream[--left] << held;
				held += 8;
			}
			value = 0;
			for (qb_uint32 i = 0; i < count; i++)
			{
				value = (value << 1) | (qb_uint32)(buffer & 1);
				buffer >>= 1;
			}
			held -= count;
			return true;
		}

	private:
		const qb_ubyte* stream;
		qb_uint32 left;
		// Wider than the 32 bits a skip count may take, so no shift overflows.
		qb_uint64 buffer = 0;
		qb_uint32 held = 0;
	};

	// Adds groups of `width` bits to `total` while a group is all ones.
	bool takeGroups(BackwardBitReader& bits, qb_uint32 width, qb_uint32& total)
	{
		// With width 2, groups 3, 3, 1 add 7; a last group below all ones ends the run.
		const qb_uint32 all = (1u << width) - 1;
		qb_uint32 group = 0;
		do
		{
			if (!bits.take(width, group))
				return false;
			total += group;
		} while (group == all);
		return true;
	}

	bool copyLiterals(BackwardBitReader& bits, qb_ubyte* output, qb_uint32& position)
	{
		// A run is 1 plus its groups, so groups 3 and 0 give 4 literals.
		qb_uint32 run = 1;
		if (!takeGroups(bits, 2, run))
			return false;
		for (; run > 0; run--)
		{
			qb_uint32 byte = 0;
			if (position == 0 || !bits.take(8, byte))
				return false;
			output[--position] = (qb_ubyte)byte;
		}
		return true;
	}

	bool copyMatch(BackwardBitReader& bits, const qb_ubyte* offsetWidths, qb_ubyte* output,
		qb_uint32 outputLength, qb_uint32& position)
	{
		qb_uint32 code = 0;
		if (!bits.take(2, code))
			return false;
		qb_uint32 width = offsetWidths[code];
		// Codes 0–2 copy 2–4 bytes; code 3 starts at 5, adds 3-bit groups, and uses a 7-bit offset
		// when its flag bit is 0.
		qb_uint32 length = code + 2;
		qb_uint32 offset = 0;
		if (code == 3)
		{
			qb_uint32 longOffset = 0;
			if (!bits.take(1, longOffset))
				return false;
			if (longOffset == 0)
				width = SHORT_OFFSET_WIDTH;
			if (!bits.take(width, offset) || !takeGroups(bits, 3, length))
				return false;
		}
		else if (!bits.take(width, offset))
			return false;
		// The source lies offset + 1 bytes above the byte written, so it must be among the bytes
		// already written.
		if ((qb_uint64)position + offset >= outputLength)
			return false;
		for (; length > 0; length--)
		{
			if (position == 0)
				return false;
			output[position - 1] = output[position + offset];
			position--;
		}
		return true;
	}
}

bool PP20::checkEfficiency(qb_uint32 value)
{
	for (qb_uint32 preset : EFFICIENCY_PRESETS)
		if (value == preset)
			return true;
	return false;
}

bool PP20::isCompressed(const qb_ubyte* data, qb_uint32 length)
{
	return length > 7 && memcmp(data, "PP20", 4) == 0 && checkEfficiency(BigEndian::GET_DWORD(data + 4));
}

qb_uint32 PP20::decompress(const qb_ubyte* data, qb_uint32 length, qb_ubyte** output)
{
	delete[] *output;
	*output = nullptr;
	if (!isCompressed(data, length))
		return 0;
	return ppdepack(data, length, output);
}

qb_uint32 PP20::ppdepack(const qb_ubyte* data, qb_uint32 length, qb_ubyte** output)
{
	if (length % 2 != 0)
		return 0;
	for (qb_uint32 i = 0; i < 4; i++)
	{
		efficiency[i] = data[4 + i];
		if (efficiency[i] < MIN_OFFSET_WIDTH || efficiency[i] > MAX_OFFSET_WIDTH)
			return 0;
	}
	// A zero unpacked length is refused so that a returned 0 always means failure.
	if ((BigEndian::GET_DWORD(data + length - TRAILER_SIZE) >> 8) == 0)
		return 0;
	return ppcrack(output, data, length);
}

qb_uint32 PP20::ppcrack(qb_ubyte** output, const qb_ubyte* data, qb_uint32 length)
{
	if (length < MIN_FILE_LENGTH || length % 4 != 0 || memcmp(data, "PP20", 4) != 0)
		return 0;
	const qb_uint32 unpackedLength = BigEndian::GET_DWORD(data + length - TRAILER_SIZE) >> 8;
	qb_uint32 skipBits = data[length - 1];
	if (skipBits > MAX_SKIP_BITS)
		skipBits = 0;
	*output = new (std::nothrow) qb_ubyte[unpackedLength];
	if (*output == nullptr)
		return 0;
	if (!ppDecrunch(data + HEADER_SIZE, *output, efficiency, length - HEADER_SIZE - TRAILER_SIZE, unpackedLength,
			skipBits))
	{
		delete[] *output;
		*output = nullptr;
		return 0;
	}
	return unpackedLength;
}

bool PP20::ppDecrunch(const qb_ubyte* stream, qb_ubyte* output, const qb_ubyte* offsetWidths,
	qb_uint32 streamLength, qb_uint32 unpackedLength, qb_uint32 skipBits)
{
	BackwardBitReader bits(stream, streamLength);
	qb_uint32 skipped = 0;
	if (!bits.take(skipBits, skipped))
		return false;
	qb_uint32 position = unpackedLength;
	while (position > 0)
	{
		qb_uint32 matchOnly = 0;
		if (!bits.take(1, matchOnly))
			return false;
		// A 0 flag sends literals first, followed by a match unless the output is already full.
		if (matchOnly == 0)
		{
			if (!copyLiterals(bits, output, position))
				return false;
			if (position == 0)
				return true;
		}
		if (!copyMatch(bits, offsetWidths, output, unpackedLength, position))
			return false;
	}
	return true;
}
