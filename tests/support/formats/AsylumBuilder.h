// Builds the bytes of an ASYLUM module: the 294-byte head with its order
// table, 64 sample records of 37 bytes, patterns of 64 rows × 8 channels
// × 4 bytes, then the 8-bit sample data in record order.
#ifndef QUIBBTESTS_ASYLUMBUILDER_H
#define QUIBBTESTS_ASYLUMBUILDER_H

#include "ByteWriter.h"

#include <array>
#include <string>
#include <vector>

struct AsylumSampleSpec
{
	std::string name;
	uint8_t finetune = 0;
	uint8_t volume = 64;
	uint32_t loopStart = 0;
	uint32_t loopLength = 0;
	std::vector<uint8_t> data;   // its size is the stored length
};

struct AsylumPatternSpec
{
	// 64 rows × 8 channels of note, instrument, effect, operand.
	std::vector<std::array<uint8_t, 4>> cells = std::vector<std::array<uint8_t, 4>>(64 * 8, std::array<uint8_t, 4>{0, 0, 0, 0});

	void set(int row, int channel, const std::array<uint8_t, 4>& cell) { cells[(size_t)row * 8 + channel] = cell; }
};

class AsylumBuilder
{
public:
	uint8_t speed = 6;
	uint8_t tempo = 125;
	std::vector<uint8_t> orders = {0};
	std::vector<AsylumSampleSpec> samples;
	std::vector<AsylumPatternSpec> patterns;

	std::vector<uint8_t> build() const;
	std::vector<FieldLocation> sizeFields() const;
};

#endif
