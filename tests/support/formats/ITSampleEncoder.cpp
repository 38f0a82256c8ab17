#include "ITSampleEncoder.h"

#include "support/archives/BitWriter.h"

ITSampleEncoder::ITSampleEncoder(bool sixteenBit) :
	valueBits(sixteenBit ? 16 : 8),
	topWidth(sixteenBit ? 17 : 9),
	changeBits(sixteenBit ? 4 : 3),
	blockValues(sixteenBit ? 16384 : 32768),
	mask(sixteenBit ? 0xFFFF : 0xFF)
{
}

// Width w carries the signed deltas its codes can express without hitting
// the codes reserved for width changes.
bool ITSampleEncoder::carries(qb_sint32 delta, qb_ubyte width) const
{
	if (width == topWidth)
		return true;
	qb_sint32 half = 1 << (width - 1);
	qb_sint32 reserved = width <= 6 ? 1 : valueBits / 2;
	return delta >= -half + reserved && delta <= half - 1 - (width <= 6 ? 0 : reserved);
}

void ITSampleEncoder::changeWidth(BitWriter& bits, qb_ubyte from, qb_ubyte to) const
{
	qb_uint32 n = to < from ? to : to - 1u;
	if (from <= 6)
	{
		bits.put(1u << (from - 1), from);
		bits.put(n - 1, changeBits);
	}
	else if (from < topWidth)
	{
		qb_uint32 border = (mask >> (topWidth - from)) - valueBits / 2u;
		bits.put(border + n, from);
	}
	else
		bits.put((1u << valueBits) | (to - 1u), from);
}

std::vector<qb_ubyte> ITSampleEncoder::encodeBlock(const qb_sint32* values, size_t count, bool it215) const
{
	BitWriter bits;
	qb_ubyte width = topWidth;
	qb_sint32 previous = 0;
	qb_sint32 previousDelta = 0;
	for (size_t i = 0; i < count; i++)
	{
		qb_sint32 delta = values[i] - previous;
		previous = values[i];
		qb_sint32 code = delta;
		if (it215)
		{
			code = delta - previousDelta;
			previousDelta = delta;
		}
		// Into the signed range of the value width.
		code = (qb_sint32)((qb_uint32)code & mask);
		if (code > (qb_sint32)(mask >> 1))
			code -= (qb_sint32)mask + 1;
		qb_ubyte needed = 1;
		while (!carries(code, needed))
			needed++;
		if (needed != width)
		{
			changeWidth(bits, width, needed);
			width = needed;
		}
		// The widest codes hold the value's bits with the top bit clear.
		bits.put((qb_uint32)code & (width == topWidth ? mask : 0xFFFFFFFFu), width);
	}
	return bits.bytes();
}

std::vector<qb_ubyte> ITSampleEncoder::encode(const std::vector<qb_sint32>& values, bool sixteenBit, bool it215)
{
	ITSampleEncoder encoder(sixteenBit);
	std::vector<qb_ubyte> file;
	for (size_t first = 0; first < values.size(); first += encoder.blockValues)
	{
		size_t count = values.size() - first;
		if (count > encoder.blockValues)
			count = encoder.blockValues;
		std::vector<qb_ubyte> block = encoder.encodeBlock(values.data() + first, count, it215);
		// A block's length is a 16-bit field; test data must change width
		// rarely enough to fit.
		QB_ASSERT(block.size() <= 0xFFFF);
		file.push_back((qb_ubyte)block.size());
		file.push_back((qb_ubyte)(block.size() >> 8));
		file.insert(file.end(), block.begin(), block.end());
	}
	return file;
}
