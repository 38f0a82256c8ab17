/*
 * Decodes 4-bit ADPCM into 8-bit values. A 16-entry delta table comes first, then packed nibbles,
 * and each nibble adds its table delta to a running byte that wraps at 256. The nibble buffer is a
 * member, reset at the start of each call.
 */
#include "quibbplay/samples/ADPCMSampleLoader.h"

#include "quibbplay/core/XMFileBase.h"

#include <cstring>
#include <new>

qb_sint32 ADPCMSampleLoader::load_sample_8bits(void* buffer, qb_sint32 size, qb_sint32 count)
{
	nibbles.reset();
	if (!buffer || count < 0)
		return -1;
	qb_ubyte table[DELTA_TABLE_SIZE] = {};
	file.read(table, 1, DELTA_TABLE_SIZE);

	// Two values per byte, rounded up: a count of 5 reads 3 bytes and writes 6 values.
	qb_uint32 packedBytes = (qb_uint32)(((qb_uint64)count + 1) / 2);
	const qb_uint32 toRead = file.heldBytes(packedBytes);
	nibbles.reset(new (std::nothrow) qb_ubyte[toRead]);
	if (!nibbles)
		return -1;
	qb_sint32 got = file.read(nibbles.get(), 1, (qb_sint32)toRead);
	qb_uint32 held = got > 0 ? (qb_uint32)got : 0;

	qb_ubyte* out = static_cast<qb_ubyte*>(buffer);
	qb_ubyte a = 0;
	for (qb_uint32 i = 0; i < held; i++)
	{
		const qb_ubyte pair = nibbles[i];
		a = (qb_ubyte)(a + table[pair & 0x0F]);
		out[(size_t)i * 2] = a;
		a = (qb_ubyte)(a + table[pair >> 4]);
		out[(size_t)i * 2 + 1] = a;
	}
	// Byte pairs the file lacks become zeros.
	std::memset(out + (size_t)held * 2, 0, (size_t)(packedBytes - held) * 2);
	return 0;
}

qb_sint32 ADPCMSampleLoader::load_sample_16bits(void* buffer, qb_sint32 size, qb_sint32 count)
{
	nibbles.reset();
	return 0;
}
