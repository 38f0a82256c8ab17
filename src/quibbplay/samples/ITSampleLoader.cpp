#include "quibbplay/samples/ITSampleLoader.h"

#include "quibbplay/core/XMFileBase.h"

#include <cstring>
#include <new>

const ITSampleLoader::Coding ITSampleLoader::CODING_8BIT = {8, 3, 32768};
const ITSampleLoader::Coding ITSampleLoader::CODING_16BIT = {16, 4, 16384};

namespace
{
	qb_uint32 signExtend(qb_uint32 value, qb_ubyte width)
	{
		qb_uint32 signBit = 1u << (width - 1);
		return (value & signBit) ? value | ~((signBit << 1) - 1) : value;
	}

	// A width-change code names the new width n, skipping the current one.
	qb_ubyte changedWidth(qb_uint32 n, qb_ubyte width)
	{
		return (qb_ubyte)(n < width ? n : n + 1);
	}
}

ITSampleLoader::ITSampleLoader(XMFileBase& file, bool it215) :
	SampleLoader(file),
	blockHeld(0),
	blockCut(false),
	it215(it215)
{
}

ITSampleLoader::~ITSampleLoader()
{
	free_IT_compressed_block();
}

qb_sint32 ITSampleLoader::load_sample_8bits(void* buffer, qb_sint32 size, qb_sint32 count)
{
	return decompress(buffer, count, CODING_8BIT);
}

qb_sint32 ITSampleLoader::load_sample_16bits(void* buffer, qb_sint32 size, qb_sint32 count)
{
	return decompress(buffer, count, CODING_16BIT);
}

ITSampleLoader::BlockRead ITSampleLoader::read_IT_compressed_block()
{
	free_IT_compressed_block();
	if (file.bytesLeft() < BLOCK_LENGTH_SIZE)
		return BlockRead::Missing;
	qb_uword length = file.readWord();
	// Whole words plus at least five zero bytes behind the data.
	size_t allocated = (size_t)(length & 0x3FFFC) + 8;
	block.reset(new (std::nothrow) qb_ubyte[allocated]());
	if (!block)
		return BlockRead::OutOfMemory;
	qb_sint32 got = file.read(block.get(), 1, length);
	blockHeld = got > 0 ? (size_t)got : 0;
	blockCut = blockHeld < length;
	bits = LsbBitReader(block.get(), allocated);
	return BlockRead::Read;
}

qb_uint32 ITSampleLoader::read_n_bits_from_IT_compressed_block(qb_ubyte n)
{
	return bits.readBits(n);
}

void ITSampleLoader::free_IT_compressed_block()
{
	block.reset();
	bits = LsbBitReader();
	blockHeld = 0;
	blockCut = false;
}

bool ITSampleLoader::readCode(qb_ubyte n, qb_uint32& code)
{
	code = read_n_bits_from_IT_compressed_block(n);
	return !(blockCut && bits.readBeyond(blockHeld));
}

qb_sint32 ITSampleLoader::decompress(void* buffer, qb_sint32 count, const Coding& coding)
{
	if (!buffer || count < 0)
		return -1;
	std::memset(buffer, 0, (size_t)count * (coding.valueBits / 8));
	qb_uint32 done = 0;
	while (done < (qb_uint32)count)
	{
		const BlockRead read = read_IT_compressed_block();
		if (read == BlockRead::OutOfMemory)
			return -1;
		// The file ends before this block: the rest of the sample is silent.
		if (read == BlockRead::Missing)
			return 0;
		qb_uint32 values = (qb_uint32)count - done;
		if (values > coding.blockValues)
			values = coding.blockValues;
		decompressBlock(buffer, done, values, coding);
		free_IT_compressed_block();
		done += values;
	}
	return 0;
}

// Codes of the widest width are plain values unless their top bit asks for a
// new width; narrower widths reserve one code (up to width 6) or a small
// range of codes around the top of their range (wider ones) for a change.
void ITSampleLoader::decompressBlock(void* buffer, qb_uint32 first, qb_uint32 values, const Coding& coding)
{
	const qb_ubyte topWidth = (qb_ubyte)(coding.valueBits + 1);
	const qb_uint32 valueMask = (1u << coding.valueBits) - 1;
	qb_ubyte width = topWidth;
	qb_uint32 a1 = 0;
	qb_uint32 a2 = 0;
	qb_uint32 produced = 0;
	while (produced < values)
	{
		// Width 0 would read empty codes forever; like any width beyond the
		// top it can only come from a damaged stream.
		if (width == 0 || width > topWidth)
			return;
		qb_uint32 v;
		if (!readCode(width, v))
			return;
		if (width <= NARROW_WIDTH_LIMIT)
		{
			if (v == 1u << (width - 1))
			{
				qb_uint32 n;
				if (!readCode(coding.changeBits, n))
					return;
				width = changedWidth(n + 1, width);
				continue;
			}
			v = signExtend(v, width);
		}
		else if (width < topWidth)
		{
			qb_uint32 border = (valueMask >> (topWidth - width)) - coding.valueBits / 2;
			if (v > border && v <= border + coding.valueBits)
			{
				width = changedWidth(v - border, width);
				continue;
			}
			if (width < coding.valueBits)
				v = signExtend(v, width);
		}
		else if (v & (1u << coding.valueBits))
		{
			width = (qb_ubyte)((v + 1) & 0xFF);
			continue;
		}
		a1 = (a1 + v) & valueMask;
		a2 = (a2 + a1) & valueMask;
		storeValue(buffer, first + produced, it215 ? a2 : a1, coding);
		produced++;
	}
}

void ITSampleLoader::storeValue(void* buffer, qb_uint32 index, qb_uint32 value, const Coding& coding)
{
	if (coding.valueBits == 8)
		static_cast<qb_ubyte*>(buffer)[index] = (qb_ubyte)value;
	else
		storeWord(buffer, index, (qb_uword)value);
}
