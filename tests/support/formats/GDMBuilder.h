// Builds the bytes of a General Digimusic module: the 137-byte header, the
// order list, the packed patterns, the sample headers and the sample data,
// in that order; the header's positions point at them.
#ifndef QUIBBTESTS_GDMBUILDER_H
#define QUIBBTESTS_GDMBUILDER_H

#include "ByteWriter.h"

#include <string>
#include <vector>

struct GDMSampleSpec
{
	std::string name;
	std::string fileName;
	uint32_t loopStart = 0;
	uint32_t loopEnd = 0;
	uint16_t rate = 8363;
	uint8_t volume = 64;
	std::vector<uint8_t> data;    // its size is the length in bytes
};

// One effect entry of an event: the effect, its column 0..3 and operand.
struct GDMEffectSpec
{
	uint8_t effect;
	uint8_t column;
	uint8_t operand;
};

struct GDMEventSpec
{
	int row;
	uint8_t channel;
	int note = -1;                // the stored note byte; -1 none
	uint8_t instrument = 0;
	std::vector<GDMEffectSpec> effects;
};

struct GDMPatternSpec
{
	std::vector<GDMEventSpec> events;
	// Raw event bytes in place of the events, when not empty.
	std::vector<uint8_t> raw;
	int size = -1;                // -1: 2 + the event bytes
};

class GDMBuilder
{
public:
	std::string title;
	uint8_t channels = 4;         // entries before the first 0xFF of the map
	uint8_t mainVolume = 64;
	uint8_t speed = 6;
	uint8_t tempo = 125;
	std::vector<uint8_t> orders;
	std::vector<GDMPatternSpec> patterns;
	std::vector<GDMSampleSpec> samples;

	std::vector<uint8_t> build() const;
	std::vector<FieldLocation> sizeFields() const;

	// The event bytes of a pattern: events sorted by row, each row ended by 0.
	static std::vector<uint8_t> eventBytes(const GDMPatternSpec& pattern);
};

#endif
