#include "quibbplay/model/TXMSample.h"

#include "quibbplay/model/SampleBlock.h"
#include "quibbplay/core/XMFileBase.h"

#include <cstddef>
#include <cstring>

namespace
{
	// Values go to a file through a buffer of this many bytes.
	const qb_uint32 WRITE_CHUNK_SIZE = 8192;

	// Value `index` of a run of signed 8-bit or native 16-bit values at
	// `base`; negative indices reach in front of it. Any alignment.
	qb_sint32 loadValue(const qb_ubyte* base, std::ptrdiff_t index, bool wide)
	{
		if (!wide)
			return (qb_sbyte)base[index];
		qb_sword value;
		std::memcpy(&value, base + index * 2, sizeof(value));
		return value;
	}

	void storeValue(qb_ubyte* base, std::ptrdiff_t index, qb_sint32 value, bool wide)
	{
		if (!wide)
		{
			base[index] = (qb_ubyte)value;
			return;
		}
		qb_sword v = (qb_sword)value;
		std::memcpy(base + index * 2, &v, sizeof(v));
	}
}

// Value access relative to the data pointer; negative indices reach the
// lead-in, indices past the length the spare bytes.
qb_sint32 TXMSample::dataValue(qb_sint32 index) const
{
	return loadValue(data, index, is16Bit());
}

void TXMSample::setDataValue(qb_sint32 index, qb_sint32 value)
{
	storeValue(data, index, value, is16Bit());
}

qb_sint32 TXMSample::savedValue(qb_uint32 k) const
{
	return loadValue(SampleBlock::savedValues(data), k, is16Bit());
}

void TXMSample::setSavedValue(qb_uint32 k, qb_sint32 value)
{
	storeValue(SampleBlock::savedValues(data), k, value, is16Bit());
}

// The loop end is compared without forming loopStart + loopLength first, so
// values near 2^32 cannot wrap past the test.
void TXMSample::clampLoop()
{
	if (loopStart > length)
		loopStart = length;
	if (loopLength > length - loopStart)
		loopLength = length - loopStart;
	if (loopLength == 0)
		type &= ~TYPE_LOOP_MASK;
}

// Both loops run in ascending order over indices that, for samples shorter
// than four values, reach into the lead-in and spare bytes written just
// before; all of them lie inside the block.
void TXMSample::mirrorLeadIn()
{
	for (qb_sint32 k = 0; k < 4; k++)
		setDataValue(-1 - k, dataValue(k));
}

void TXMSample::mirrorEnds()
{
	qb_sint32 n = (qb_sint32)length;
	for (qb_sint32 k = 0; k < 4; k++)
	{
		setDataValue(-1 - k, dataValue(k));
		setDataValue(n + k, dataValue(n - 1 - k));
	}
}

void TXMSample::postProcessSamples()
{
	clampLoop();
	if (!data)
		return;

	qb_uint32 end = loopEnd();
	qb_ubyte state = SampleBlock::state(data);
	if (state == SampleBlock::STATE_STALE ||
		(state == SampleBlock::STATE_PREPARED &&
		 (SampleBlock::savedLoopEnd(data) != end || SampleBlock::savedType(data) != (type & TYPE_PREPARED_MASK))))
		restoreLoopArea();
	state = SampleBlock::state(data);

	if (!hasLoop())
	{
		if (length > 0)
			mirrorEnds();
		return;
	}
	if (state != SampleBlock::STATE_RAW || loopKind() == 3)
		return;

	qb_sint32 e = (qb_sint32)end;
	if (loopKind() == TYPE_LOOP_FORWARD)
	{
		for (qb_sint32 k = 1; k <= 4; k++)
			setDataValue(-k, dataValue(e - k));
	}
	else
		mirrorLeadIn();

	for (qb_uint32 k = 0; k < 4; k++)
		setSavedValue(k, dataValue(e + (qb_sint32)k));
	SampleBlock::setState(data, SampleBlock::STATE_PREPARED);
	SampleBlock::setSavedType(data, type & TYPE_PREPARED_MASK);
	SampleBlock::setSavedLoopEnd(data, end);

	// Copied value by value in ascending order: loops shorter than four
	// values overlap the copy, and the mixer expects exactly that repetition.
	for (qb_sint32 k = 0; k < 4; k++)
	{
		if (loopKind() == TYPE_LOOP_FORWARD)
			setDataValue(e + k, dataValue((qb_sint32)loopStart + k));
		else
			setDataValue(e + k, dataValue(e - 1 - k));
	}
}

void TXMSample::restoreLoopArea()
{
	if (!data)
		return;
	qb_uint32 end = SampleBlock::savedLoopEnd(data);
	// A block whose width changed since preparation may be too short for the
	// saved loop end; the restore must never write outside it.
	qb_uint64 valueBytes = is16Bit() ? 2 : 1;
	if (((qb_uint64)end + 4) * valueBytes > (qb_uint64)SampleBlock::length(data) + SampleBlock::SPARE_SIZE)
	{
		SampleBlock::setState(data, SampleBlock::STATE_RAW);
		return;
	}
	// Values saved in the other width keep their high byte.
	const bool saved16 = (SampleBlock::savedType(data) & TYPE_16BIT) != 0;
	for (qb_uint32 k = 0; k < 4; k++)
	{
		qb_sint32 value = loadValue(SampleBlock::savedValues(data), k, saved16);
		if (saved16 && !is16Bit())
			value >>= 8;
		else if (!saved16 && is16Bit())
			value *= 256;
		setDataValue((qb_sint32)(end + k), value);
	}
	SampleBlock::setState(data, SampleBlock::STATE_RAW);
}

void TXMSample::restoreOriginalState()
{
	if (!data)
		return;
	qb_ubyte state = SampleBlock::state(data);
	if (state == SampleBlock::STATE_PREPARED || state == SampleBlock::STATE_STALE)
		restoreLoopArea();
}

qb_sint32 TXMSample::getSampleValue(qb_uint32 index) const
{
	if (hasLoop() && SampleBlock::state(data) != SampleBlock::STATE_RAW)
	{
		qb_uint32 end = loopEnd();
		if (index >= end && index - end < 4)
			return savedValue(index - end);
	}
	return dataValue((qb_sint32)index);
}

void TXMSample::setSampleValue(qb_uint32 index, qb_sint32 value)
{
	if (hasLoop())
	{
		qb_uint32 end = loopEnd();
		qb_ubyte state = SampleBlock::state(data);
		if (index >= end && index - end < 4)
		{
			if (state != SampleBlock::STATE_RAW)
			{
				setSavedValue(index - end, value);
				SampleBlock::setState(data, SampleBlock::STATE_STALE);
			}
			else
				setDataValue((qb_sint32)index, value);
			return;
		}
		if (index >= loopStart && index - loopStart < 4)
		{
			setDataValue((qb_sint32)index, value);
			if (state == SampleBlock::STATE_PREPARED)
				SampleBlock::setState(data, SampleBlock::STATE_STALE);
			return;
		}
	}
	setDataValue((qb_sint32)index, value);
}

void TXMSample::setSampleValue(qb_ubyte* buffer, qb_uint32 index, qb_sint32 value) const
{
	storeValue(buffer, index, value, is16Bit());
}

void TXMSample::smoothLooping()
{
	if ((type & TYPE_PREPARED_MASK) != TYPE_LOOP_FORWARD || !data || length < 1024 || loopLength <= 32)
		return;
	// Smoothing comes before the loop is fitted into the sample: a loop a
	// file lets reach past the end would blend values outside the block.
	if (loopStart > length || loopLength > length - loopStart)
		return;
	qb_sint32 s = (qb_sint32)loopStart;
	qb_sint32 e = (qb_sint32)loopEnd();
	float x = (float)(dataValue(s) + dataValue(e)) * 0.5f;

	qb_sint32 c = s < 8 ? s : 8;
	for (qb_sint32 i = 0; i < c; i++)
	{
		float w = (float)i / (float)c;
		qb_sint32 at = s - c + i;
		setDataValue(at, (qb_sint32)((float)dataValue(at) * (1.0f - w) + x * w));
	}
	for (qb_sint32 j = 0; j < 8; j++)
	{
		float w = (float)j / 8.0f;
		setDataValue(s + j, (qb_sint32)((1.0f - w) * x + (float)dataValue(s + j) * w));
	}
	for (qb_sint32 j = 0; j < 8; j++)
	{
		float w = (float)j / 8.0f;
		qb_sint32 at = e - 8 + j;
		setDataValue(at, (qb_sint32)((float)dataValue(at) * (1.0f - w) + x * w));
	}
}

qb_uint32 TXMSample::writableLength() const
{
	if (!data)
		return 0;
	const qb_uint32 width = is16Bit() ? 2 : 1;
	const qb_uint32 held = SampleBlock::length(data) / width;
	return length < held ? length : held;
}

void TXMSample::writableLoop(qb_uint32& start, qb_uint32& loopLengthOut) const
{
	const qb_uint32 written = writableLength();
	start = loopStart < written ? loopStart : written;
	loopLengthOut = loopLength < written - start ? loopLength : written - start;
}

void TXMSample::writeValues(XMFileBase& file, bool delta, qb_ubyte byteXor) const
{
	const qb_uint32 count = writableLength();
	const bool wide = is16Bit();
	qb_ubyte buffer[WRITE_CHUNK_SIZE];
	qb_uint32 filled = 0;
	qb_sint32 previous = 0;
	for (qb_uint32 i = 0; i < count; i++)
	{
		const qb_sint32 value = getSampleValue(i);
		const qb_sint32 written = delta ? value - previous : value;
		previous = value;
		if (wide)
		{
			buffer[filled++] = (qb_ubyte)written;
			buffer[filled++] = (qb_ubyte)(written >> 8);
		}
		else
			buffer[filled++] = (qb_ubyte)(written ^ byteXor);
		if (filled == sizeof(buffer) || i + 1 == count)
		{
			file.write(buffer, 1, (qb_sint32)filled);
			filled = 0;
		}
	}
}
