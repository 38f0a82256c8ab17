// Builds the bytes of an Amiga module: the 31-instrument layout with a
// channel ID, or the 15-instrument layout without one (empty ID).
#ifndef QUIBBTESTS_MODBUILDER_H
#define QUIBBTESTS_MODBUILDER_H

#include "ByteWriter.h"

#include <string>
#include <vector>

struct ModSampleSpec
{
	std::string name;
	uint16_t lengthWords = 0;
	uint8_t finetune = 0;
	uint8_t volume = 64;
	uint16_t loopStartWords = 0;
	uint16_t loopLengthWords = 0;
	// 8-bit data written after the patterns; when empty, lengthWords × 2
	// bytes counting up from 1 are written.
	std::vector<uint8_t> data;
	bool adpcm = false;
};

inline ModSampleSpec modSample(const std::string& name, uint16_t lengthWords, uint8_t finetune = 0, uint8_t volume = 64,
	uint16_t loopStartWords = 0, uint16_t loopLengthWords = 0, std::vector<uint8_t> data = {}, bool adpcm = false)
{
	return {name, lengthWords, finetune, volume, loopStartWords, loopLengthWords, std::move(data), adpcm};
}

class ModBuilder
{
public:
	std::string title;
	std::string id;
	std::vector<ModSampleSpec> samples;
	uint8_t songLength = 1;
	uint8_t restart = 0;
	uint8_t orders[128] = {0};
	// Patterns: channels × 64 cells of 4 bytes each.
	std::vector<std::vector<uint8_t>> patterns;

	// "M.K.", "8CHN", ... or "" for the 15-instrument layout. "FLT8" songs
	// are described as 8-channel patterns and written as Startrekker
	// stores them: each as two 4-channel patterns (channels 0-3, then
	// 4-7), the order entries doubled.
	explicit ModBuilder(const std::string& id = "M.K.", int channels = 4);

	int instrumentCount() const { return id.empty() ? 15 : 31; }
	size_t headerSize() const { return id.empty() ? 600 : 1084; }

	ModBuilder& addPattern();
	// A cell of the last pattern; period 0 is no note.
	ModBuilder& cell(int row, int channel, uint16_t period, uint8_t instrument, uint8_t effect, uint8_t operand);

	std::vector<uint8_t> build() const;
	std::vector<FieldLocation> sizeFields() const;

private:
	int channelCount;
};

#endif
