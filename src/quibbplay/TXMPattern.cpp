/*
 * Allocation of a pattern's cell data: the old data are freed first, and the new block is zeroed
 * to the size dataSize() gives for the new dimensions.
 */
#include "TXMPattern.h"

#include <cstring>
#include <new>

bool TXMPattern::allocate(qb_uword newRows, qb_ubyte newChannels, qb_ubyte newEffectColumns)
{
	freeData();
	rows = newRows;
	channels = newChannels;
	effectColumns = newEffectColumns;
	qb_uint32 bytes = dataSize();
	// A zero size still allocates one byte, so data is not null after success. rows, channels and
	// effectColumns keep their new values even when false is returned.
	data = new (std::nothrow) qb_ubyte[bytes ? bytes : 1];
	if (!data)
		return false;
	std::memset(data, 0, bytes);
	return true;
}

void TXMPattern::freeData()
{
	delete[] data;
	data = nullptr;
}
