// Assembles big-endian values from byte buffers of any alignment.
#ifndef QUIBBPLAY_BIGENDIAN_H
#define QUIBBPLAY_BIGENDIAN_H

#include "quibbplay/core/BasicTypes.h"

class BigEndian
{
public:
	// The most significant byte comes first: bytes 0x12 0x34 give 0x1234.
	static qb_uword GET_WORD(const void* data)
	{
		const qb_ubyte* p = static_cast<const qb_ubyte*>(data);
		return (qb_uword)((p[0] << 8) | p[1]);
	}

	static qb_uint32 GET_DWORD(const void* data)
	{
		const qb_ubyte* p = static_cast<const qb_ubyte*>(data);
		// Each byte is widened before shifting, so p[0] << 24 never reaches int's sign bit.
		return ((qb_uint32)p[0] << 24) | ((qb_uint32)p[1] << 16) | ((qb_uint32)p[2] << 8) | (qb_uint32)p[3];
	}
};

#endif
