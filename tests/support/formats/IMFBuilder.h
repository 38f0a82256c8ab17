// Builds the bytes of an Imago Orpheus module: the 832-byte header with its
// channel records and order list, the packed patterns, then each
// instrument followed by its sample headers, each with its data.
#ifndef QUIBBTESTS_IMFBUILDER_H
#define QUIBBTESTS_IMFBUILDER_H

#include "ByteWriter.h"

#include <string>
#include <utility>
#include <vector>

struct IMFEnvelopeSpec
{
	uint8_t flags = 0;            // 0: the instrument has no such envelope
	uint8_t pointCount = 0;
	uint8_t sustain = 0;
	uint8_t loopStart = 0;
	uint8_t loopEnd = 0;
	std::vector<std::pair<uint16_t, uint16_t>> points;
};

struct IMFSampleSpec
{
	std::string name;
	uint32_t loopStart = 0;       // in bytes, as stored
	uint32_t loopEnd = 0;
	uint32_t rate = 8363;
	uint8_t volume = 64;
	uint8_t panning = 128;
	uint8_t flags = 0;            // 1 loop, 2 ping-pong, 4 16-bit, 8 own panning
	std::vector<uint8_t> data;    // stored as is
	int64_t length = -1;          // the stored byte length; -1: the data's size
};

struct IMFInstrumentSpec
{
	std::string name;
	std::vector<uint8_t> map;     // 120 entries, zeros where not given
	uint16_t fadeout = 0;
	IMFEnvelopeSpec volume;
	IMFEnvelopeSpec panning;
	std::vector<IMFSampleSpec> samples;
};

struct IMFEventSpec
{
	int row;
	uint8_t channel;
	int note = -1;                // the stored note byte; -1 none
	uint8_t instrument = 0;
	int effect1 = -1;             // -1 none
	uint8_t operand1 = 0;
	int effect2 = -1;
	uint8_t operand2 = 0;
};

struct IMFPatternSpec
{
	uint16_t rows = 64;
	std::vector<IMFEventSpec> events;
};

class IMFBuilder
{
public:
	std::string title;
	uint16_t flags = 1;
	uint8_t speed = 6;
	uint8_t tempo = 125;
	uint8_t masterVolume = 64;
	uint8_t amplification = 48;
	// Channel statuses (0 on, 1 muted, 2 off); channels past the list are off.
	std::vector<uint8_t> channelStatus = {0, 0, 0, 0};
	std::vector<uint8_t> orders = {0};
	std::vector<IMFPatternSpec> patterns;
	std::vector<IMFInstrumentSpec> instruments;

	std::vector<uint8_t> build() const;
	std::vector<FieldLocation> sizeFields() const;

	// A note byte: octave in the high nibble, semitone in the low one.
	static uint8_t note(int octave, int semitone) { return (uint8_t)(octave << 4 | semitone); }
};

#endif
