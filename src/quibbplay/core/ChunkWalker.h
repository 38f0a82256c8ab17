// Walks the chunks of a RIFF or IFF file: each a 4-byte tag, a 32-bit size
// and its data, followed by a pad byte when the size is odd (module formats
// that borrowed the scheme without the pad byte walk unpadded). Chunk ends
// are computed in 64 bits and a walk never moves to an end beyond the file,
// so no size a file gives can make it wrap around, loop or seek wild: every
// step moves forward and the walk ends with the file. The file is measured
// once per walk, and a blank header (no tag, size 0) ends the walk: no
// format names a chunk so, and a run of zero bytes would otherwise be
// walked as millions of empty chunks.
#ifndef QUIBBPLAY_CHUNKWALKER_H
#define QUIBBPLAY_CHUNKWALKER_H

#include "quibbplay/core/BasicTypes.h"

class XMFileBase;

class ChunkWalker
{
public:
	static constexpr qb_uint32 TAG_SIZE = 4;
	static constexpr qb_uint32 HEADER_SIZE = 8;

	ChunkWalker(XMFileBase& file, bool bigEndian, bool padded = true);

	// Reads the chunk header at the current position; false when the file
	// does not hold a whole one or it is blank.
	bool readHeader();
	bool is(const char* tag) const;
	qb_uint32 size() const { return chunkSize; }
	// Where the chunk's data start, as a file position.
	qb_uint64 dataPosition() const { return dataStart; }
	// Moves behind the chunk and its pad byte; false when that lies beyond
	// the end of the file (the walk is over). A chunk that does not lie
	// whole within the file thus ends the walk once its reader has read it
	// as far as it goes: a song's last chunk cut by the file's end, or
	// bytes behind a song that form no chunk.
	bool skip();
	// The walk goes on inside the chunk from the current position: its data
	// hold chunks of their own (behind a form type or a header of fields),
	// and the next skip() stays where it is.
	void enter() { entered = true; }

	// Reads a 4-byte tag at the current position (a form type); false when
	// the file ends first.
	bool readTag(char* tag);

	// Whether the file begins with `tag`; the file is back at its start
	// afterwards.
	static bool startsWith(XMFileBase& file, const char* tag);

private:
	XMFileBase& file;
	bool bigEndian;
	bool padded;
	char chunkTag[TAG_SIZE];
	qb_uint32 chunkSize;
	qb_uint64 dataStart;
	qb_uint64 fileEnd;
	bool entered;

	qb_uint64 chunkEnd() const;
};

#endif
