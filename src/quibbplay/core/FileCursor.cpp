/*
 * Reads are served from one block buffer that mirrors the file from blockStart: u8() reads inside
 * the block and falls back to nextByte(), which refills it through fill(). Offsets count from the
 * file position at construction. When the file yields fewer bytes than asked, length shrinks to
 * where reading stopped, so every later read overruns.
 */
#include "quibbplay/core/FileCursor.h"

#include "quibbplay/core/XMFileBase.h"

#include <algorithm>
#include <cstring>

FileCursor::FileCursor(XMFileBase& file) :
	file(file),
	start(file.pos()),
	length(file.bytesLeft()),
	position(0),
	blockStart(0),
	overrunMark(false)
{
}

bool FileCursor::fill()
{
	blockStart = position;
	const qb_uint32 wanted = (qb_uint32)std::min<qb_uint64>(BLOCK_SIZE, remaining());
	block.resize(wanted);
	qb_sint32 got = 0;
	// The file is sought before every fill because skip() and seek() only move the position, and
	// others may move the file between fills.
	if (wanted > 0 && file.seek((qb_sint64)(start + position)) == 0)
		got = std::max(file.read(block.data(), 1, (qb_sint32)wanted), 0);
	if ((qb_uint32)got < wanted)
	{
		block.resize((size_t)got);
		// The cursor's end shrinks to the bytes actually got, so the rest reads as overrun.
		length = position + (qb_uint64)got;
	}
	return got > 0;
}

qb_ubyte FileCursor::nextByte()
{
	if (atEnd() || !fill())
	{
		overrunMark = true;
		return 0;
	}
	return block[(size_t)(position++ - blockStart)];
}

void FileCursor::read(qb_ubyte* destination, qb_uint64 count)
{
	while (count > 0)
	{
		// A position below blockStart wraps to a huge difference and counts as outside the block.
		const bool inBlock = position - blockStart < block.size();
		if (!inBlock && (atEnd() || !fill()))
			break;
		const qb_uint64 at = position - blockStart;
		const size_t piece = (size_t)std::min<qb_uint64>(count, block.size() - at);
		std::memcpy(destination, block.data() + at, piece);
		destination += piece;
		position += piece;
		count -= piece;
	}
	if (count > 0)
	{
		std::memset(destination, 0, (size_t)count);
		overrunMark = true;
		// After a short copy the position is pinned at the end instead of moving on by the missing
		// count.
		position = length;
	}
}

void FileCursor::skip(qb_uint64 count)
{
	if (count > remaining())
	{
		overrunMark = true;
		position = length;
	}
	else
		position += count;
}

void FileCursor::seek(qb_uint64 offset)
{
	if (offset > length)
	{
		overrunMark = true;
		position = length;
	}
	else
		position = offset;
}
