#include "PaddedChunkFiles.h"

#include "ByteWriter.h"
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

	struct ChunkedFile
	{
		std::string name;
		std::vector<uint8_t> bytes;
		const ChunkedFormat& format;
	};

	// The songs and the bare heads, without padding.
	std::vector<ChunkedFile> chunkedFiles()
	{
		std::vector<ChunkedFile> files;
		for (const ChunkedFormat& format : FORMATS)
			files.push_back({format.format, fixtureOf(format.format), format});
		files.push_back({"MDL head", {'D', 'M', 'D', 'L', 0x11}, FORMATS[0]});
		files.push_back({"DBM head", {'D', 'B', 'M', '0', 2, 0, 0, 0}, FORMATS[1]});
		files.push_back({"DSMv2 head", dsmHead(), FORMATS[4]});
		return files;
	}

	// The record that text and art editors append to a file: its ID and
	// version, title, author, group and date, then the file size, the data
	// and file types, their details, a comment count and flags (all 0).
	std::vector<uint8_t> sauceRecord()
	{
		const size_t RECORD_SIZE = 128;
		ByteWriter record;
		record.text("SAUCE00", 7);
		record.text("tailed song", 35);
		record.text("someone", 20);
		record.text("a group", 20);
		record.text("20240101", 8);
		record.zeros(RECORD_SIZE - record.size());
		return record.bytes;
	}
}

std::vector<PaddedChunkFile> paddedChunkFiles(Padding padding, size_t bytes)
{
	const std::string run = padding == Padding::Zeros ? " and zeros" : " and empty chunks";
	std::vector<PaddedChunkFile> files;
	for (ChunkedFile& file : chunkedFiles())
		files.push_back({file.name + run, padded(std::move(file.bytes), file.format, padding, bytes)});
	return files;
}

const std::vector<PaddedChunkFile>& junkTails()
{
	static const std::vector<PaddedChunkFile> tails = {
		{"16 bytes of 0xFF", std::vector<uint8_t>(16, 0xFF)},
		{"a SAUCE record", sauceRecord()},
		{"an empty JUNK chunk", {'J', 'U', 'N', 'K', 0, 0, 0, 0}},
	};
	return tails;
}

std::vector<PaddedChunkFile> tailedChunkFiles(const PaddedChunkFile& tail)
{
	std::vector<PaddedChunkFile> files;
	for (ChunkedFile& file : chunkedFiles())
	{
		file.bytes.insert(file.bytes.end(), tail.bytes.begin(), tail.bytes.end());
		files.push_back({file.name + " and " + tail.name, std::move(file.bytes)});
	}
	return files;
}

size_t paddedChunkFileCount()
{
	return sizeof(FORMATS) / sizeof(FORMATS[0]) + HEADS;
}
