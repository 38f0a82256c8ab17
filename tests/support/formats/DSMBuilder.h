// Builds the bytes of the DSM-named formats: Digisound Interface Kit
// modules in the flat layout (paragraph pointers, XOR-coded flag bytes) or
// the RIFF layout (a song chunk, PATT and INST chunks), and Dynamic Studio
// modules (fixed 4-byte cells).
#ifndef QUIBBTESTS_DSMBUILDER_H
#define QUIBBTESTS_DSMBUILDER_H

#include "ByteWriter.h"
#include "PackedEventSpec.h"

#include <array>
#include <string>
#include <vector>

struct DSMPatternSpec
{
	std::vector<PackedEventSpec> events;
	// Packed bytes as stored (flag bytes already coded) in place of the
	// events, when not empty.
	std::vector<uint8_t> raw;
	int size = -1;                // -1: 2 + the packed bytes
	bool absent = false;          // flat layout: pointer 0
};

struct DSMSampleSpec
{
	std::string name;
	std::string fileName;         // RIFF layout only
	uint16_t loopStart = 0;
	uint16_t loopEnd = 0;
	bool looped = false;          // RIFF layout: flag bit 0
	bool signedData = true;       // RIFF layout: flag bit 1
	uint16_t rate = 8363;
	uint8_t volume = 64;
	bool tagged = true;           // flat layout: record starts with "DSI" 0x10
	std::vector<uint8_t> data;    // its size is the length
};

class DSMBuilder
{
public:
	bool riff = false;
	std::string title;
	uint8_t channels = 4;
	uint8_t speed = 6;
	uint8_t tempo = 125;
	uint8_t mainVolume = 64;
	std::vector<uint8_t> orders;
	int orderCount = -1;          // -1: the orders' count
	std::vector<DSMPatternSpec> patterns;
	std::vector<DSMSampleSpec> samples;
	// RIFF layout: bytes put in front of the first chunk.
	std::vector<uint8_t> leadingBytes;
	uint32_t songSize = 192;

	std::vector<uint8_t> build() const;
	std::vector<FieldLocation> sizeFields() const;

	// A pattern's packed bytes, the flag bytes XOR-coded in the flat layout.
	std::vector<uint8_t> packedBytes(const DSMPatternSpec& pattern) const;

private:
	std::vector<uint8_t> buildFlat() const;
	std::vector<uint8_t> buildRiff() const;
};

struct DSmInstrumentSpec
{
	std::string name;
	uint8_t type = 8;             // 0 none, 0x10 16-bit, else 8-bit
	uint8_t finetune = 0;
	uint8_t volume = 64;
	uint16_t loopStart = 0;
	uint16_t loopLength = 0;
	std::vector<uint8_t> data;    // its size / (2 for 16-bit) is the length
	int length = -1;              // -1: from the data
};

struct DSmCellSpec
{
	int row;
	uint8_t channel;
	std::array<uint8_t, 4> bytes; // instrument, note byte, effect, operand
};

class DSmBuilder
{
public:
	std::string title;
	uint8_t channels = 4;
	uint8_t mainVolume = 100;
	std::vector<uint8_t> pannings;  // per channel; missing ones 7
	std::vector<uint8_t> orders;
	// Patterns: one above the highest order, each a list of cells.
	std::vector<std::vector<DSmCellSpec>> patterns;
	std::vector<DSmInstrumentSpec> instruments;

	std::vector<uint8_t> build() const;
	std::vector<FieldLocation> sizeFields() const;
};

#endif
