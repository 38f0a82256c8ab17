// Builds DIGI Booster 1.x files with plain or packed patterns; values are
// big-endian.
#ifndef QUIBBTESTS_DIGIBUILDER_H
#define QUIBBTESTS_DIGIBUILDER_H

#include "ByteWriter.h"

#include <string>
#include <vector>

struct DIGISampleSpec
{
	std::string name;
	uint32_t length = 0;
	uint32_t loopStart = 0;
	uint32_t loopLength = 0;
	uint8_t volume = 64;
	uint8_t finetune = 0;
	// Written after the patterns; when empty, `length` bytes counting up.
	std::vector<uint8_t> data;
};

class DIGIBuilder
{
public:
	std::string title;
	uint8_t version = 0x17;
	uint8_t channels = 8;
	bool packed = false;
	std::vector<uint8_t> orders = {0};
	std::vector<DIGISampleSpec> samples;
	// Per pattern 64 rows × channels events of 4 bytes, row by row.
	std::vector<std::vector<uint8_t>> patterns;
	// A packed pattern's length field instead of the right one, per pattern
	// (-1 keeps it).
	std::vector<int> packedLengths;

	DIGIBuilder& addPattern();
	// An event of the last pattern in the MOD layout; period 0 is no note.
	DIGIBuilder& event(int row, int channel, uint16_t period, uint8_t instrument, uint8_t effect, uint8_t operand);

	std::vector<uint8_t> build() const;
	std::vector<FieldLocation> sizeFields() const;

private:
	std::vector<uint8_t> build(std::vector<FieldLocation>* fields) const;
	void writePattern(ByteWriter& out, size_t index, std::vector<FieldLocation>* fields) const;
};

#endif
