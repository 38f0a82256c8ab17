// Builds the bytes of a Farandole Composer module: the 98-byte header, the
// message, the order list and pattern sizes, the patterns with their break
// rows, the sample map and each sample's header followed by its data.
#ifndef QUIBBTESTS_FARBUILDER_H
#define QUIBBTESTS_FARBUILDER_H

#include "ByteWriter.h"

#include <array>
#include <string>
#include <vector>

struct FARSampleSpec
{
	int slot = 0;                 // 0..63, its bit in the sample map
	std::string name;
	uint8_t volume = 15;
	uint32_t loopStart = 0;
	uint32_t loopEnd = 0;
	uint8_t type = 0;             // bit 0 16-bit
	uint8_t loopMode = 0;         // bit 3 loop
	std::vector<uint8_t> data;    // its size is the length in bytes
};

struct FARPatternSpec
{
	uint8_t breakRow = 63;
	// rows × 16 cells of note, instrument, volume and effect.
	std::vector<std::array<uint8_t, 4>> cells;
	int size = -1;                // -1: 2 + 4 × cells

	FARPatternSpec(int rows = 64, uint8_t breakRow = 63) : breakRow(breakRow), cells((size_t)rows * 16, std::array<uint8_t, 4>{0, 0, 0, 0}) {}
	void set(int row, int channel, const std::array<uint8_t, 4>& cell) { cells[row * 16 + channel] = cell; }
};

class FARBuilder
{
public:
	std::string title;
	std::string message;
	std::vector<uint8_t> orders;
	uint8_t restart = 0;
	// Patterns by index; an absent one (size 0) is written as nothing.
	std::vector<FARPatternSpec> patterns;
	std::vector<bool> absent;
	int headerLength = -1;        // -1: 869 + message length
	std::vector<uint8_t> headerExtra;
	std::vector<FARSampleSpec> samples;

	std::vector<uint8_t> build() const;
	std::vector<FieldLocation> sizeFields() const;
};

#endif
