/*
 * Walks a sequence of tagged chunks, each a header of tag and 32-bit size in the chosen byte
 * order. readHeader records the tag, size and data start. skip then moves past the data and an
 * optional pad byte, unless the chunk was entered.
 */
#include "quibbplay/core/ChunkWalker.h"

#include "quibbplay/core/BigEndian.h"
#include "quibbplay/core/LittleEndian.h"
#include "quibbplay/core/XMFileBase.h"

#include <cstring>

ChunkWalker::ChunkWalker(XMFileBase& file, bool bigEndian, bool padded) :
	file(file),
	bigEndian(bigEndian),
	padded(padded),
	chunkTag(),
	chunkSize(0),
	dataStart(0),
	fileEnd(file.size()),
	entered(false)
{
}

bool ChunkWalker::readHeader()
{
	qb_ubyte header[HEADER_SIZE];
	static const qb_ubyte BLANK[HEADER_SIZE] = {};
	// A short read or an all-zero header ends the walk.
	if (file.read(header, 1, HEADER_SIZE) != (qb_sint32)HEADER_SIZE || std::memcmp(header, BLANK, HEADER_SIZE) == 0)
		return false;
	std::memcpy(chunkTag, header, TAG_SIZE);
	chunkSize = bigEndian ? BigEndian::GET_DWORD(header + TAG_SIZE) : LittleEndian::GET_DWORD(header + TAG_SIZE);
	dataStart = file.pos();
	entered = false;
	return true;
}

bool ChunkWalker::is(const char* tag) const
{
	return std::memcmp(chunkTag, tag, TAG_SIZE) == 0;
}

qb_uint64 ChunkWalker::chunkEnd() const
{
	// An odd size in a padded file takes one extra byte: size 5 with data at 8 ends at 14.
	return dataStart + chunkSize + (padded ? (chunkSize & 1) : 0);
}

bool ChunkWalker::skip()
{
	// An entered chunk is left where its reader stopped.
	if (entered)
		return true;
	const qb_uint64 end = chunkEnd();
	// A chunk reaching past the file's size taken at construction is refused.
	if (end > fileEnd)
		return false;
	// A seek throws stdio's read buffer away: an empty chunk, or one read
	// to its end, needs none.
	return file.pos() == end || file.seek((qb_sint64)end) == 0;
}

bool ChunkWalker::readTag(char* tag)
{
	return file.read(tag, 1, TAG_SIZE) == (qb_sint32)TAG_SIZE;
}

bool ChunkWalker::startsWith(XMFileBase& file, const char* tag)
{
	char first[TAG_SIZE];
	const bool found = file.read(first, 1, TAG_SIZE) == (qb_sint32)TAG_SIZE && std::memcmp(first, tag, TAG_SIZE) == 0;
	// The file is rewound to 0 whatever the result.
	file.seek(0);
	return found;
}
