/*
 * Packs values one bit at a time, appending a zero byte whenever the bit count reaches a byte
 * boundary.
 */
#include "BitWriter.h"

BitWriter& BitWriter::put(qb_uint32 value, qb_ubyte count)
{
	const bool msbFirst = order == Order::MsbFirst;
	for (qb_ubyte i = 0; i < count; i++)
	{
		if (bitCount % 8 == 0)
			data.push_back(0);
		const qb_uint32 bit = (value >> (msbFirst ? count - 1 - i : i)) & 1;
		// Example: put(0b101, 3) on an empty writer gives 0xA0 when most significant bit first,
		// and 0x05 when least significant bit first.
		const qb_uint32 place = msbFirst ? 7 - bitCount % 8 : bitCount % 8;
		data.back() = (qb_ubyte)(data.back() | (bit << place));
		bitCount++;
	}
	return *this;
}

BitWriter& BitWriter::putBits(std::initializer_list<int> bits)
{
	for (int bit : bits)
		put((qb_uint32)bit, 1);
	return *this;
}
