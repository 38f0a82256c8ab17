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

	// True once the reads have taken bits beyond the first `bytes` bytes of
	// the stream, inside the buffer or past its end: the code read last
	// was not wholly within them. A decoder tells by it a code that a file
	// cut short from one it holds.
	bool readBeyond(size_t bytes) const { return bitPosition > bytes * 8; }

private:
	const qb_ubyte* data;
	size_t byteCount;
	// Bits asked for so far, those past the end of the buffer too.
	size_t bitPosition;
};

#endif
