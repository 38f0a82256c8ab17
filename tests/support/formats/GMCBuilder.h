// Builds Game Music Creator files: 15 sample headers, the order count, 100
// order words (pattern byte offsets), 4-channel patterns and sample data.
#ifndef QUIBBTESTS_GMCBUILDER_H
#define QUIBBTESTS_GMCBUILDER_H

#include "AmigaPatterns.h"
#include "ByteWriter.h"

#include <vector>

struct GMCSampleSpec
{
	uint16_t lengthWords = 0;
	uint8_t finetune = 0;
	uint8_t volume = 64;
	uint16_t loopA = 0; // words
	uint16_t loopB = 0; // words
	// When empty, lengthWords × 2 bytes counting up from 1.
	std::vector<uint8_t> data;
};

class GMCBuilder
{
public:
	// Pattern numbers; stored as their byte offsets.
	std::vector<uint8_t> orders = {0};
	std::vector<GMCSampleSpec> samples;
	AmigaPatterns patterns{4};

	std::vector<uint8_t> build() const;
	std::vector<FieldLocation> sizeFields() const;
};

#endif
