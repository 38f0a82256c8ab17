// A read-only XMFileBase over bytes in memory, so that reader tests need no
// files on disk.
#ifndef QUIBBTESTS_INMEMORYFILE_H
#define QUIBBTESTS_INMEMORYFILE_H

#include "XMFileBase.h"

#include <algorithm>
#include <cstring>
#include <vector>

class InMemoryFile : public XMFileBase
{
public:
	explicit InMemoryFile(std::vector<qb_ubyte> bytes) : bytes(std::move(bytes)), position(0) {}

	// Reads only whole items and returns the bytes read: with 10 bytes left, size 4 and count 3,
	// it copies 8 bytes and leaves 2 unread.
	qb_sint32 read(void* buffer, qb_sint32 size, qb_sint32 count) override
	{
		if (size <= 0 || count <= 0 || position >= bytes.size())
			return 0;
		const size_t items = std::min<size_t>((size_t)count, (bytes.size() - position) / (size_t)size);
		std::memcpy(buffer, bytes.data() + position, items * (size_t)size);
		position += items * (size_t)size;
		return (qb_sint32)(items * (size_t)size);
	}

	qb_sint32 write(const void*, qb_sint32, qb_sint32) override { return 0; }

	// From the start the offset counts as unsigned; from the current position or the end it is
	// taken as signed, so 0xFFFFFFFF steps back one. Positions past the end are accepted, and a
	// negative target returns −1 and leaves the position unchanged.
	qb_sint32 seek(qb_uint32 offset, SeekOffsetTypes type = SeekOffsetTypeStart) override
	{
		long long target = offset;
		if (type == SeekOffsetTypeCurrent)
			target = (long long)position + (qb_sint32)offset;
		else if (type == SeekOffsetTypeEnd)
			target = (long long)bytes.size() + (qb_sint32)offset;
		if (target < 0)
			return -1;
		position = (size_t)target;
		return 0;
	}

	qb_uint32 pos() override { return (qb_uint32)position; }
	qb_uint32 size() override { return (qb_uint32)bytes.size(); }
	const SYSCHAR* getFileName() override { return "memory"; }
	const char* getFileNameASCII() override { return "memory"; }
	bool isOpen() override { return true; }
	bool isOpenForWriting() override { return false; }

private:
	std::vector<qb_ubyte> bytes;
	size_t position;
};

#endif
