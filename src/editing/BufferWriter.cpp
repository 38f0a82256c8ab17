/*
 * Catches each block the null driver renders in the caller's array. advance lets the base class
 * fill outputBuffer and then copies it out through store, which writes at position while position
 * is below length. initDevice and start both rewind position to 0 so that a new render fills the
 * array from its start.
 */
#include "editing/BufferWriter.h"

BufferWriter::BufferWriter(qb_sword* target, qb_uint32 length, bool mono) :
	target(target),
	length(length),
	mono(mono),
	position(0)
{
}

qb_sint32 BufferWriter::initDevice(qb_sint32 bufferSize, qb_uint32 mixFrequency, MasterMixer* mixer)
{
	const qb_sint32 result = AudioDriver_NULL::initDevice(bufferSize, mixFrequency, mixer);
	if (result < 0)
		return result;
	position = 0;
	return 0;
}

qb_sint32 BufferWriter::start()
{
	position = 0;
	return 0;
}

void BufferWriter::store(qb_sint32 value)
{
	if (position < length)
		target[position] = (qb_sword)value;
	position++;
}

void BufferWriter::advance()
{
	AudioDriver_NULL::advance();
	const qb_sword* output = outputBuffer.get();
	if (mono)
	{
		// Mono takes the values as interleaved left and right pairs, so an odd last value is
		// skipped: with bufferSize 5 there are two stores, for i 0 and 2.
		for (qb_sint32 i = 0; i + 1 < bufferSize; i += 2)
			store((output[i] + output[i + 1]) >> 1);
	}
	else
	{
		for (qb_sint32 i = 0; i < bufferSize; i++)
			store(output[i]);
	}
}
