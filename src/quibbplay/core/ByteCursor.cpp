#include "quibbplay/core/ByteCursor.h"

#include <cstring>

void ByteCursor::read(qb_ubyte* destination, size_t count)
{
	size_t available = remaining();
	size_t copied = count < available ? count : available;
	// A cursor over no bytes may have no buffer at all.
	if (copied > 0)
		std::memcpy(destination, data + position, copied);
	// An empty destination may have no buffer at all either.
	if (count > copied)
		std::memset(destination + copied, 0, count - copied);
	skip(count);
}

void ByteCursor::skip(size_t count)
{
	if (count > remaining())
	{
		overrunMark = true;
		position = size;
	}
	else
		position += count;
}

void ByteCursor::seek(size_t offset)
{
	if (offset > size)
	{
		overrunMark = true;
		position = size;
	}
	else
		position = offset;
}
