// Builds the bytes of an MXM module, with or without the table of sample
// positions: the 1872-byte header, the instruments each followed by its
// 16-byte sample headers, the packed patterns, then the 8-bit and the
// 16-bit sample areas.
#ifndef QUIBBTESTS_MXMBUILDER_H
#define QUIBBTESTS_MXMBUILDER_H

#include "ByteWriter.h"

#include <string>
#include <vector>

struct MXMSampleSpec
{
	bool wide = false;
	// Loop bits: 0x08 forward, 0x10 ping-pong.
	uint8_t loopFlags = 0;
	uint32_t loopStart = 0;   // in values, from the sample's start
	uint32_t loopEnd = 0;     // in values; the sample's end without a loop
	uint8_t volume = 64;
	uint8_t panning = 128;
	uint16_t pitch = 0;
	std::vector<int16_t> values;
};

struct MXMInstrumentSpec
{
	uint32_t sampleCount = 0xFFFFFFFF;   // the number of samples unless set
	std::vector<uint8_t> map;            // 96 entries, zeros where not given
	uint16_t fadeout = 0;
	uint8_t vibrato[4] = {0, 0, 0, 0};   // type, sweep, depth, rate
	// Last point, sustain, loop start, loop end, then (distance, value) pairs.
	uint8_t volumeSettings[4] = {0, 0xFF, 0, 0xFF};
	std::vector<std::pair<uint16_t, uint16_t>> volumePoints;
	std::vector<MXMSampleSpec> samples;
};

class MXMBuilder
{
public:
	bool withTable = false;
	uint32_t channels = 4;
	uint8_t speed = 6;
	uint8_t tempo = 125;
	uint16_t options = 1;
	std::vector<uint8_t> orders = {0};
	std::vector<MXMInstrumentSpec> instruments;
	// Per pattern its row count and the packed rows (each ended by 0).
	std::vector<std::pair<uint32_t, std::vector<uint8_t>>> patterns;

	std::vector<uint8_t> build() const;
	std::vector<FieldLocation> sizeFields() const;
};

#endif
