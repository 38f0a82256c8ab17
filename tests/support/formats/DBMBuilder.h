// Builds the bytes of a Digibooster Pro module: "DBM0" and a version word,
// then big-endian chunks without pad bytes ("NAME" first with 44 bytes,
// "INFO", "SONG", "INST", "VENV", "PENV", "PATT", "SMPL" unless another
// order is given).
#ifndef QUIBBTESTS_DBMBUILDER_H
#define QUIBBTESTS_DBMBUILDER_H

#include "ByteWriter.h"

#include <string>
#include <utility>
#include <vector>

struct DBMInstrumentSpec
{
	std::string name;
	uint16_t sample = 0;          // from 1, 0 none
	uint16_t volume = 64;
	uint32_t rate = 8363;
	uint32_t loopStart = 0;
	uint32_t loopLength = 0;
	int16_t panning = 0;
	uint16_t flags = 0;           // 1 forward loop, 2 ping-pong
};

struct DBMSampleSpec
{
	uint32_t type = 1;            // 1 8-bit, 2 16-bit, 4 32-bit
	std::vector<int32_t> values;
};

struct DBMEnvelopeSpec
{
	uint16_t instrument = 1;
	uint8_t flags = 1;
	uint8_t lastPoint = 0;
	uint8_t sustain = 0;
	uint8_t loopStart = 0;
	uint8_t loopEnd = 0;
	std::vector<std::pair<uint16_t, uint16_t>> points;
};

struct DBMPatternSpec
{
	uint16_t rows = 64;
	std::vector<uint8_t> packed;
};

class DBMBuilder
{
public:
	std::string title;
	uint16_t channels = 4;
	std::vector<DBMInstrumentSpec> instruments;
	std::vector<DBMSampleSpec> samples;
	std::vector<DBMPatternSpec> patterns;
	std::vector<std::vector<uint16_t>> songs = {{0}};
	std::vector<DBMEnvelopeSpec> volumeEnvelopes;
	std::vector<DBMEnvelopeSpec> panningEnvelopes;
	std::vector<std::string> chunkOrder = {"NAME", "INFO", "SONG", "INST", "VENV", "PENV", "PATT", "SMPL"};

	std::vector<uint8_t> build() const;
	std::vector<FieldLocation> sizeFields() const;

	// One packed event: channel from 1, then the fields that are not -1,
	// announced by their flag bits.
	static std::vector<uint8_t> event(int channel, int note, int instrument, int effect1 = -1, int operand1 = -1, int effect2 = -1,
		int operand2 = -1);
	// Where the data of the first chunk with that tag start in built bytes.
	static size_t chunkData(const std::vector<uint8_t>& bytes, const char* tag);

private:
	std::vector<uint8_t> chunkBody(const std::string& tag) const;
};

#endif
