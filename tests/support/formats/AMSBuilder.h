// Builds AMS files of both kinds: Extreme Tracker ("Extreme", AMSv1) and
// Velvet Studio ("AMShdr", AMSv2), with their events, counted strings and
// a packer for the AMS sample packing.
#ifndef QUIBBTESTS_AMSBUILDER_H
#define QUIBBTESTS_AMSBUILDER_H

#include "ByteWriter.h"

#include <string>
#include <utility>
#include <vector>

// One event: the note byte as stored (bit 7 is set by the builder when
// effects follow a note), or -1 for none; effects as (byte, operand) with
// operand -1 for a volume byte (0x40 | v).
struct AMSEvent
{
	int row = 0;
	int channel = 0;
	int note = -1;
	int instrument = 0;
	std::vector<std::pair<int, int>> effects;
};

struct AMSSampleSpec
{
	std::string name;
	uint32_t length = 0; // frames
	uint32_t loopStart = 0;
	uint32_t loopEnd = 0;
	uint8_t finetuneAndPanning = 0;
	uint16_t rate = 8363;
	int8_t relativeNote = 0;
	uint8_t volume = 127;
	uint8_t flags = 0;
	// The stored data (a packed block when packed); when empty, length
	// values counting up from 1.
	std::vector<uint8_t> data;
};

struct AMSEnvelopeSpec
{
	uint8_t speed = 0, sustain = 0, loopStart = 0, loopEnd = 0;
	// (9-bit x step, y) pairs.
	std::vector<std::pair<int, int>> points;
};

struct AMSInstrumentSpec
{
	std::string name;
	std::vector<AMSSampleSpec> samples;
	std::vector<uint8_t> noteMap = std::vector<uint8_t>(120, 0);
	AMSEnvelopeSpec envelopes[3];
	uint8_t shadow = 0;
	uint16_t fadeout = 0;
	uint16_t flags = 0;
};

struct AMSPatternSpec
{
	uint8_t lastRow = 63;
	uint8_t shape = 3; // channels − 1, effect columns << 5
	std::string name;
	std::vector<AMSEvent> events;
	// The length field instead of the right one (AMSv2), -1 keeps it.
	int64_t length = -1;
};

class AMSBuilder
{
public:
	bool velvet = false;
	uint16_t version = 0;   // 0: the kind's usual one
	std::string title;
	uint8_t shape = 3;      // AMSv1: channels − 1, effect columns << 5
	uint8_t tempo = 125, speed = 6;
	uint16_t flags = 0;
	std::vector<AMSInstrumentSpec> instruments;
	std::vector<uint16_t> orders = {0};
	std::vector<AMSPatternSpec> patterns;
	std::string message;

	// A pattern's events in the AMS event coding, row by row (rows up to
	// `rows`).
	static std::vector<uint8_t> events(const std::vector<AMSEvent>& events, int rows);
	// A packed block (d, p, marker, packed bytes) of which the AMS decoder
	// gives `values` back; with `runsOfOne` every stream byte is a run of
	// one (marker, 1, byte), the most packed bytes the decoder takes.
	static std::vector<uint8_t> pack(const std::vector<uint8_t>& values, uint8_t marker = 0xE5, bool runsOfOne = false);

	std::vector<uint8_t> build() const;
	std::vector<FieldLocation> sizeFields() const;

private:
	std::vector<uint8_t> build(std::vector<FieldLocation>* fields) const;
};

#endif
