#include "PaddedChunkFiles.h"

#include "ReaderFixtures.h"

#include <cstring>

namespace
{
	struct ChunkedFormat
	{
		const char* format;
		// An empty chunk in the format's head layout, of a tag the reader
		// passes over (an unknown one where the reader passes those over).
		std::vector<uint8_t> emptyChunk;
	};

	const ChunkedFormat FORMATS[] = {
		{"MDL", {'Q', 'Q', 0, 0, 0, 0}},
		{"DBM", {'Q', 'Q', 'Q', 'Q', 0, 0, 0, 0}},
		{"DTM_1", {'Q', 'Q', 'Q', 'Q', 0, 0, 0, 0}},
		{"DTM_2", {'Q', 'Q', 'Q', 'Q', 0, 0, 0, 0}},
		{"DSMv2", {'Q', 'Q', 'Q', 'Q', 0, 0, 0, 0}},
		{"OKT", {'Q', 'Q', 'Q', 'Q', 0, 0, 0, 0}},
		{"PSMv2", {'D', 'S', 'A', 'M', 0, 0, 0, 0}},
	};

	// The bare heads that paddedChunkFiles gives after the songs.
	const size_t HEADS = 3;

	// A DSMv2 song chunk that promises one pattern and no instrument.
	std::vector<uint8_t> dsmHead()
	{
		const size_t SONG_AT = 20;
		std::vector<uint8_t> head = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'D', 'S', 'M', 'F', 'S', 'O', 'N', 'G', 192, 0, 0, 0};
		head.resize(SONG_AT + 192, 0);
		head[SONG_AT + 36] = 1;  // orders
		head[SONG_AT + 40] = 1;  // patterns
		head[SONG_AT + 42] = 4;  // channels
		return head;
	}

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
	files.push_back({"DSMv2 head" + run, padded(dsmHead(), FORMATS[4], padding, bytes)});
	return files;
}

size_t paddedChunkFileCount()
{
	return sizeof(FORMATS) / sizeof(FORMATS[0]) + HEADS;
}
