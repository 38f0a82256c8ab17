// Reading sample data in the many codings module and sample files use, into
// signed native values.
#include "quibbplay/model/XModule.h"

#include "quibbplay/samples/ADPCMSampleLoader.h"
#include "quibbplay/core/BigEndian.h"
#include "quibbplay/samples/ITSampleLoader.h"
#include "quibbplay/core/LittleEndian.h"
#include "quibbplay/samples/MDLSampleLoader.h"
#include "quibbplay/core/XMFileBase.h"

#include <cstring>
#include <limits>

namespace
{
	const qb_ubyte UNSIGNED_XOR_8BIT = 0x7F;
	const qb_uword UNSIGNED_XOR_16BIT = 0x7FFF;
	// Reads go to the file in pieces of this size, which fits its int counts.
	const qb_uint32 READ_CHUNK = 0x40000000;

	const qb_uint32 SINT32_LIMIT = (qb_uint32)std::numeric_limits<qb_sint32>::max();

	// False when memory ran out (or for a count beyond any sample): packed
	// data that a file cuts short or that do not decode still give what
	// decodes.
	bool decodePacked(XModule::SampleLoader& loader, void* buffer, qb_uint32 size, qb_uint32 count, bool sixteenBit)
	{
		// The decoders count in signed 32 bits; no sample comes near that.
		if (count > SINT32_LIMIT)
			return false;
		qb_sint32 packedSize = (qb_sint32)(size < SINT32_LIMIT ? size : SINT32_LIMIT);
		qb_sint32 result = sixteenBit
			? loader.load_sample_16bits(buffer, packedSize, (qb_sint32)count)
			: loader.load_sample_8bits(buffer, packedSize, (qb_sint32)count);
		return result == 0;
	}

	// The first `size` bytes of the buffer: what the file holds of them, the
	// rest zero.
	void readPlainBytes(XMFileBase& file, qb_ubyte* buffer, qb_uint32 size)
	{
		std::memset(buffer, 0, size);
		qb_uint32 remaining = file.heldBytes(size);
		while (remaining > 0)
		{
			qb_uint32 chunk = remaining < READ_CHUNK ? remaining : READ_CHUNK;
			qb_sint32 got = file.read(buffer, 1, (qb_sint32)chunk);
			if (got <= 0)
				break;
			buffer += got;
			remaining -= (qb_uint32)got;
		}
	}

	// In this order: byte delta, assembling, value delta, unsigned to signed.
	void convertPlain16(qb_ubyte* buffer, qb_uint32 count, qb_sint32 flags)
	{
		qb_ubyte byteSum = 0;
		qb_uword valueSum = 0;
		for (size_t i = 0; i < count; i++)
		{
			qb_ubyte* pair = buffer + i * 2;
			if (flags & XModule::DECODE_BYTE_DELTA)
			{
				pair[0] = byteSum = (qb_ubyte)(byteSum + pair[0]);
				pair[1] = byteSum = (qb_ubyte)(byteSum + pair[1]);
			}
			qb_uword value = (flags & XModule::DECODE_BIG_ENDIAN) ? BigEndian::GET_WORD(pair) : LittleEndian::GET_WORD(pair);
			if (flags & XModule::DECODE_DELTA)
				value = valueSum = (qb_uword)(valueSum + value);
			if (flags & XModule::DECODE_UNSIGNED)
				value ^= UNSIGNED_XOR_16BIT;
			XModule::SampleLoader::storeWord(buffer, i, value);
		}
	}

	void convertPlain8(qb_ubyte* buffer, qb_uint32 count, qb_sint32 flags)
	{
		qb_ubyte sum = 0;
		for (size_t i = 0; i < count; i++)
		{
			if (flags & XModule::DECODE_DELTA)
				buffer[i] = sum = (qb_ubyte)(sum + buffer[i]);
			if (flags & XModule::DECODE_UNSIGNED)
				buffer[i] ^= UNSIGNED_XOR_8BIT;
		}
	}
}

bool XModule::loadSample(XMFileBase& file, void* buffer, qb_uint32 size, qb_uint32 count, qb_sint32 flags)
{
	bool sixteenBit = (flags & DECODE_16BIT) != 0;
	if (flags & DECODE_MDL)
	{
		MDLSampleLoader loader(file);
		return decodePacked(loader, buffer, size, count, sixteenBit);
	}
	if (flags & (DECODE_IT214 | DECODE_IT215))
	{
		ITSampleLoader loader(file, (flags & DECODE_IT215) != 0);
		return decodePacked(loader, buffer, size, count, sixteenBit);
	}
	if (flags & DECODE_ADPCM)
	{
		ADPCMSampleLoader loader(file);
		return decodePacked(loader, buffer, size, count, sixteenBit);
	}

	qb_ubyte* bytes = static_cast<qb_ubyte*>(buffer);
	readPlainBytes(file, bytes, size);
	if (sixteenBit)
		convertPlain16(bytes, count, flags);
	else
		convertPlain8(bytes, count, flags);
	return true;
}
