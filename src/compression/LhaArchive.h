// Reads LHA (LZH) archives through a byte source and extracts members into
// memory: the member headers of levels 0, 1 and 2, the stored methods, the
// LArc methods and the Huffman-coded methods -lh1- to -lh5-.
//
// Archives are outside input: every size, count and position taken from one
// is bounded before use, names are never used, a damaged member is dropped
// and the work of one extraction is limited.
#ifndef QUIBBCOMPRESSION_LHAARCHIVE_H
#define QUIBBCOMPRESSION_LHAARCHIVE_H

#include "quibbplay/core/BasicTypes.h"

#include <memory>

class LhaDecoder;
class LhaHeaderReader;

// One member header as read; only what extraction uses is kept.
struct LzHeader
{
	qb_ubyte headerSize = 0;
	char method[5] = {};
	qb_uint32 packedSize = 0;
	qb_uint32 originalSize = 0;
	qb_ubyte level = 0;
	qb_ubyte osId = 0;
	qb_uword unixMode = 0;
};

class CLhaArchive
{
public:
	// The byte source of an archive. Positions at or past its end read as
	// 0, and a read that runs past the end is filled with zeros.
	class StreamerBase
	{
	public:
		virtual ~StreamerBase() = default;
		// The byte at an archive position.
		virtual qb_ubyte get(qb_uint32 position) = 0;
		// Copies `count` bytes from an archive position into `buffer`.
		virtual void read(qb_ubyte* buffer, qb_uint32 position, qb_uint32 count) = 0;
	};

	// Judges an extracted member: true stops the walk at it.
	class IDNotifier
	{
	public:
		virtual ~IDNotifier() = default;
		virtual bool identify(const qb_ubyte* data, qb_uint32 length) const = 0;
	};

	static constexpr qb_uint32 MAX_MEMBER_SIZE = 0x4000000;
	static constexpr qb_uint64 MAX_TOTAL_OUTPUT = 256ull << 20;

	// `memberLimit`: unpacked sizes above it make a header invalid;
	// `totalLimit`: the most one ExtractFile decodes over all members.
	CLhaArchive(StreamerBase& streamer, qb_uint32 archiveSize, const IDNotifier* notifier,
		qb_uint32 memberLimit = MAX_MEMBER_SIZE, qb_uint64 totalLimit = MAX_TOTAL_OUTPUT);
	~CLhaArchive();

	CLhaArchive(const CLhaArchive&) = delete;
	CLhaArchive& operator=(const CLhaArchive&) = delete;

	// Memory running out is no answer about the archive: these throw
	// std::bad_alloc then, for the caller's entry point to answer.
	// Whether a valid member header starts the archive.
	bool IsArchive();
	// Walks the members from the current position until the notifier
	// accepts one; whether any member was extracted.
	bool ExtractFile();

	// The member extracted last (null before any), owned by the extractor.
	const qb_ubyte* getOutput() const { return output.get(); }
	qb_uint32 getOutputSize() const { return outputSize; }

	// Reads min(size · count, archive size − position) bytes at `position`,
	// advances it by that number and returns it.
	qb_uint32 lharead(qb_ubyte* buffer, qb_uint32 size, qb_uint32 count, qb_uint64& position);

private:
	StreamerBase& streamer;
	qb_uint32 archiveSize;
	const IDNotifier* notifier;
	qb_uint32 memberLimit;
	qb_uint64 totalLimit;
	qb_uint64 position = 0;
	std::unique_ptr<qb_ubyte[]> output;
	qb_uint32 outputSize = 0;
	std::unique_ptr<LhaDecoder> decoder;
	std::unique_ptr<LhaHeaderReader> headerReader;

	// Reads a member header at `position` and moves it past the header.
	bool get_header(LzHeader& header);
	// Extracts one member whose packed data starts at `dataStart`; false
	// when the output budget `budget` cannot cover it.
	bool extract_one(const LzHeader& header, qb_uint64 dataStart, qb_uint64& budget);
};

#endif
