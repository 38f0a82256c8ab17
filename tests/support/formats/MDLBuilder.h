// Builds Digitracker 3 (MDL) files: "DMDL", the version byte and chunks of
// a 2-byte ID and a 32-bit length; a track packer and an MDL sample packer
// for the packed parts.
#ifndef QUIBBTESTS_MDLBUILDER_H
#define QUIBBTESTS_MDLBUILDER_H

#include "ByteWriter.h"

#include <string>
#include <vector>

// One track row: note, instrument, volume, effect byte (low nibble first
// effect), first and second operand.
struct MDLCell
{
	uint8_t note = 0, instrument = 0, volume = 0, effects = 0, operand1 = 0, operand2 = 0;
};

struct MDLPatternSpec
{
	uint8_t lastRow = 63;
	std::vector<uint16_t> tracks;
};

struct MDLInstrumentSpec
{
	uint8_t number = 1;
	std::string name;
	// 14-byte ranges.
	std::vector<std::vector<uint8_t>> ranges;
};

struct MDLSampleSpec
{
	uint8_t number = 1;
	std::string name;
	std::string fileName;
	uint32_t rate = 8363;
	uint32_t length = 0; // bytes
	uint32_t loopStart = 0;
	uint32_t loopLength = 0;
	uint8_t volume = 255;
	uint8_t flags = 0;
	// What the SA chunk holds for it (a packed size and packed bytes for
	// packings 1 and 2).
	std::vector<uint8_t> data;
};

// A 14-byte range: sample, last note, volume, volume envelope byte,
// panning, panning envelope byte, the rest zero.
std::vector<uint8_t> mdlRange(uint8_t sample, uint8_t lastNote, uint8_t volume = 255, uint8_t volumeEnvelope = 0x40,
	uint8_t panning = 64, uint8_t panningEnvelope = 0);

class MDLBuilder
{
public:
	uint8_t version = 0x11;
	std::string title;
	uint16_t restart = 0;
	uint8_t mainVolume = 255, speed = 6, tempo = 125;
	uint8_t channelSettings[32] = {0};
	std::vector<uint8_t> orders = {0};
	std::vector<MDLPatternSpec> patterns;
	// Packed tracks, numbered from 1.
	std::vector<std::vector<uint8_t>> tracks;
	std::vector<MDLInstrumentSpec> instruments;
	std::vector<MDLSampleSpec> samples;
	// 33-byte envelope records per kind: volume, panning, frequency.
	std::vector<std::vector<uint8_t>> envelopes[3];
	std::string message;
	// The chunks in file order.
	std::vector<std::string> chunkOrder = {"IN", "PA", "TR", "II", "IS", "SA", "VE", "PE", "FE", "ME"};

	MDLBuilder();

	static std::vector<uint8_t> packTrack(const std::vector<MDLCell>& rows);
	// MDL-packed values (8- or 16-bit) with their 32-bit packed size first.
	static std::vector<uint8_t> packSample(const std::vector<int>& values, bool sixteenBit);
	// A 33-byte envelope record from (step, y) pairs.
	static std::vector<uint8_t> envelope(uint8_t number, const std::vector<std::pair<uint8_t, uint8_t>>& points, uint8_t sustain = 0,
		uint8_t loop = 0);

	std::vector<uint8_t> build() const;
	std::vector<FieldLocation> sizeFields() const;

private:
	std::vector<uint8_t> build(std::vector<FieldLocation>* fields) const;
	std::vector<uint8_t> chunkBody(const std::string& id, size_t bodyStart, std::vector<FieldLocation>* fields) const;
};

#endif
