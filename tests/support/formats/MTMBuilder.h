// Builds the bytes of a MultiTracker module: header, 37-byte sample
// headers, the 128-byte order table, tracks of 3-byte cells, the track
// numbers of each pattern, the comment and the unsigned sample data.
#ifndef QUIBBTESTS_MTMBUILDER_H
#define QUIBBTESTS_MTMBUILDER_H

#include "ByteWriter.h"

#include <array>
#include <string>
#include <vector>

struct MTMSampleSpec
{
	std::string name;
	uint32_t loopStart = 0;
	uint32_t loopEnd = 0;
	uint8_t finetune = 0;
	uint8_t volume = 64;
	// Unsigned 8-bit values; their count is the length unless `length` is set.
	std::vector<uint8_t> data;
	int64_t length = -1;
};

// One 3-byte track cell: note 0..63 (0 none), instrument 0..63, effect
// nibble and operand.
inline std::array<uint8_t, 3> mtmCell(int note, int instrument, int effect = 0, int operand = 0)
{
	return {(uint8_t)((note << 2) | (instrument >> 4)), (uint8_t)(((instrument & 15) << 4) | (effect & 15)), (uint8_t)operand};
}

class MTMBuilder
{
public:
	std::string title;
	uint8_t version = 0x10;
	uint8_t rows = 64;
	uint8_t channels = 4;
	std::vector<uint8_t> orders;
	int lastOrder = -1;               // -1: orders.size() - 1
	std::vector<MTMSampleSpec> samples;
	// Each track holds `rows` cells; cells not given are empty.
	std::vector<std::vector<std::array<uint8_t, 3>>> tracks;
	// Each pattern names up to 32 tracks (0 empty, else 1-based).
	std::vector<std::vector<uint16_t>> patterns;
	std::string comment;

	std::vector<uint8_t> build() const;
	std::vector<FieldLocation> sizeFields() const;
};

#endif
