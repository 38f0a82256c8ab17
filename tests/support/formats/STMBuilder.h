// Builds the bytes of a Scream Tracker 2 module: the 48-byte header, 31
// sample headers, the 128-byte order list, 1024-byte patterns and the
// sample data at paragraph offsets.
#ifndef QUIBBTESTS_STMBUILDER_H
#define QUIBBTESTS_STMBUILDER_H

#include "ByteWriter.h"

#include <array>
#include <string>
#include <vector>

struct STMSampleSpec
{
	std::string fileName;
	uint16_t loopStart = 0;
	uint16_t loopEnd = 0xFFFF;
	uint8_t volume = 64;
	uint16_t c3Rate = 8448;
	// Signed 8-bit values; their count is the length unless `length` is set.
	std::vector<uint8_t> data;
	int length = -1;
};

// One 4-byte cell: note byte (255 none), instrument, volume 0..127 (65
// and above none), effect and operand.
inline std::array<uint8_t, 4> stmCell(int note, int instrument, int volume = 65, int effect = 0, int operand = 0)
{
	return {(uint8_t)note, (uint8_t)((instrument << 3) | (volume & 7)), (uint8_t)(((volume >> 3) << 4) | (effect & 15)), (uint8_t)operand};
}

class STMBuilder
{
public:
	std::string title;
	std::string tag = "!Scream!";
	uint8_t tempo = 0x60;
	uint8_t globalVolume = 64;
	std::vector<STMSampleSpec> samples;   // up to 31
	std::vector<uint8_t> orders;          // the rest of the 128 bytes are 99
	// 64 rows × 4 channels each; cells not set are empty.
	std::vector<std::vector<std::array<uint8_t, 4>>> patterns;
	int patternCount = -1;                // -1: patterns.size()

	// An empty pattern; cell() writes into the last one.
	STMBuilder& addPattern();
	STMBuilder& cell(int row, int channel, const std::array<uint8_t, 4>& bytes);

	std::vector<uint8_t> build() const;
	std::vector<FieldLocation> sizeFields() const;
};

#endif
