/*
 * Allocates sample blocks with only the header and spare bytes zeroed and the length stored,
 * returning the first data byte; release steps back over the header to free.
 */
#include "quibbplay/model/SampleBlock.h"

#include "quibbplay/core/AllocationFaults.h"

#include <cstdlib>

qb_ubyte* SampleBlock::allocate(qb_uint32 length)
{
	size_t total = (size_t)length + OVERHEAD;
	qb_ubyte* block = AllocationFaults::allocateBytes(total);
	if (!block)
		return nullptr;
	std::memset(block, 0, HEADER_SIZE);
	std::memset(block + HEADER_SIZE + length, 0, SPARE_SIZE);
	qb_ubyte* p = block + HEADER_SIZE;
	std::memcpy(p + LENGTH_OFFSET, &length, sizeof(length));
	return p;
}

void SampleBlock::release(qb_ubyte* p)
{
	if (p)
		delete[] (p - HEADER_SIZE);
}
