#include "quibbplay/core/LsbBitReader.h"

qb_uint32 LsbBitReader::readBits(qb_ubyte count)
{
	QB_ASSERT(count <= 32);
	qb_uint32 result = 0;
	qb_ubyte got = 0;
	while (got < count && !exhausted())
	{
		qb_ubyte shift = (qb_ubyte)(bitPosition & 7);
		qb_ubyte take = (qb_ubyte)(8 - shift);
		if (take > count - got)
			take = (qb_ubyte)(count - got);
		qb_uint32 bits = ((qb_uint32)data[bitPosition / 8] >> shift) & ((1u << take) - 1);
		result |= bits << got;
		got = (qb_ubyte)(got + take);
		bitPosition += take;
	}
	// The bits past the end read as zeros and count as read all the same.
	bitPosition += (size_t)(count - got);
	return result;
}
