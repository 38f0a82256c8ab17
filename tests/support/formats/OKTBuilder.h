// Builds Oktalyzer files: "OKTASONG" and big-endian chunks without pad
// bytes, in the order the tracker writes them.
#ifndef QUIBBTESTS_OKTBUILDER_H
#define QUIBBTESTS_OKTBUILDER_H

#include "ByteWriter.h"

#include <string>
#include <vector>

struct OKTSampleSpec
{
	std::string name;
	uint32_t length = 0;
	uint16_t loopStartWords = 0;
	uint16_t loopLengthWords = 0;
	uint8_t volume = 64;
	// The SBOD chunk's bytes; none when `hasBody` is false.
	std::vector<uint8_t> body;
	bool hasBody = true;
};

struct OKTPatternSpec
{
	uint16_t rows = 64;
	// rows × channels cells of 4 bytes (note, instrument, effect, operand).
	std::vector<uint8_t> cells;
};

class OKTBuilder
{
public:
	uint16_t channelFlags[4] = {0, 0, 0, 0};
	uint16_t speed = 6;
	std::vector<uint8_t> orders = {0};
	std::vector<OKTSampleSpec> samples;
	std::vector<OKTPatternSpec> patterns;
	// Raw bytes put between the header chunks and the pattern bodies.
	std::vector<uint8_t> between;
	bool withChannels = true;

	int channels() const;
	// A pattern of `rows` empty rows; cell() fills it.
	OKTBuilder& addPattern(uint16_t rows = 64);
	OKTBuilder& cell(int row, int channel, uint8_t note, uint8_t instrument, uint8_t effect, uint8_t operand);

	std::vector<uint8_t> build() const;
	std::vector<FieldLocation> sizeFields() const;

private:
	std::vector<uint8_t> build(std::vector<FieldLocation>* fields) const;
};

#endif
