// Builds the bytes of a Scream Tracker 3 module: header, order list,
// parapointer tables, 80-byte instrument headers, packed patterns and
// sample data, each part aligned to 16 bytes.
#ifndef QUIBBTESTS_S3MBUILDER_H
#define QUIBBTESTS_S3MBUILDER_H

#include "ByteWriter.h"

#include <string>
#include <vector>

struct S3MInstrumentSpec
{
	bool present = true;          // false: parapointer 0
	uint8_t type = 1;             // 0 empty, 1 sample, 2.. AdLib
	std::string dosName;
	std::string name;
	uint32_t length = 0;          // in values; data below holds the bytes
	uint32_t loopStart = 0;
	uint32_t loopEnd = 0;
	uint8_t volume = 64;
	uint8_t packing = 0;          // 4: ADPCM
	uint8_t flags = 0;            // bit 0 loop, bit 2 16-bit
	uint32_t c4spd = 8363;
	std::vector<uint8_t> data;    // written as they are
};

// One event of a packed pattern; -1 leaves a part out.
struct S3MEvent
{
	int row;
	int channel;
	int note = -1;
	int instrument = 0;
	int volume = -1;
	int effect = -1;
	int operand = 0;
};

inline S3MEvent s3mEvent(int row, int channel, int note, int instrument, int volume = -1, int effect = -1, int operand = 0)
{
	return {row, channel, note, instrument, volume, effect, operand};
}

struct S3MPatternSpec
{
	bool present = true;          // false: parapointer 0
	std::vector<uint8_t> packed;  // events and row ends, without the length word
};

class S3MBuilder
{
public:
	std::string title;
	uint16_t flags = 0;
	uint16_t version = 0x1320;
	uint16_t sampleFormat = 2;
	uint8_t globalVolume = 64;
	uint8_t speed = 6;
	uint8_t tempo = 125;
	uint8_t channelSettings[32];
	std::vector<uint8_t> orders;
	std::vector<S3MInstrumentSpec> instruments;
	std::vector<S3MPatternSpec> patterns;

	S3MBuilder();

	// Packs events (sorted by row) into 64 rows. The bits that announce the
	// volume and the effect are Scream Tracker 3's unless given (PolyTracker
	// swaps them); the fields follow in the order of their bits.
	static std::vector<uint8_t> pack(const std::vector<S3MEvent>& events, uint8_t volumeBit = 0x40, uint8_t effectBit = 0x80);

	std::vector<uint8_t> build() const;
	std::vector<FieldLocation> sizeFields() const;
};

#endif
