/*
 * Serves reads and seeks from an owned byte vector with a position of its own. The base offset is
 * handed to the base class and never changes the position.
 */
#include "MemoryFile.h"

#include <cstring>
#include <utility>

MemoryFile::MemoryFile(std::vector<qb_ubyte> bytes, qb_uint64 position, qb_uint64 baseOffset, std::string name) :
	bytes(std::move(bytes)),
	position(position),
	name(std::move(name))
{
	setBaseOffset(baseOffset);
}

qb_sint32 MemoryFile::read(void* buffer, qb_sint32 size, qb_sint32 count)
{
	if (size <= 0 || count <= 0 || position >= bytes.size())
		return 0;
	// Like fread: a partial last element is copied and consumed, but only
	// whole elements count.
	qb_uint64 wanted = (qb_uint64)size * (qb_uint64)count;
	qb_uint64 available = bytes.size() - position;
	size_t n = (size_t)(wanted < available ? wanted : available);
	std::memcpy(buffer, bytes.data() + position, n);
	position += n;
	// Returns bytes in whole elements, not the element count. For example, size 4, count 3 with 10
	// bytes left copies 10 bytes, advances by 10 and returns 8.
	return (qb_sint32)(n / (size_t)size) * size;
}

qb_sint32 MemoryFile::seek(qb_sint64 offset, SeekOffsetTypes type)
{
	qb_sint64 target = offset;
	if (type == SeekOffsetTypeCurrent)
		target = (qb_sint64)position + offset;
	else if (type == SeekOffsetTypeEnd)
		target = (qb_sint64)bytes.size() + offset;
	// A seek past the end is allowed; a read there returns 0.
	if (target < 0)
		return -1;
	position = (qb_uint64)target;
	return 0;
}
