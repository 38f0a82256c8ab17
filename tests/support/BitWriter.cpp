/*
 * Adds bits to the stream lowest first, opening a zero byte whenever the bit count reaches a byte
 * boundary; putBits feeds single bits through put.
 */
#include "support/BitWriter.h"

BitWriter& BitWriter::put(qb_uint32 value, qb_ubyte count)
{
	for (qb_ubyte i = 0; i < count; i++)
	{
		if (bitCount % 8 == 0)
			data.push_back(0);
		if ((value >> i) & 1)
			data.back() = (qb_ubyte)(data.back() | (1 << (bitCount % 8)));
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
