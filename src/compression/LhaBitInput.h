// The packed-data input of one LHA member: a 16-bit window `bitbuf` on the
// bit stream, most significant bit first, refilled byte by byte. Once the
// member's packed bytes (or the archive) are used up, the refill bytes are 0,
// so damaged data decodes to wrong output of the right length.
#ifndef QUIBBCOMPRESSION_LHABITINPUT_H
#define QUIBBCOMPRESSION_LHABITINPUT_H

#include "compression/LhaArchive.h"

class LhaBitInput
{
public:
	LhaBitInput(CLhaArchive::StreamerBase& streamer, qb_uint64 archiveSize);

	// Places the input at a member's packed data, without reading bits yet.
	void attach(qb_uint64 position, qb_uint64 packedSize);
	// Clears the window and fills it with the first 16 bits.
	void start();

	qb_uword bitbuf() const { return bits; }
	// Shifts `count` (0 to 16) bits out of the window.
	void fillbuf(qb_sint32 count);
	// The top `count` (0 to 16) bits of the window, which are then shifted out.
	qb_uword getbits(qb_sint32 count);
	// The next archive byte, outside the bit window and the packed-size
	// limit; 0 past the archive's end.
	qb_ubyte rawByte();

private:
	CLhaArchive::StreamerBase& streamer;
	qb_uint64 archiveSize;
	qb_uint64 position = 0;
	qb_uint64 packedLeft = 0;
	qb_uword bits = 0;
	qb_ubyte subbitbuf = 0;
	qb_sint32 bitcount = 0;

	qb_ubyte nextPackedByte();
};

#endif
