// Decrunches files packed by the Amiga cruncher PowerPacker ("PP20"): the
// whole file in memory, the bit stream read from its end backwards and the
// output filled from its end towards its start.
#ifndef QUIBBCOMPRESSION_PP20_H
#define QUIBBCOMPRESSION_PP20_H

#include "quibbplay/core/BasicTypes.h"

class PP20
{
public:
	static constexpr qb_uint32 HEADER_SIZE = 8;
	static constexpr qb_uint32 TRAILER_SIZE = 4;
	// A skip count above this would shift the bit buffer by its width or
	// more; such a file is damaged, so it skips nothing.
	static constexpr qb_uint32 MAX_SKIP_BITS = 32;

	// "PP20" followed by one of the five efficiency presets.
	bool isCompressed(const qb_ubyte* data, qb_uint32 length);
	// The unpacked length (above 0) with `output` set to a new[] buffer the
	// caller owns, or 0 for failure; any buffer `output` held is released.
	qb_uint32 decompress(const qb_ubyte* data, qb_uint32 length, qb_ubyte** output);

private:
	qb_ubyte efficiency[4] = {};

	static bool checkEfficiency(qb_uint32 efficiency);
	qb_uint32 ppdepack(const qb_ubyte* data, qb_uint32 length, qb_ubyte** output);
	qb_uint32 ppcrack(qb_ubyte** output, const qb_ubyte* data, qb_uint32 length);
	static bool ppDecrunch(const qb_ubyte* stream, qb_ubyte* output, const qb_ubyte* offsetWidths,
		qb_uint32 streamLength, qb_uint32 unpackedLength, qb_uint32 skipBits);
};

#endif
