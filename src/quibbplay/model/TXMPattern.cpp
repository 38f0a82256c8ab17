/*
 * Owns a pattern's cell bytes and converts them to and from a packed byte form. allocate and
 * operator= call dataSize() only after rows, channels and effect columns are set. compress with a
 * null buffer only counts bytes, so a caller can size the buffer before a second call that writes.
 */
#include "quibbplay/model/TXMPattern.h"

#include "quibbplay/core/AllocationFaults.h"

#include <cstring>

bool TXMPattern::allocate(qb_uword newRows, qb_ubyte newChannels, qb_ubyte newEffectColumns)
{
	freeData();
	rows = newRows;
	channels = newChannels;
	effectColumns = newEffectColumns;
	qb_uint32 bytes = dataSize();
	data = AllocationFaults::allocateBytes(bytes);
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

TXMPattern& TXMPattern::operator=(const TXMPattern& other)
{
	if (this == &other)
		return *this;
	freeData();
	headerSize = other.headerSize;
	packing = other.packing;
	rows = other.rows;
	effectColumns = other.effectColumns;
	channels = other.channels;
	packedSize = other.packedSize;
	if (other.data)
	{
		qb_uint32 bytes = dataSize();
		data = AllocationFaults::allocateBytes(bytes);
		if (data)
			std::memcpy(data, other.data, bytes);
	}
	return *this;
}

namespace
{
	// Packed form: 1..127 as they are, 128..255 behind an escape byte,
	// a lone zero as 0x00 and runs of 2..125 zeros as 128 + length.
	const qb_ubyte PACK_ESCAPE = 0xFF;
	const qb_ubyte PACK_RUN = 0x80;
	const qb_uint32 PACK_MAX_RUN = 125;
}

qb_sint32 TXMPattern::compress(qb_ubyte* buffer) const
{
	if (!data)
		return 0;
	const qb_uint32 total = dataSize();
	qb_sint32 size = 0;
	const auto put = [&](qb_ubyte value)
	{
		if (buffer)
			buffer[size] = value;
		size++;
	};
	for (qb_uint32 i = 0; i < total;)
	{
		const qb_ubyte value = data[i];
		if (value == 0)
		{
			qb_uint32 j = 1;
			// A run stops at PACK_MAX_RUN, so its code 128 + j is at most 253, below the escape
			// byte. For example, 300 zeros become runs of 125, 125 and 50, written as 253, 253 and
			// 178.
			while (i + j < total && j < PACK_MAX_RUN && data[i + j] == 0)
				j++;
			QB_ASSERT(128 + j < 255);
			put(j == 1 ? 0 : (qb_ubyte)(PACK_RUN + j));
			i += j;
			continue;
		}
		// Values of 128 and above would be read as run codes, so they are escaped: 0x90 becomes
		// 0xFF 0x90.
		if (value >= PACK_RUN)
			put(PACK_ESCAPE);
		put(value);
		i++;
	}
	return size;
}

qb_sint32 TXMPattern::decompress(const qb_ubyte* packed, qb_sint32 size)
{
	const qb_uint32 total = dataSize();
	QB_ASSERT(data || total == 0);
	qb_uint32 out = 0;
	// The loop stops when the pattern is full or the input ends; data past out keeps its previous
	// bytes.
	for (qb_sint32 in = 0; out < total && in < size;)
	{
		const qb_ubyte value = packed[in++];
		if (value < PACK_RUN)
			data[out++] = value;
		else if (value == PACK_ESCAPE)
		{
			if (in < size)
				data[out++] = packed[in++];
		}
		else
		{
			// Any code of 128 or above other than 0xFF stands for code - 128 zeros.
			const qb_uint32 run = value - PACK_RUN;
			if (run > total - out)
				QB_ASSERT(false);
			std::memset(data + out, 0, run);
			out += run;
		}
	}
	return 0;
}
