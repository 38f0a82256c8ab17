// Builds the bytes of a track-based AMF module of versions 10 to 14, in the
// compact kind ("DMF") or as DSMI's programs wrote them ("AMF", with a
// title, channel panning and named sample headers of 65 bytes, or in
// version 10 also of 59): the header, each order's rows (version 14) and
// track numbers, the sample headers, the track map, the tracks as counted
// 3-byte events, then the 8-bit sample data.
#ifndef QUIBBTESTS_DMFBUILDER_H
#define QUIBBTESTS_DMFBUILDER_H

#include "ByteWriter.h"

#include <string>
#include <vector>

struct DMFEvent
{
	uint8_t row;
	uint8_t command;
	uint8_t argument;
};

// The events of a track: a note with its volume (command 0..126), an
// instrument (128), an entry (code 1..23 as command 128 + code), a copy of
// an earlier row (127 with a negative distance) and the closing 255s.
namespace DMFTrack
{
	inline DMFEvent note(int row, int value, int volume) { return {(uint8_t)row, (uint8_t)value, (uint8_t)volume}; }
	inline DMFEvent instrument(int row, int number) { return {(uint8_t)row, 128, (uint8_t)number}; }
	inline DMFEvent entry(int row, int code, int argument) { return {(uint8_t)row, (uint8_t)(128 + code), (uint8_t)argument}; }
	inline DMFEvent copyBack(int row, int distance) { return {(uint8_t)row, 127, (uint8_t)(-distance)}; }
	inline DMFEvent end() { return {255, 255, 255}; }
	// A track's bytes: the 24-bit event count, then the events.
	std::vector<uint8_t> encode(const std::vector<DMFEvent>& events);
}

struct DMFSampleSpec
{
	std::string name;            // "AMF" files only
	uint8_t type = 1;            // 0: no sample
	uint8_t volume = 64;
	uint16_t rate = 8363;
	uint32_t loopStart = 0;
	uint32_t loopEnd = 0;          // not in short "AMF" headers
	std::vector<uint8_t> data;   // its size is the length
};

struct DMFOrderSpec
{
	uint16_t rows = 64;           // written in version 14 only
	std::vector<uint16_t> tracks;   // one per channel (zeros where missing)
};

class DMFBuilder
{
public:
	uint8_t version = 14;
	// "AMF" with title and names, else "DMF".
	bool titled = false;
	// Version 10 "AMF" sample headers of 59 bytes: a 16-bit loop start
	// and no loop end.
	bool shortSampleHeaders = false;
	std::string title;
	uint8_t channels = 4;
	uint8_t tempo = 125;
	uint8_t speed = 6;
	// Version 10's channel table; "AMF" files of later versions store the
	// channel panning (-64 left .. 64 right, 100 surround) there instead.
	std::vector<uint8_t> remap = std::vector<uint8_t>(16, 0);
	std::vector<int8_t> panning;
	std::vector<DMFOrderSpec> orders;
	std::vector<DMFSampleSpec> samples;
	// Track numbers of the orders name map entries; the tracks in the file
	// are as many as the largest entry.
	std::vector<uint16_t> trackMap;
	std::vector<std::vector<DMFEvent>> tracks;

	std::vector<uint8_t> build() const;
	std::vector<FieldLocation> sizeFields() const;
	// Where the sample headers and the track map start in the built bytes.
	size_t sampleHeadersAt() const;
	size_t trackMapAt() const;

private:
	size_t sampleHeaderSize() const;
	uint8_t channelBlockByte(size_t i) const;
};

#endif
