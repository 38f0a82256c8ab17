// The one file an unpacker writes: created at the caller's path, filled in
// pieces, failing at the first byte beyond the output cap (a decompression
// bomb), on a short write or when closing it fails.
#ifndef QUIBBCOMPRESSION_CAPPEDOUTPUT_H
#define QUIBBCOMPRESSION_CAPPEDOUTPUT_H

#include "compression/LhaArchive.h"
#include "quibbplay/core/XMFile.h"

class CappedOutput
{
public:
	// The LHA member limit, shared by every unpacker.
	static constexpr qb_uint64 MAX_OUTPUT_SIZE = CLhaArchive::MAX_MEMBER_SIZE;
	static constexpr qb_uint32 COPY_PIECE = 65536;

	explicit CappedOutput(const SYSCHAR* path) : file(path, true) {}

	// Whether the file could be created.
	bool isOpen() { return file.isOpen(); }
	// False when the file is not open, the cap is exceeded or the write is
	// short; the file then takes no more.
	bool write(const void* data, qb_uint32 count);
	// Copies `in` from its position to its end in pieces of COPY_PIECE
	// bytes; false when a piece cannot be read whole before the end or
	// cannot be written: the copy stops there and reads no further.
	bool copyRest(XMFileBase& in);
	// Closes the file; true when it was open and every write succeeded.
	bool close();

private:
	XMFile file;
	qb_uint64 total = 0;
	bool failed = false;
};

#endif
