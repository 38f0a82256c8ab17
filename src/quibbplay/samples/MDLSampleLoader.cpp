#include "quibbplay/samples/MDLSampleLoader.h"

#include "quibbplay/core/LittleEndian.h"
#include "quibbplay/core/LsbBitReader.h"
#include "quibbplay/core/XMFileBase.h"

#include <algorithm>
#include <cstring>
#include <new>

qb_sint32 MDLSampleLoader::load_sample_8bits(void* buffer, qb_sint32 size, qb_sint32 count)
{
	return decompress(buffer, size, count, 1);
}

qb_sint32 MDLSampleLoader::load_sample_16bits(void* buffer, qb_sint32 size, qb_sint32 count)
{
	return decompress(buffer, size, count, 2);
}

qb_sint32 MDLSampleLoader::decompress(void* buffer, qb_sint32 size, qb_sint32 count, qb_uint32 bytesPerValue)
{
	packed.reset();
	decoded.reset();
	if (!buffer || count < 0)
		return -1;
	const qb_uint32 claimed = size > 0 ? (qb_uint32)size : 0;
	const qb_uint32 held = file.heldBytes(claimed);
	const qb_uint64 needed = (qb_uint64)count * VALUE_CODE_LIMIT;
	const qb_uint32 packedSize = (qb_uint32)std::min<qb_uint64>(held, needed);
	// The file ends before the bytes the values could need.
	const bool cut = held < std::min<qb_uint64>(claimed, needed);
	size_t decodedSize = (size_t)count * bytesPerValue;
	packed.reset(new (std::nothrow) qb_ubyte[(size_t)packedSize + PACKED_PADDING]());
	decoded.reset(new (std::nothrow) qb_ubyte[decodedSize + DECODE_PADDING]());
	if (!packed || !decoded)
		return -1;
	qb_sint32 got = file.read(packed.get(), 1, (qb_sint32)packedSize);
	size_t dataBytes = got > 0 ? (size_t)got : 0;
	if (held > packedSize)
		file.seek(held - packedSize, XMFileBase::SeekOffsetTypeCurrent);

	LsbBitReader bits(packed.get(), (size_t)packedSize + PACKED_PADDING);
	qb_ubyte* values = decoded.get();
	size_t coded = 0;
	for (; coded < (size_t)count && bits.bytePosition() < dataBytes; coded++)
	{
		qb_ubyte* value = values + coded * bytesPerValue;
		if (bytesPerValue == 2)
			value[0] = (qb_ubyte)bits.readBits(8);
		value[bytesPerValue - 1] = decodeDelta(bits);
		// A code the file cuts short is not the one the whole file holds:
		// its value and those after it are silent.
		if (cut && bits.readBeyond(dataBytes))
		{
			std::memset(value, 0, bytesPerValue);
			break;
		}
	}
	// Past the end of data the song holds whole, the deltas are 0 and the
	// values repeat the last sum.
	sumDeltas(values, cut ? coded : (size_t)count, bytesPerValue);

	if (bytesPerValue == 1)
		std::memcpy(buffer, values, decodedSize);
	else
	{
		for (size_t i = 0; i < (size_t)count; i++)
			storeWord(buffer, i, LittleEndian::GET_WORD(values + i * 2));
	}
	return 0;
}

// Only the coded byte of each value is a delta.
void MDLSampleLoader::sumDeltas(qb_ubyte* values, size_t count, qb_uint32 bytesPerValue)
{
	qb_ubyte sum = 0;
	for (size_t i = 0; i < count; i++)
	{
		qb_ubyte* coded = values + i * bytesPerValue + bytesPerValue - 1;
		sum = (qb_ubyte)(sum + *coded);
		*coded = sum;
	}
}

qb_ubyte MDLSampleLoader::decodeDelta(LsbBitReader& bits)
{
	bool negative = bits.readBits(1) != 0;
	qb_ubyte v;
	if (bits.readBits(1))
		v = (qb_ubyte)bits.readBits(3);
	else
	{
		v = 8;
		// Past the end every bit reads 0: the run ends with the data.
		while (!bits.exhausted() && bits.readBits(1) == 0)
			v = (qb_ubyte)(v + 16);
		v = (qb_ubyte)(v + bits.readBits(4));
	}
	return negative ? (qb_ubyte)~v : v;
}
