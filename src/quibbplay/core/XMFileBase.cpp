/*
 * Builds the value readers, the writers and the base-offset helpers on nothing but the virtual
 * read, write, seek, pos and size, so every stream type gets them. Each reader answers 0 when the
 * stream gives fewer bytes than its value needs. Each writer checks its count only by assertion.
 * The base-offset helpers shift positions by the offset where the logical file starts.
 */
#include "quibbplay/core/XMFileBase.h"

#include <algorithm>
#include <cstring>

bool XMFileBase::isEOF()
{
	return pos() >= size();
}

qb_ubyte XMFileBase::readByte()
{
	qb_ubyte value = 0;
	// A short read yields 0, never a partial value.
	if (read(&value, 1, 1) != 1)
		return 0;
	return value;
}

qb_uword XMFileBase::readWord()
{
	qb_ubyte bytes[2];
	if (read(bytes, 1, 2) != 2)
		return 0;
	// Low byte first: bytes 0x34, 0x12 give 0x1234.
	return (qb_uword)(bytes[0] | (bytes[1] << 8));
}

qb_uint32 XMFileBase::readDword()
{
	qb_ubyte bytes[4];
	if (read(bytes, 1, 4) != 4)
		return 0;
	return (qb_uint32)bytes[0] | ((qb_uint32)bytes[1] << 8) | ((qb_uint32)bytes[2] << 16) | ((qb_uint32)bytes[3] << 24);
}

void XMFileBase::readWords(qb_uword* values, qb_sint32 count)
{
	for (qb_sint32 i = 0; i < count; i++)
		values[i] = readWord();
}

void XMFileBase::readDwords(qb_uint32* values, qb_sint32 count)
{
	for (qb_sint32 i = 0; i < count; i++)
		values[i] = readDword();
}

void XMFileBase::writeByte(qb_ubyte value)
{
	qb_sint32 bytesWritten = write(&value, 1, 1);
	// The count is checked only by the assertion; the caller gets nothing back.
	QB_ASSERT(bytesWritten == 1);
}

void XMFileBase::writeWord(qb_uword value)
{
	qb_ubyte bytes[2] = {(qb_ubyte)value, (qb_ubyte)(value >> 8)};
	qb_sint32 bytesWritten = write(bytes, 1, 2);
	QB_ASSERT(bytesWritten == 2);
}

void XMFileBase::writeDword(qb_dword value)
{
	qb_ubyte bytes[4] = {(qb_ubyte)value, (qb_ubyte)(value >> 8), (qb_ubyte)(value >> 16), (qb_ubyte)(value >> 24)};
	qb_sint32 bytesWritten = write(bytes, 1, 4);
	QB_ASSERT(bytesWritten == 4);
}

void XMFileBase::writeWords(const qb_uword* values, qb_sint32 count)
{
	for (qb_sint32 i = 0; i < count; i++)
		writeWord(values[i]);
}

void XMFileBase::writeDwords(const qb_uint32* values, qb_sint32 count)
{
	for (qb_sint32 i = 0; i < count; i++)
		writeDword(values[i]);
}

void XMFileBase::writeString(const char* string)
{
	// No terminating NUL is written.
	write(string, 1, (qb_sint32)std::strlen(string));
}

qb_sint32 XMFileBase::seekWithBaseOffset(qb_uint64 position)
{
	return seek((qb_sint64)(baseOffset + position), SeekOffsetTypeStart);
}

qb_uint64 XMFileBase::posWithBaseOffset()
{
	return pos() - baseOffset;
}

qb_uint64 XMFileBase::sizeWithBaseOffset()
{
	return size() - baseOffset;
}

qb_uint64 XMFileBase::bytesLeft()
{
	const qb_uint64 position = pos();
	const qb_uint64 total = size();
	// A position past the end gives 0 instead of wrapping around.
	return position < total ? total - position : 0;
}

qb_uint32 XMFileBase::heldBytes(qb_uint32 wanted)
{
	// Example: wanting 1536 bytes with 1000 left gives 1000.
	return (qb_uint32)std::min<qb_uint64>(wanted, bytesLeft());
}

bool XMFileBase::readRecord(void* buffer, qb_uint32 size)
{
	// read() counts in a signed 32-bit number: a record of 2 GiB or more is
	// read in pieces, and what the file did not hold is zero-filled.
	qb_ubyte* bytes = static_cast<qb_ubyte*>(buffer);
	qb_uint32 done = 0;
	while (done < size)
	{
		// Each piece is at most 1 GiB, so it fits read()'s signed count.
		const qb_sint32 piece = (qb_sint32)std::min<qb_uint32>(size - done, RECORD_PIECE);
		const qb_sint32 got = read(bytes + done, 1, piece);
		// A negative answer counts as nothing read.
		done += (qb_uint32)std::max<qb_sint32>(got, 0);
		if (got != piece)
		{
			// Everything from the first byte not got to the record's end is zeroed, and reading
			// stops.
			std::memset(bytes + done, 0, size - done);
			return false;
		}
	}
	// A size of 0 returns true without touching the buffer, which is why an empty record may come
	// with none.
	return true;
}
