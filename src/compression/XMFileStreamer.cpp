/*
 * Keeps in `cached` where the last read ended, so a read continuing from there needs no seek.
 */
#include "compression/XMFileStreamer.h"

#include "quibbplay/core/XMFile.h"

#include <algorithm>

XMFileStreamer::XMFileStreamer(XMFile& file) : file(file), cached(file.pos())
{
}

void XMFileStreamer::seekTo(qb_uint32 position)
{
	if (position != cached)
		file.seek(position);
}

qb_ubyte XMFileStreamer::get(qb_uint32 position)
{
	qb_ubyte value = 0;
	read(&value, position, 1);
	return value;
}

// Whatever the file does not hold reads as zeros.
void XMFileStreamer::read(qb_ubyte* buffer, qb_uint32 position, qb_uint32 count)
{
	seekTo(position);
	const qb_sint32 got = std::max(file.read(buffer, 1, (qb_sint32)count), 0);
	std::fill(buffer + got, buffer + count, 0);
	// After a short read `cached` is where the file stopped, not position + count.
	cached = (qb_uint64)position + (qb_uint32)got;
}
