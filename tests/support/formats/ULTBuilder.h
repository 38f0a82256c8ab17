// Builds the bytes of an UltraTracker module of versions 1 to 4: the
// header with its song text, the sample headers (66 bytes from version 4),
// the order list, channel and pattern counts, the pannings (version 3 on),
// the tracks with runs of equal events packed as repeats, and the sample
// data.
#ifndef QUIBBTESTS_ULTBUILDER_H
#define QUIBBTESTS_ULTBUILDER_H

#include "ByteWriter.h"

#include <array>
#include <string>
#include <vector>

struct ULTSampleSpec
{
	std::string name;
	std::string fileName;
	uint32_t loopStart = 0;
	uint32_t loopEnd = 0;
	uint32_t sizeStart = 0;
	int64_t sizeEnd = -1;         // -1: sizeStart + values in data
	uint8_t volume = 255;
	uint8_t flags = 0;            // bit 2 16-bit, bit 3 loop, bits 3 and 4 ping-pong
	uint16_t c4Rate = 8363;       // written from version 4
	uint16_t fineTune = 0;
	std::vector<uint8_t> data;
};

// One event: note, instrument, effect byte (high nibble effect 1, low
// nibble effect 2), operand 2, operand 1.
typedef std::array<uint8_t, 5> ULTEvent;

inline ULTEvent ultEvent(int note, int instrument, int effects = 0, int operand2 = 0, int operand1 = 0)
{
	return {(uint8_t)note, (uint8_t)instrument, (uint8_t)effects, (uint8_t)operand2, (uint8_t)operand1};
}

class ULTBuilder
{
public:
	char version = '4';
	std::string title;
	std::vector<std::string> text;   // lines of 32 characters
	std::vector<ULTSampleSpec> samples;
	std::vector<uint8_t> orders;     // the rest of the 256 bytes are 255
	int channels = 4;
	int patterns = 1;
	std::vector<uint8_t> pannings;   // per channel, default 7
	// Track c × patterns + p holds up to 64 events (empty ones after them).
	std::vector<std::vector<ULTEvent>> tracks;
	// Bytes written in place of a track's packed events, by track.
	std::vector<std::vector<uint8_t>> rawTracks;

	ULTEvent& event(int channel, int pattern, int row);

	// Events packed with repeats (0xFC, count, event) for runs of two or more.
	static std::vector<uint8_t> packTrack(const std::vector<ULTEvent>& events);

	std::vector<uint8_t> build() const;
	std::vector<FieldLocation> sizeFields() const;
};

#endif
