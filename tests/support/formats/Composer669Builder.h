// Builds the bytes of a Composer 669 module: the 497-byte header with its
// message, order, tempo and break tables, 25-byte sample headers, patterns
// of 64 rows × 8 tracks × 3 bytes and the unsigned sample data.
#ifndef QUIBBTESTS_COMPOSER669BUILDER_H
#define QUIBBTESTS_COMPOSER669BUILDER_H

#include "ByteWriter.h"

#include <array>
#include <string>
#include <vector>

struct Composer669SampleSpec
{
	std::string name;
	uint32_t loopStart = 0;
	uint32_t loopEnd = 0xFFFFF;
	// Unsigned 8-bit values; their count is the length.
	std::vector<uint8_t> data;
};

// One 3-byte event with a note 0..63, instrument 0..63 and volume 0..15;
// command -1 for none.
inline std::array<uint8_t, 3> event669(int note, int instrument, int volume, int command = -1, int value = 0)
{
	return {(uint8_t)((note << 2) | (instrument >> 4)), (uint8_t)(((instrument & 15) << 4) | (volume & 15)),
		(uint8_t)(command < 0 ? 0xFF : (command << 4) | (value & 15))};
}

struct Composer669Pattern
{
	uint8_t tempo = 6;
	uint8_t breakRow = 63;
	// 64 rows × 8 tracks; empty events (0xFF, 0, 0xFF) where not set.
	std::vector<std::array<uint8_t, 3>> events = std::vector<std::array<uint8_t, 3>>(512, std::array<uint8_t, 3>{0xFF, 0, 0xFF});

	void set(int row, int track, const std::array<uint8_t, 3>& event) { events[row * 8 + track] = event; }
};

class Composer669Builder
{
public:
	std::string marker = "if";
	std::string message;          // 108 bytes, NUL-padded
	uint8_t restart = 0;
	std::vector<uint8_t> orders;  // the rest of the 128 bytes are 255
	std::vector<Composer669SampleSpec> samples;
	std::vector<Composer669Pattern> patterns;

	std::vector<uint8_t> build() const;
	std::vector<FieldLocation> sizeFields() const;
};

#endif
