// The abstract byte stream through which every file is read and written: a
// base offset (where the current logical file starts inside the stream) and
// little-endian value readers and writers built on a handful of virtuals.
#ifndef QUIBBPLAY_XMFILEBASE_H
#define QUIBBPLAY_XMFILEBASE_H

#include "quibbplay/core/BasicTypes.h"

class XMFileBase
{
public:
	enum SeekOffsetTypes
	{
		SeekOffsetTypeStart = 0,
		SeekOffsetTypeCurrent = 1,
		SeekOffsetTypeEnd = 2
	};

	XMFileBase() : baseOffset(0) {}
	virtual ~XMFileBase() {}

	virtual qb_sint32 read(void* buffer, qb_sint32 size, qb_sint32 count) = 0;
	virtual qb_sint32 write(const void* data, qb_sint32 size, qb_sint32 count) = 0;
	// Positions and sizes are 64-bit: a file may be larger than 4 GiB. A
	// relative offset may be negative.
	virtual qb_sint32 seek(qb_sint64 offset, SeekOffsetTypes type = SeekOffsetTypeStart) = 0;
	virtual qb_uint64 pos() = 0;
	virtual qb_uint64 size() = 0;
	virtual bool isEOF();
	virtual const SYSCHAR* getFileName() = 0;
	virtual const char* getFileNameASCII() = 0;
	virtual bool isOpen() = 0;
	virtual bool isOpenForWriting() = 0;

	qb_ubyte readByte();
	qb_uword readWord();
	qb_uint32 readDword();
	void readWords(qb_uword* values, qb_sint32 count);
	void readDwords(qb_uint32* values, qb_sint32 count);

	void writeByte(qb_ubyte value);
	void writeWord(qb_uword value);
	void writeDword(qb_dword value);
	void writeWords(const qb_uword* values, qb_sint32 count);
	void writeDwords(const qb_uint32* values, qb_sint32 count);
	void writeString(const char* string);

	void setBaseOffset(qb_uint64 offset) { baseOffset = offset; }
	qb_uint64 getBaseOffset() const { return baseOffset; }
	qb_sint32 seekWithBaseOffset(qb_uint64 position);
	qb_uint64 posWithBaseOffset();
	qb_uint64 sizeWithBaseOffset();

	// Reads one on-disk record of `size` bytes into a buffer; what the file
	// does not hold reads as zeros. True when the file held all of it.
	// An empty record may come with no buffer at all (an empty table).
	bool readRecord(void* buffer, qb_uint32 size);

	// Bytes between the current position and the end of the stream (0 when
	// the position lies past the end); readers bound file-given sizes by it.
	qb_uint64 bytesLeft();
	// How many of `wanted` bytes the file holds from the current position:
	// a file-given size bounded by bytesLeft().
	qb_uint32 heldBytes(qb_uint32 wanted);

private:
	// The largest single read() of a record.
	static constexpr qb_uint32 RECORD_PIECE = 1u << 30;
	qb_uint64 baseOffset;
};

#endif
