/*
 * Reads a WAV file whole and walks its RIFF chunks from just past the 12-byte header. It returns
 * the 16-bit little-endian values of the first "data" chunk, or none if no such chunk is found.
 */
#include "WAVData.h"

#include "support/files/TempDirectory.h"

#include <algorithm>

namespace
{
	const size_t RIFF_HEADER_SIZE = 12;
	const size_t CHUNK_HEADER_SIZE = 8;

	size_t dword(const std::vector<qb_ubyte>& bytes, size_t at)
	{
		// RIFF sizes are little-endian 32-bit values.
		return (size_t)bytes[at] | (size_t)bytes[at + 1] << 8 | (size_t)bytes[at + 2] << 16 | (size_t)bytes[at + 3] << 24;
	}
}

// Other writers put chunks of their own (tags) before the values: the
// "data" chunk is looked up.
std::vector<qb_sword> readWAVValues(const std::string& path)
{
	const std::vector<qb_ubyte> bytes = readFileBytes(path);
	std::vector<qb_sword> values;
	// RIFF pads chunks to an even size, so a chunk with a declared size of 5 advances by 8 + 6
	// bytes.
	for (size_t chunk = RIFF_HEADER_SIZE; chunk + CHUNK_HEADER_SIZE <= bytes.size();
	     chunk += CHUNK_HEADER_SIZE + ((dword(bytes, chunk + 4) + 1) & ~(size_t)1))
	{
		if (bytes[chunk] != 'd' || bytes[chunk + 1] != 'a' || bytes[chunk + 2] != 't' || bytes[chunk + 3] != 'a')
			continue;
		// The declared size is clipped to the file, so a truncated file yields the values it
		// holds, and an odd last byte is dropped.
		const size_t end = std::min(bytes.size(), chunk + CHUNK_HEADER_SIZE + dword(bytes, chunk + 4));
		for (size_t i = chunk + CHUNK_HEADER_SIZE; i + 1 < end; i += 2)
			values.push_back((qb_sword)(bytes[i] | (bytes[i + 1] << 8)));
		break;
	}
	return values;
}
