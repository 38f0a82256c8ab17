// Assembles little-endian values from byte buffers of any alignment.
#ifndef QUIBBPLAY_LITTLEENDIAN_H
#define QUIBBPLAY_LITTLEENDIAN_H

#include "quibbplay/core/BasicTypes.h"

// Values are assembled byte by byte through unsigned bytes, so any alignment and any host byte
// order give the same result.
class LittleEndian
{
public:
	static qb_uword GET_WORD(const void* data)
	{
		const qb_ubyte* p = static_cast<const qb_ubyte*>(data);
		return (qb_uword)(p[0] | (p[1] << 8));
	}

	// Each byte is widened to 32 bits before shifting, so p[3] << 24 never shifts into a signed
	// int's sign bit.
	static qb_uint32 GET_DWORD(const void* data)
	{
		const qb_ubyte* p = static_cast<const qb_ubyte*>(data);
		return (qb_uint32)p[0] | ((qb_uint32)p[1] << 8) | ((qb_uint32)p[2] << 16) | ((qb_uint32)p[3] << 24);
	}
};

#endif
