// Reads a bit stream that is packed least significant bit first, byte after
// byte (the same stream as little-endian 32-bit words read from bit 0 up).
// Never reads outside its buffer: bits past the end read as zeros, and the
// caller can ask whether the end has been passed.
#ifndef QUIBBPLAY_LSBBITREADER_H
#define QUIBBPLAY_LSBBITREADER_H

#include "quibbplay/core/BasicTypes.h"

#include <cstddef>

class LsbBitReader
{
public:
	LsbBitReader() : data(nullptr), byteCount(0), bitPosition(0) {}
	LsbBitReader(const qb_ubyte* data, size_t byteCount) : data(data), byteCount(byteCount), bitPosition(0) {}

	// The next `count` bits (at most 32), the first read bit lowest.
	qb_uint32 readBits(qb_ubyte count);

	// True once every bit of the buffer has been read.
	bool exhausted() const { return bitPosition >= byteCount * 8; }

	// The byte that holds the next bit.
	size_t bytePosition() const { return bitPosition / 8; }

private:
	const qb_ubyte* data;
	size_t byteCount;
	size_t bitPosition;
};

#endif
