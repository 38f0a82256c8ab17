// A read cursor over a file, from the position it was made at to the
// file's end, that reads the file in blocks as it moves. It reads as a
// ByteCursor does: reads past the end yield zeros and set the overrun
// mark. A reader that decodes data whose end only the data tell (tracks,
// rows, records of stored lengths) decodes through it instead of reading
// the rest of the file first: what it costs is what it decodes, however
// long the file goes on behind the song.
#ifndef QUIBBPLAY_FILECURSOR_H
#define QUIBBPLAY_FILECURSOR_H

#include "quibbplay/core/BasicTypes.h"

#include <cstddef>
#include <vector>

class XMFileBase;

class FileCursor
{
public:
	static constexpr qb_uint32 BLOCK_SIZE = 65536;

	// Offset 0 is the file's position now. The file's position is the
	// cursor's business while it reads: whoever reads the file itself
	// afterwards seeks first.
	explicit FileCursor(XMFileBase& file);

	qb_ubyte u8()
	{
		// Behind the block's start, the difference wraps and misses too.
		if (position - blockStart < block.size())
			return block[(size_t)(position++ - blockStart)];
		return nextByte();
	}

	qb_uword le16()
	{
		qb_uword low = u8();
		return (qb_uword)(low | (u8() << 8));
	}

	qb_uint32 le32()
	{
		qb_uint32 low = le16();
		return low | ((qb_uint32)le16() << 16);
	}

	// Copies count bytes; the part beyond the end is zero-filled.
	void read(qb_ubyte* destination, qb_uint64 count);
	void skip(qb_uint64 count);
	void seek(qb_uint64 offset);

	qb_uint64 tell() const { return position; }
	// The bytes from offset 0 to the file's end.
	qb_uint64 size() const { return length; }
	qb_uint64 remaining() const { return position < length ? length - position : 0; }
	bool atEnd() const { return position >= length; }
	bool overrun() const { return overrunMark; }

private:
	XMFileBase& file;
	qb_uint64 start;
	qb_uint64 length;
	qb_uint64 position;
	std::vector<qb_ubyte> block;
	qb_uint64 blockStart;
	bool overrunMark;

	// The byte at the position from a fresh block; 0 and the overrun mark
	// at the end.
	qb_ubyte nextByte();
	// Reads the block that starts at the position; false when it holds
	// nothing (a file that ends early ends the cursor there).
	bool fill();
};

#endif
