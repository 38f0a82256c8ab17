/*
 * Serves a private copy of bytes through the file interface: reads and seeks move one position,
 * writes store nothing and return 0, and loadModule wraps bytes and seeks to an offset before
 * loading.
 */
#include "MemoryFile.h"

#include "XModule.h"

#include <cstring>

MemoryFile::MemoryFile(std::vector<qb_ubyte> data) :
	bytes(std::move(data)),
	position(0)
{
}

MemoryFile::MemoryFile(const qb_ubyte* data, size_t size) :
	bytes(data, data + size),
	position(0)
{
}

// Like fread: a trailing partial element is consumed but not counted.
qb_sint32 MemoryFile::read(void* buffer, qb_sint32 size, qb_sint32 count)
{
	if (size <= 0 || count <= 0 || position >= bytes.size())
		return 0;
	// With 10 bytes left, size 4 and count 3, it copies all 10, moves the position by 10, and
	// returns 8.
	size_t wanted = (size_t)size * (size_t)count;
	size_t available = bytes.size() - position;
	size_t n = wanted < available ? wanted : available;
	std::memcpy(buffer, bytes.data() + position, n);
	position += n;
	return (qb_sint32)(n / (size_t)size * (size_t)size);
}

qb_sint32 MemoryFile::write(const void*, qb_sint32, qb_sint32)
{
	return 0;
}

// Like fseek: positions past the end are allowed, before the start are not.
qb_sint32 MemoryFile::seek(qb_uint32 offset, SeekOffsetTypes type)
{
	long long base = 0;
	long long distance = offset;
	if (type == SeekOffsetTypeCurrent || type == SeekOffsetTypeEnd)
	{
		base = type == SeekOffsetTypeCurrent ? (long long)position : (long long)bytes.size();
		distance = (qb_sint32)offset;
	}
	long long target = base + distance;
	if (target < 0)
		return -1;
	position = (size_t)target;
	return 0;
}

qb_sint32 MemoryFile::loadModule(XModule& module, const std::vector<qb_ubyte>& bytes, qb_uint32 offset)
{
	MemoryFile file(bytes);
	// Seeking first leaves the file positioned at offset when the loader is called.
	file.seek(offset);
	return module.loadModule(file);
}
