#include "compression/LhaHeaderReader.h"

#include <cstring>

namespace
{
	constexpr qb_ubyte EXT_FILE_NAME = 0x01;
	constexpr qb_ubyte EXT_DIRECTORY_NAME = 0x02;
	constexpr qb_ubyte EXT_UNIX_MODE = 0x50;
	constexpr qb_ubyte OS_UNIX = 'U';
	// Offsets of the level-2 header's fields.
	constexpr qb_uint32 LEVEL2_OS_ID = 23;
	constexpr qb_uint32 LEVEL2_FIRST_SIZE = 24;
	// Header length minus name length of the tails: nothing, a CRC, a CRC
	// and the OS identifier, and the full level-0 UNIX tail.
	constexpr qb_sint32 TAIL_NONE = 20;
	constexpr qb_sint32 TAIL_CRC = 22;
	constexpr qb_sint32 TAIL_OS = 24;
	constexpr qb_sint32 TAIL_UNIX = 34;
}

LhaHeaderReader::LhaHeaderReader(CLhaArchive& archive, qb_uint32 archiveSize, qb_uint32 memberLimit) :
	archive(archive), archiveSize(archiveSize), memberLimit(memberLimit)
{
}

qb_uint32 LhaHeaderReader::le16(qb_uint32 offset) const
{
	return (qb_uint32)(buffer[offset] | (buffer[offset + 1] << 8));
}

qb_uint32 LhaHeaderReader::le32(qb_uint32 offset) const
{
	return le16(offset) | (le16(offset + 2) << 16);
}

bool LhaHeaderReader::read(qb_uint64& position, LzHeader& header)
{
	qb_uint32 headerBytes = 0;
	if (!readBaseHeader(position, headerBytes))
		return false;
	header = LzHeader();
	header.headerSize = buffer[0];
	std::memcpy(header.method, buffer + 2, sizeof(header.method));
	header.packedSize = le32(7);
	header.originalSize = le32(11);
	header.level = buffer[20];
	header.unixMode = DEFAULT_UNIX_MODE;
	if (header.packedSize > archiveSize || header.originalSize > memberLimit)
		return false;
	if (header.level != 2 && !checksumAccepted(header))
		return false;
	if (!readTail(header, headerBytes))
		return false;
	if (header.level == 0)
		return true;

	const qb_uint32 sizeAt = header.level == 2 ? LEVEL2_FIRST_SIZE : header.headerSize;
	qb_uint32 extendedBytes = 0;
	if (!readExtendedHeaders(position, header, sizeAt, headerBytes, extendedBytes))
		return false;
	// Level-1 extended headers count as packed data.
	if (extendedBytes > header.packedSize)
		return false;
	header.packedSize -= extendedBytes;
	return true;
}

// The fixed bytes first, so the level is known before the length is read:
// level 2 gives a 16-bit length, the others H + 2 bytes.
bool LhaHeaderReader::readBaseHeader(qb_uint64& position, qb_uint32& headerBytes)
{
	std::memset(buffer, 0, sizeof(buffer));
	if (archive.lharead(buffer, 1, FIXED_BYTES, position) < FIXED_BYTES || buffer[0] == 0)
		return false;
	if (buffer[20] == 2)
	{
		headerBytes = le16(0);
		if (headerBytes < MIN_LEVEL2_BYTES || headerBytes > HEADER_BUFFER_SIZE)
			return false;
	}
	else
	{
		if (buffer[0] < TAIL_NONE)
			return false;
		headerBytes = buffer[0] + 2u;
	}
	const qb_uint32 rest = headerBytes - FIXED_BYTES;
	return archive.lharead(buffer + FIXED_BYTES, 1, rest, position) == rest;
}

// A wrong checksum is forgiven while the sizes look plausible.
bool LhaHeaderReader::checksumAccepted(const LzHeader& header) const
{
	qb_ubyte sum = 0;
	for (qb_uint32 i = 0; i < header.headerSize; i++)
		sum = (qb_ubyte)(sum + buffer[2 + i]);
	return sum == buffer[1] || (header.level <= 3 && header.packedSize <= header.originalSize);
}

bool LhaHeaderReader::readTail(LzHeader& header, qb_uint32 headerBytes)
{
	const qb_sint32 nameLength = buffer[21];
	const qb_sint32 tail = header.level == 2 ? (qb_sint32)headerBytes : header.headerSize - nameLength;
	if (tail < TAIL_OS)
		return tail == TAIL_CRC || tail == TAIL_NONE;
	header.osId = header.level == 2 ? buffer[LEVEL2_OS_ID] : buffer[TAIL_OS + nameLength];
	if (header.level == 0 && header.osId == OS_UNIX && tail >= TAIL_UNIX)
		header.unixMode = (qb_uword)le16(30 + nameLength);
	return true;
}

bool LhaHeaderReader::readExtendedHeaders(qb_uint64& position, LzHeader& header, qb_uint32 sizeAt,
	qb_uint32 headerBytes, qb_uint32& extendedBytes)
{
	const bool inHeader = header.level == 2;
	const qb_uint32 limit = inHeader ? headerBytes : HEADER_BUFFER_SIZE;
	qb_uint32 offset = sizeAt + 2;
	for (qb_uint32 size = le16(sizeAt); size != 0; size = le16(offset - 2))
	{
		// A size of 1 or 2 would put the next size inside this one.
		if (size < 3 || offset + size > limit)
			return false;
		if (!inHeader)
		{
			if (archive.lharead(buffer + offset, 1, size, position) != size)
				return false;
			extendedBytes += size;
		}
		if (!takeExtendedHeader(header, offset, size))
			return false;
		offset += size;
	}
	return true;
}

bool LhaHeaderReader::takeExtendedHeader(LzHeader& header, qb_uint32 offset, qb_uint32 size)
{
	const qb_ubyte type = buffer[offset];
	if (type == EXT_FILE_NAME)
		return size <= MAX_FILE_NAME_HEADER;
	if (type == EXT_DIRECTORY_NAME)
		return size <= MAX_DIRECTORY_HEADER;
	// The mode only when its two data bytes are there.
	if (type == EXT_UNIX_MODE && header.osId == OS_UNIX && size >= 5)
		header.unixMode = (qb_uword)le16(offset + 1);
	return true;
}
