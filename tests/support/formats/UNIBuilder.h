// Builds the bytes of a UNI module (version 4 or 5): the header with its
// order list and texts, each instrument with its samples, the pattern row
// counts and track numbers, the tracks, then the sample data.
#ifndef QUIBBTESTS_UNIBUILDER_H
#define QUIBBTESTS_UNIBUILDER_H

#include "ByteWriter.h"

#include <string>
#include <utility>
#include <vector>

struct UNIEnvelopeSpec
{
	uint8_t flags = 0;
	uint8_t pointCount = 0;
	uint8_t sustain = 0;
	uint8_t loopStart = 0;
	uint8_t loopEnd = 0;
	std::vector<std::pair<uint16_t, uint16_t>> points;
};

struct UNISampleSpec
{
	std::string name;
	uint16_t rate = 8363;         // or finetune + 128 with the header's flag 1
	int8_t transpose = 0;
	uint8_t volume = 64;
	uint8_t panning = 128;
	uint32_t length = 0;          // in values
	uint32_t loopStart = 0;
	uint32_t loopEnd = 0;
	uint16_t flags = 0x02;        // in the file's version's bits
	std::vector<uint8_t> data;    // stored as is
};

struct UNIInstrumentSpec
{
	std::string name;
	std::vector<uint8_t> map;     // 96 entries, zeros where not given
	UNIEnvelopeSpec volume;
	UNIEnvelopeSpec panning;
	uint8_t vibrato[4] = {0, 0, 0, 0};
	uint16_t fadeout = 0;
	std::vector<UNISampleSpec> samples;
};

// A row of a track: its (opcode, argument) pairs.
typedef std::vector<std::pair<uint8_t, uint8_t>> UNIRow;

class UNIBuilder
{
public:
	char version = '5';
	uint8_t channels = 4;
	uint16_t restart = 0;
	uint8_t speed = 6;
	uint8_t tempo = 125;
	uint8_t flags = 0;
	std::string title;
	std::string typeText = "fixture builder";
	std::string comment;
	std::vector<uint8_t> orders = {0};
	std::vector<UNIInstrumentSpec> instruments;
	std::vector<uint16_t> rowCounts;              // per pattern
	std::vector<uint16_t> trackNumbers;           // per pattern, per channel
	std::vector<std::vector<uint8_t>> tracks;     // packed

	std::vector<uint8_t> build() const;
	std::vector<FieldLocation> sizeFields() const;

	// Rows packed into entries: a run of equal rows (up to 8) becomes one
	// entry with its repeat count; the track ends with a 0 byte.
	static std::vector<uint8_t> packTrack(const std::vector<UNIRow>& rows);
};

#endif
