// Builds the bytes of the two PSM formats: the chunked one ("PSM ", "FILE",
// then SDFT, TITL, PBOD pattern bodies, each song's SONG chunk with its
// DATE and OPLH sub-chunks, and DSMP samples; no pad bytes) and the older
// one with its fixed header, pattern blocks and 64-byte sample headers.
// Sample values are stored delta-coded in both.
#ifndef QUIBBTESTS_PSMBUILDER_H
#define QUIBBTESTS_PSMBUILDER_H

#include "ByteWriter.h"
#include "PackedEventSpec.h"

#include <string>
#include <vector>

struct PSMBodySpec
{
	std::string name;             // "P0  " or "PATT0000"
	int rows = 64;
	std::vector<PackedEventSpec> events;
	// Row bytes (row lengths included) in place of the events, when not empty.
	std::vector<uint8_t> raw;
};

struct PSMSampleSpec
{
	std::string name;
	uint8_t flags = 0;            // bit 7: loop
	uint32_t loopStart = 0;
	uint32_t loopEnd = 0;         // chunked: the loop's last value; older: the first after it
	uint8_t finetune = 0;
	uint8_t volume = 64;
	uint16_t rate = 8448;
	std::vector<uint8_t> values;  // signed 8-bit
	int length = -1;              // -1: the values' count
	int size = -1;                // chunked: the chunk's bytes (cut or zero-padded), -1 96 + the values
	int number = -1;              // older: the instrument number, -1 its place + 1
};

struct PSMSongSpec
{
	std::string name = "MAINSONG";
	uint8_t channels = 4;
	uint8_t speed = 6;
	uint8_t tempo = 125;
	std::vector<std::string> orders;   // pattern names
};

class PSMBuilder
{
public:
	std::string title;
	bool longNames = false;       // chunked: the newer sample layout
	std::vector<PSMBodySpec> bodies;
	std::vector<PSMSongSpec> songs;
	std::vector<PSMSampleSpec> samples;

	std::vector<uint8_t> build() const;
	std::vector<FieldLocation> sizeFields() const;
	// The row bytes of a body.
	static std::vector<uint8_t> rowBytes(const PSMBodySpec& body);
};

struct PSMOldPatternSpec
{
	int rows = 64;
	uint8_t channels = 4;
	std::vector<PackedEventSpec> events;  // note and instrument go together
	int size = -1;                // -1: 4 + the event bytes, padded to 16
};

class PSMOldBuilder
{
public:
	std::string title;
	uint8_t speed = 6;
	uint8_t tempo = 125;
	std::vector<uint8_t> orders;
	std::vector<PSMOldPatternSpec> patterns;
	std::vector<PSMSampleSpec> samples;

	std::vector<uint8_t> build() const;
	std::vector<FieldLocation> sizeFields() const;
};

#endif
