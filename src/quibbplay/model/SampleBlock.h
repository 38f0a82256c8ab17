// The layout of a sample-memory block. Each block is one allocation of
// length + OVERHEAD bytes; the pool hands out p, the first data byte. The
// header in front holds bookkeeping of loop preparation and four lead-in
// values, the spare bytes behind let the mixer's interpolators read a few
// values past the end without a bounds test. Other subsystems read the
// length and type fields at these fixed places.
#ifndef QUIBBPLAY_SAMPLEBLOCK_H
#define QUIBBPLAY_SAMPLEBLOCK_H

#include "quibbplay/core/BasicTypes.h"

#include <cstring>

class SampleBlock
{
public:
	static constexpr qb_uint32 HEADER_SIZE = 28;
	static constexpr qb_uint32 SPARE_SIZE = 16;
	static constexpr qb_uint32 OVERHEAD = HEADER_SIZE + SPARE_SIZE;

	static constexpr qb_sint32 LENGTH_OFFSET = -28;
	static constexpr qb_sint32 STATE_OFFSET = -24;
	static constexpr qb_sint32 TYPE_OFFSET = -23;
	static constexpr qb_sint32 LOOPEND_OFFSET = -20;
	static constexpr qb_sint32 SAVED_OFFSET = -16;

	// Unroll states.
	static constexpr qb_ubyte STATE_RAW = 0;
	static constexpr qb_ubyte STATE_PREPARED = 1;
	static constexpr qb_ubyte STATE_STALE = 2;

	static qb_uint32 length(const qb_ubyte* p) { return getDword(p + LENGTH_OFFSET); }
	static qb_ubyte state(const qb_ubyte* p) { return p[STATE_OFFSET]; }
	static void setState(qb_ubyte* p, qb_ubyte state) { p[STATE_OFFSET] = state; }
	static qb_ubyte savedType(const qb_ubyte* p) { return p[TYPE_OFFSET]; }
	static void setSavedType(qb_ubyte* p, qb_ubyte type) { p[TYPE_OFFSET] = type; }
	static qb_uint32 savedLoopEnd(const qb_ubyte* p) { return getDword(p + LOOPEND_OFFSET); }
	static void setSavedLoopEnd(qb_ubyte* p, qb_uint32 loopEnd) { putDword(p + LOOPEND_OFFSET, loopEnd); }
	static qb_ubyte* savedValues(qb_ubyte* p) { return p + SAVED_OFFSET; }

	// Allocates a block for `length` data bytes with its header and spare
	// bytes zeroed; null when memory runs out.
	static qb_ubyte* allocate(qb_uint32 length);
	static void release(qb_ubyte* p);

private:
	static qb_uint32 getDword(const qb_ubyte* at)
	{
		qb_uint32 value;
		std::memcpy(&value, at, sizeof(value));
		return value;
	}

	static void putDword(qb_ubyte* at, qb_uint32 value) { std::memcpy(at, &value, sizeof(value)); }
};

#endif
