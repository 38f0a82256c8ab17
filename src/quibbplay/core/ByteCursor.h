// A read cursor over a byte buffer that can never read outside it: reads
// past the end yield zeros and set the overrun mark, so a reader decodes a
// packed or truncated stream without a bounds test at every field and asks
// overrun() once where it matters.
#ifndef QUIBBPLAY_BYTECURSOR_H
#define QUIBBPLAY_BYTECURSOR_H

#include "quibbplay/core/BasicTypes.h"

#include <cstddef>

class ByteCursor
{
public:
	ByteCursor(const qb_ubyte* data, size_t size) : data(data), size(size), position(0), overrunMark(false) {}

	qb_ubyte u8()
	{
		if (position >= size)
		{
			overrunMark = true;
			return 0;
		}
		return data[position++];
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

	qb_uword be16()
	{
		qb_uword high = u8();
		return (qb_uword)((high << 8) | u8());
	}

	qb_uint32 be32()
	{
		qb_uint32 high = be16();
		return (high << 16) | be16();
	}

	// Copies count bytes; the part beyond the end is zero-filled.
	void read(qb_ubyte* destination, size_t count);
	void skip(size_t count);
	void seek(size_t offset);

	size_t tell() const { return position; }
	size_t remaining() const { return position < size ? size - position : 0; }
	bool atEnd() const { return position >= size; }
	bool overrun() const { return overrunMark; }

private:
	const qb_ubyte* data;
	size_t size;
	size_t position;
	bool overrunMark;
};

#endif
