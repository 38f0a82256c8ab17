/*
 * Reads through a reference to the vector, which must outlive the streamer; positions past its end
 * read 0.
 */
#include "MemoryStreamer.h"

qb_ubyte MemoryStreamer::get(qb_uint32 position)
{
	return position < bytes.size() ? bytes[position] : 0;
}

void MemoryStreamer::read(qb_ubyte* buffer, qb_uint32 position, qb_uint32 count)
{
	for (qb_uint32 i = 0; i < count; i++)
		buffer[i] = get(position + i);
}
