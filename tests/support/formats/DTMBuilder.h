// Builds the bytes of the two DTM formats: Digitrekker songs (a tree of
// unpadded little-endian chunks) and Digital Tracker modules (unpadded
// big-endian chunks for the header, orders, pattern layout, instruments,
// each pattern and each sample's data).
#ifndef QUIBBTESTS_DTMBUILDER_H
#define QUIBBTESTS_DTMBUILDER_H

#include "ByteWriter.h"

#include <array>
#include <string>
#include <vector>

struct DTM1InstrumentSpec
{
	std::string name;
	std::string fileName;
	uint32_t loopStart = 0;
	uint32_t loopEnd = 0;
	uint16_t rate = 8363;
	uint8_t volume = 64;
	bool sixteenBit = false;
	std::vector<uint8_t> data;    // its size is the length in bytes
};

// One track: six columns (note, instrument, volume, effect, two operands)
// of its rows.
struct DTM1TrackSpec
{
	std::vector<std::array<uint8_t, 6>> rows;
};

class DTM1Builder
{
public:
	std::string title;
	uint16_t channels = 4;
	uint16_t speed = 6;
	uint16_t tempo = 125;
	std::vector<uint8_t> orders;
	// Per pattern the track number of each channel.
	std::vector<std::vector<uint16_t>> patterns;
	std::vector<DTM1TrackSpec> tracks;
	std::vector<DTM1InstrumentSpec> instruments;
	int trackCount = -1;          // -1: the tracks' count
	bool withInit = true;
	// When not empty, the data of a chunk the format does not know, behind
	// the pattern table.
	std::vector<uint8_t> junk;

	std::vector<uint8_t> build() const;
	std::vector<FieldLocation> sizeFields() const;
};

struct DTM2InstrumentSpec
{
	std::string name;
	uint8_t finetune = 0;
	uint8_t volume = 64;
	uint32_t loopStart = 0;       // in bytes
	uint32_t loopLength = 0;
	bool sixteenBit = false;
	uint32_t rate = 8363;
	std::vector<uint8_t> data;    // its size is the length in bytes
};

struct DTM2PatternSpec
{
	int number = 0;
	int rows = 64;
	// rows × channels 4-byte cells, row after row.
	std::vector<std::array<uint8_t, 4>> cells;
};

class DTM2Builder
{
public:
	std::string name;             // the header chunk's name field, as stored
	uint16_t type = 0;
	uint16_t speed = 6;
	uint16_t tempo = 125;
	std::vector<uint8_t> orders;
	uint16_t restart = 0;
	uint16_t channels = 4;
	uint16_t patternCount = 0;    // 0: the patterns' count
	std::string cellFormat = "2.04";   // empty: period cells (four zeros)
	std::vector<DTM2InstrumentSpec> instruments;
	std::vector<DTM2PatternSpec> patterns;

	std::vector<uint8_t> build() const;
	std::vector<FieldLocation> sizeFields() const;

	// A pattern of empty cells for the builder's channels.
	DTM2PatternSpec pattern(int number, int rows = 64) const;
	static void set(DTM2PatternSpec& pattern, int channels, int row, int channel, const std::array<uint8_t, 4>& cell)
	{
		pattern.cells[(size_t)row * channels + channel] = cell;
	}
};

#endif
