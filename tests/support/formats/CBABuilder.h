// Builds the bytes of a CBA module: the 332-byte header with pannings and
// orders, 48-byte instrument records, unpacked patterns of 5-byte cells,
// delta-coded sample data and the message.
#ifndef QUIBBTESTS_CBABUILDER_H
#define QUIBBTESTS_CBABUILDER_H

#include "ByteWriter.h"

#include <array>
#include <string>
#include <vector>

struct CBAInstrumentSpec
{
	std::string name;
	uint8_t flags = 0x02;         // bit 1 sample present, bit 3 loop
	uint8_t volume = 64;
	uint16_t rate = 8363;
	uint32_t loopStart = 0;
	uint32_t loopEnd = 0;
	uint32_t length = 0;          // 0: the values' count
	std::vector<uint8_t> values;  // written delta-coded when the sample is made
};

// 64 rows × channels cells of instrument, note, volume, effect, operand.
struct CBAPatternSpec
{
	std::vector<std::array<uint8_t, 5>> cells;

	explicit CBAPatternSpec(int channels) : cells((size_t)64 * channels, std::array<uint8_t, 5>{0, 0, 0, 0, 0}) {}
	void set(int row, int channel, int channels, const std::array<uint8_t, 5>& cell) { cells[row * channels + channel] = cell; }
};

class CBABuilder
{
public:
	std::string title;
	uint8_t channels = 4;
	uint8_t speed = 6;
	uint8_t tempo = 125;
	std::vector<uint8_t> pannings;
	std::vector<uint8_t> orders;
	std::vector<CBAInstrumentSpec> instruments;
	std::vector<CBAPatternSpec> patterns;
	std::string message;

	std::vector<uint8_t> build() const;
	std::vector<FieldLocation> sizeFields() const;
};

#endif
