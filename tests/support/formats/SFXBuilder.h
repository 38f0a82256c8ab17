// Builds SoundFX files: 15 sample lengths, "SONG", the delay, 15 instrument
// headers, the order list, 4-channel patterns and the sample data.
#ifndef QUIBBTESTS_SFXBUILDER_H
#define QUIBBTESTS_SFXBUILDER_H

#include "AmigaPatterns.h"
#include "ByteWriter.h"

#include <string>
#include <vector>

struct SFXSampleSpec
{
	std::string name;
	uint32_t length = 0;      // bytes
	uint8_t finetune = 0;
	uint8_t volume = 63;      // 0..63
	uint16_t loopStart = 0;   // bytes
	uint16_t loopLengthWords = 0;
	// When empty, `length` bytes counting up from 1.
	std::vector<uint8_t> data;
};

class SFXBuilder
{
public:
	uint16_t delay = 14565;
	uint8_t songLength = 1;
	uint8_t restart = 0;
	uint8_t orders[128] = {0};
	std::vector<SFXSampleSpec> samples;
	AmigaPatterns patterns{4};

	std::vector<uint8_t> build() const;
	std::vector<FieldLocation> sizeFields() const;
};

#endif
