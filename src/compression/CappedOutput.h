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

	explicit CappedOutput(const SYSCHAR* path) : file(path, true) {}

	// Whether the file could be created.
	bool isOpen() { return file.isOpen(); }
	// False when the file is not open, the cap is exceeded or the write is
	// short; the file then takes no more.
	bool write(const void* data, qb_uint32 count);
	// Closes the file; true when it was open and every write succeeded.
	bool close();

private:
	XMFile file;
	qb_uint64 total = 0;
	bool failed = false;
};

#endif
