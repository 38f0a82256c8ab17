// Builds bit streams packed least significant bit first, byte after byte,
// for tests of the packed-sample decoders.
#ifndef QUIBBPLAY_TESTS_BITWRITER_H
#define QUIBBPLAY_TESTS_BITWRITER_H

#include "quibbplay/core/BasicTypes.h"

#include <initializer_list>
#include <vector>

class BitWriter
{
public:
	// Appends the low `count` bits of `value`, lowest first.
	BitWriter& put(qb_uint32 value, qb_ubyte count);
	// Appends single bits given as 0s and 1s, in stream order.
	BitWriter& putBits(std::initializer_list<int> bits);

	// The stream so far, its last byte padded with zeros.
	const std::vector<qb_ubyte>& bytes() const { return data; }

private:
	std::vector<qb_ubyte> data;
	qb_uint32 bitCount = 0;
};

#endif
