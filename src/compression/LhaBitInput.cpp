/*
 * Keeps a 16-bit window `bits` over a member's packed bytes. The next `bitcount` unread bits wait
 * in the top of `subbitbuf`. fillbuf shifts them in, fetching a byte whenever they run out.
 */
#include "compression/LhaBitInput.h"

LhaBitInput::LhaBitInput(CLhaArchive::StreamerBase& streamer, qb_uint64 archiveSize) : streamer(streamer), archiveSize(archiveSize)
{
}

void LhaBitInput::attach(qb_uint64 start, qb_uint64 packedSize)
{
	position = start;
	packedLeft = packedSize;
}

void LhaBitInput::start()
{
	bits = 0;
	subbitbuf = 0;
	bitcount = 0;
	fillbuf(16);
}

qb_ubyte LhaBitInput::nextPackedByte()
{
	if (packedLeft == 0)
		return 0;
	packedLeft--;
	return rawByte();
}

qb_ubyte LhaBitInput::rawByte()
{
	if (position >= archiveSize)
		return 0;
	return streamer.get((qb_uint32)position++);
}

void LhaBitInput::fillbuf(qb_sint32 count)
{
	while (count > bitcount)
	{
		count -= bitcount;
		// Example: with bitcount 3 and count 5, three bits come from subbitbuf. A new byte then
		// arrives, two bits are taken from it, and bitcount ends at 6.
		bits = (qb_uword)((bits << bitcount) | (subbitbuf >> (8 - bitcount)));
		subbitbuf = nextPackedByte();
		bitcount = 8;
	}
	bitcount -= count;
	bits = (qb_uword)((bits << count) | (subbitbuf >> (8 - count)));
	subbitbuf = (qb_ubyte)(subbitbuf << count);
}

qb_uword LhaBitInput::getbits(qb_sint32 count)
{
	const qb_uword value = (qb_uword)(bits >> (16 - count));
	fillbuf(count);
	return value;
}
