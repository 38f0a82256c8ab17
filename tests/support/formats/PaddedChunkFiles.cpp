#include "PaddedChunkFiles.h"

#include "ReaderFixtures.h"

#include <cstring>

namespace
{
	struct ChunkedFormat
	{
		const char* format;
		// An empty chunk of an unknown tag in the format's head layout.
		std::vector<uint8_t> emptyChunk;
	};

	const ChunkedFormat FORMATS[] = {
		{"MDL", {'Q', 'Q', 0, 0, 0, 0}},
		{"DBM", {'Q', 'Q', 'Q', 'Q', 0, 0, 0, 0}},
		{"DTM_1", {'Q', 'Q', 'Q', 'Q', 0, 0, 0, 0}},
		{"DTM_2", {'Q', 'Q', 'Q', 'Q', 0, 0, 0, 0}},
	};

	std::vector<uint8_t> padded(std::vector<uint8_t> bytes, const ChunkedFormat& format, Padding padding, size_t size)
	{
		if (padding == Padding::Zeros)
		{
			bytes.resize(bytes.size() + size, 0);
			return bytes;
		}
		for (size_t added = 0; added < size; added += format.emptyChunk.size())
			bytes.insert(bytes.end(), format.emptyChunk.begin(), format.emptyChunk.end());
		return bytes;
	}

	std::vector<uint8_t> fixtureOf(const char* format)
	{
		for (const ReaderFixture& fixture : readerFixtures())
		{
			if (fixture.format && std::strcmp(fixture.format, format) == 0)
				return fixture.bytes;
		}
		return {};
	}
}

std::vector<PaddedChunkFile> paddedChunkFiles(Padding padding, size_t bytes)
{
	const std::string run = padding == Padding::Zeros ? " and zeros" : " and empty chunks";
	std::vector<PaddedChunkFile> files;
	for (const ChunkedFormat& format : FORMATS)
		files.push_back({format.format + run, padded(fixtureOf(format.format), format, padding, bytes)});
	files.push_back({"MDL head" + run, padded({'D', 'M', 'D', 'L', 0x11}, FORMATS[0], padding, bytes)});
	files.push_back({"DBM head" + run, padded({'D', 'B', 'M', '0', 2, 0, 0, 0}, FORMATS[1], padding, bytes)});
	return files;
}
