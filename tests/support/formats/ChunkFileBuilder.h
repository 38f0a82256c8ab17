// Builds RIFF and IFF style files (WAV, 8SVX, AIFF) for the sample-file
// tests: values in the file's byte order, chunks with their sizes and pad
// bytes, and sizes that can be overridden to build hostile files.
#ifndef QUIBBPLAY_TESTS_CHUNKFILEBUILDER_H
#define QUIBBPLAY_TESTS_CHUNKFILEBUILDER_H

#include "quibbplay/core/BasicTypes.h"
#include "ByteWriter.h"

#include <string>
#include <vector>

class ChunkFileBuilder
{
public:
	typedef std::vector<qb_ubyte> Bytes;

	// Sizes and values are big-endian for IFF files, little-endian for RIFF.
	explicit ChunkFileBuilder(bool bigEndian) : bigEndian(bigEndian) {}

	ChunkFileBuilder& u8(qb_ubyte value);
	ChunkFileBuilder& u16(qb_uword value);
	ChunkFileBuilder& u32(qb_uint32 value);
	ChunkFileBuilder& tag(const std::string& tag);
	ChunkFileBuilder& append(const Bytes& more);

	// A chunk: tag, size (the data's unless given), the data and, when
	// padded, a zero byte behind odd-sized data.
	ChunkFileBuilder& chunk(const std::string& tag, const Bytes& data, bool padded = true);
	ChunkFileBuilder& chunkWithSize(const std::string& tag, qb_uint32 sizeField, const Bytes& data, bool padded = true);

	// The bytes so far as the data of a container: tag ("RIFF" or "FORM"),
	// size of the rest, form type, then the chunks.
	Bytes container(const std::string& tag, const std::string& formType) const;

	// A fresh value writer in this builder's byte order (for chunk data).
	ChunkFileBuilder values() const { return ChunkFileBuilder(bigEndian); }

	const Bytes& bytes() const { return out.bytes; }

private:
	bool bigEndian;
	ByteWriter out;
};

#endif
