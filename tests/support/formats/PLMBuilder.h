// Builds the bytes of a DisorderTracker 2 module: the 96-byte header, the
// placements, the pattern and sample offset tables, then the patterns and
// the samples (each a 71-byte header followed by its data).
#ifndef QUIBBTESTS_PLMBUILDER_H
#define QUIBBTESTS_PLMBUILDER_H

#include "ByteWriter.h"

#include <array>
#include <string>
#include <vector>

struct PLMSampleSpec
{
	std::string name;
	std::string fileName;
	uint8_t panning = 16;          // above 15: none
	uint8_t volume = 64;
	uint8_t flags = 0;             // 1 16-bit, 2 ping-pong
	uint16_t rate = 8363;
	uint32_t loopStart = 0;        // in bytes
	uint32_t loopEnd = 0;
	std::vector<uint8_t> data;     // unsigned, stored as is
	bool stored = true;            // false: offset 0
	bool tagged = true;            // false: a broken tag
};

// Note (high nibble octave, low nibble semitone), instrument, volume (255
// none), effect, operand.
typedef std::array<uint8_t, 5> PLMCell;

struct PLMPatternSpec
{
	uint8_t rows = 64;
	uint8_t channels = 4;
	std::vector<PLMCell> cells;    // row after row; empty cells where missing
	bool stored = true;            // false: offset 0

	void set(int row, int channel, const PLMCell& cell);
};

struct PLMPlacement
{
	uint16_t start;
	uint8_t channel;
	uint8_t pattern;
};

class PLMBuilder
{
public:
	std::string title;
	uint8_t version = 16;
	uint8_t channels = 4;
	uint8_t tempo = 125;
	uint8_t speed = 6;
	std::vector<uint8_t> pannings; // 0..15 per channel, 7 where missing
	std::vector<PLMPlacement> placements;
	std::vector<PLMPatternSpec> patterns;
	std::vector<PLMSampleSpec> samples;

	std::vector<uint8_t> build() const;
	std::vector<FieldLocation> sizeFields() const;
};

#endif
