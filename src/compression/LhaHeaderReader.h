// Reads LHA member headers of levels 0, 1 and 2 with their extended
// headers. Every header is read into a zeroed buffer of its own, and no
// field is taken from bytes the header does not hold; names are stepped
// over, never kept.
#ifndef QUIBBCOMPRESSION_LHAHEADERREADER_H
#define QUIBBCOMPRESSION_LHAHEADERREADER_H

#include "compression/LhaArchive.h"

class LhaHeaderReader
{
public:
	static constexpr qb_uint32 HEADER_BUFFER_SIZE = 4096;
	static constexpr qb_uword DEFAULT_UNIX_MODE = 0x81B6;

	LhaHeaderReader(CLhaArchive& archive, qb_uint32 archiveSize, qb_uint32 memberLimit);

	// Reads the header at `position` and moves it past the header; false
	// for an invalid header (which ends a walk).
	bool read(qb_uint64& position, LzHeader& header);

private:
	// The fixed part common to all levels, up to the level byte.
	static constexpr qb_uint32 FIXED_BYTES = 21;
	static constexpr qb_uint32 MIN_LEVEL2_BYTES = 26;
	static constexpr qb_uint32 MAX_FILE_NAME_HEADER = 258;
	static constexpr qb_uint32 MAX_DIRECTORY_HEADER = 1026;

	CLhaArchive& archive;
	qb_uint32 archiveSize;
	qb_uint32 memberLimit;
	qb_ubyte buffer[HEADER_BUFFER_SIZE];

	qb_uint32 le16(qb_uint32 offset) const;
	qb_uint32 le32(qb_uint32 offset) const;
	bool readBaseHeader(qb_uint64& position, qb_uint32& headerBytes);
	bool checksumAccepted(const LzHeader& header) const;
	bool readTail(LzHeader& header, qb_uint32 headerBytes);
	// Walks the extended headers whose first size stands at `sizeAt`; for
	// level 2 they lie inside the header, else they are read from the
	// archive as reached and `extendedBytes` counts them.
	bool readExtendedHeaders(qb_uint64& position, LzHeader& header, qb_uint32 sizeAt, qb_uint32 headerBytes,
		qb_uint32& extendedBytes);
	bool takeExtendedHeader(LzHeader& header, qb_uint32 offset, qb_uint32 size);
};

#endif
