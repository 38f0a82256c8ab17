// A small Impulse Tracker sample compressor for building test data: it
// always switches to the narrowest code width that carries the next delta,
// so a varied input walks through every width and every kind of width
// change. Output is the file form: blocks of a 16-bit length and the data.
#ifndef QUIBBPLAY_TESTS_ITSAMPLEENCODER_H
#define QUIBBPLAY_TESTS_ITSAMPLEENCODER_H

#include "quibbplay/core/BasicTypes.h"

#include <cstddef>
#include <vector>

class BitWriter;

class ITSampleEncoder
{
public:
	// `values` are the samples (8 or 16-bit signed); 2.15 codes second
	// differences.
	static std::vector<qb_ubyte> encode(const std::vector<qb_sint32>& values, bool sixteenBit, bool it215);

private:
	ITSampleEncoder(bool sixteenBit);

	qb_ubyte valueBits;
	qb_ubyte topWidth;
	qb_ubyte changeBits;
	qb_uint32 blockValues;
	qb_uint32 mask;

	bool carries(qb_sint32 delta, qb_ubyte width) const;
	void changeWidth(BitWriter& bits, qb_ubyte from, qb_ubyte to) const;
	std::vector<qb_ubyte> encodeBlock(const qb_sint32* values, size_t count, bool it215) const;
};

#endif
