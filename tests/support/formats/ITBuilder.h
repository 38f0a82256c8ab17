// Builds the bytes of an Impulse Tracker module.
#ifndef QUIBBTESTS_ITBUILDER_H
#define QUIBBTESTS_ITBUILDER_H

#include "ByteWriter.h"

#include <string>
#include <vector>

struct ITEnvelopeSpec
{
	uint8_t flags = 0;
	uint8_t loopBegin = 0;
	uint8_t loopEnd = 0;
	uint8_t sustainBegin = 0;
	uint8_t sustainEnd = 0;
	// (value, tick); the new layout stores the value as a signed byte.
	std::vector<std::pair<int, int>> points;
};

struct ITInstrumentSpec
{
	std::string name;
	uint8_t newNoteAction = 0;
	uint8_t duplicateCheckType = 0;
	uint8_t duplicateCheckAction = 0;
	uint16_t fadeout = 0;
	uint8_t globalVolume = 128;
	uint8_t filterCutoff = 0;
	uint8_t filterResonance = 0;
	// (note, sample) per key; by default key n plays note n of sample 1.
	std::vector<std::pair<uint8_t, uint8_t>> noteTable;
	ITEnvelopeSpec volume;
	ITEnvelopeSpec panning;
	ITEnvelopeSpec pitch;
	std::string tag = "IMPI";

	ITInstrumentSpec();
};

struct ITSampleSpec
{
	std::string name;
	uint8_t globalVolume = 64;
	uint8_t flags = 0x01;       // bit 0 data, 1 16-bit, 3 compressed, 4 loop, 6 ping-pong
	uint8_t volume = 64;
	uint8_t convert = 0x01;
	uint8_t pan = 32;
	uint32_t length = 0;
	uint32_t loopBegin = 0;
	uint32_t loopEnd = 0;
	uint32_t c5speed = 8363;
	uint8_t vibratoSpeed = 0;
	uint8_t vibratoDepth = 0;
	uint8_t vibratoRate = 0;
	uint8_t vibratoWaveform = 0;
	std::vector<uint8_t> data;  // as stored in the file
	std::string tag = "IMPS";
};

// One event; -1 leaves a part out.
struct ITEventSpec
{
	int row;
	int channel;
	int note = -1;
	int instrument = -1;
	int volume = -1;
	int command = -1;
	int operand = 0;
};

inline ITEventSpec itEvent(int row, int channel, int note, int instrument = -1, int volume = -1, int command = -1, int operand = 0)
{
	return {row, channel, note, instrument, volume, command, operand};
}

struct ITPatternSpec
{
	bool present = true;        // false: offset 0
	uint16_t rows = 64;
	std::vector<uint8_t> packed;
};

class ITBuilder
{
public:
	std::string title;
	uint16_t createdWith = 0x0214;
	uint16_t compatibleWith = 0x0214;
	uint16_t flags = 0x0D;      // stereo, instruments, linear slides
	uint8_t globalVolume = 128;
	uint8_t speed = 6;
	uint8_t tempo = 125;
	uint8_t channelPanning[64];
	uint8_t channelVolume[64];
	std::vector<uint8_t> orders;
	std::string message;
	std::vector<ITInstrumentSpec> instruments;
	std::vector<ITSampleSpec> samples;
	std::vector<ITPatternSpec> patterns;

	ITBuilder();

	// Packs events (sorted by row) into `rows` rows, reusing masks and the
	// remembered values where the format allows.
	static std::vector<uint8_t> pack(const std::vector<ITEventSpec>& events, int rows);

	bool oldLayout() const { return compatibleWith < 0x200; }
	std::vector<uint8_t> build() const;
	std::vector<FieldLocation> sizeFields() const;
};

#endif
