// Patterns of 4-byte Amiga cells (12-bit period, instrument in the two high
// nibbles, effect nibble, operand), stored row by row, for the builders of
// the formats that share the cell.
#ifndef QUIBBTESTS_AMIGAPATTERNS_H
#define QUIBBTESTS_AMIGAPATTERNS_H

#include <cstdint>
#include <vector>

void putAmigaCell(uint8_t* at, uint16_t period, uint8_t instrument, uint8_t effect, uint8_t operand);

class AmigaPatterns
{
public:
	explicit AmigaPatterns(int channels) : channels(channels) {}

	std::vector<std::vector<uint8_t>> patterns;

	AmigaPatterns& add();
	// A cell of the last pattern; period 0 is no note.
	AmigaPatterns& cell(int row, int channel, uint16_t period, uint8_t instrument, uint8_t effect, uint8_t operand);
	// Raw bytes of a cell of the last pattern.
	AmigaPatterns& raw(int row, int channel, const std::vector<uint8_t>& bytes);

	std::vector<uint8_t> bytes() const;

private:
	int channels;
};

#endif
