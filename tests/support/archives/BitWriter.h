// Builds bit streams byte after byte, packed least significant bit first
// (the packed-sample decoders) or most significant bit first (the LHA
// decoders).
#ifndef QUIBBPLAY_TESTS_BITWRITER_H
#define QUIBBPLAY_TESTS_BITWRITER_H

#include "quibbplay/core/BasicTypes.h"

#include <initializer_list>
#include <vector>

class BitWriter
{
public:
	enum class Order
	{
		LsbFirst,
		MsbFirst
	};

	explicit BitWriter(Order order = Order::LsbFirst) : order(order) {}

	// Appends the low `count` bits of `value`: lowest first, or in the
	// most-significant-first order highest first.
	BitWriter& put(qb_uint32 value, qb_ubyte count);
	// Appends single bits given as 0s and 1s, in stream order.
	BitWriter& putBits(std::initializer_list<int> bits);

	// The stream so far, its last byte padded with zeros.
	const std::vector<qb_ubyte>& bytes() const { return data; }

private:
	Order order;
	std::vector<qb_ubyte> data;
	qb_uint32 bitCount = 0;
};

#endif
