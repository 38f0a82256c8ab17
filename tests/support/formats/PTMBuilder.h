// Builds the bytes of a PolyTracker module: the 608-byte header with its
// order list and pattern parapointers, 80-byte sample headers, packed
// patterns (S3MBuilder's packer with PolyTracker's field order) and the
// delta-coded sample data, each part aligned to 16 bytes.
#ifndef QUIBBTESTS_PTMBUILDER_H
#define QUIBBTESTS_PTMBUILDER_H

#include "S3MBuilder.h"

#include <string>
#include <vector>

struct PTMSampleSpec
{
	uint8_t kind = 1;             // bits 0..1 kind, bit 2 loop, bit 3 ping-pong, bit 4 16-bit
	std::string fileName;
	std::string name;
	uint8_t volume = 64;
	uint16_t c4Rate = 8363;
	uint32_t loopStart = 0;
	uint32_t loopEnd = 0;
	// Stored bytes (already delta-coded); their count is the length.
	std::vector<uint8_t> data;
	bool hasData = true;          // false: data offset 0
};

class PTMBuilder
{
public:
	std::string title;
	uint16_t version = 0x0203;
	uint16_t channels = 4;
	std::vector<uint8_t> orders;
	std::vector<PTMSampleSpec> samples;
	std::vector<S3MPatternSpec> patterns;
	// Parapointers written in place of the computed ones, by pattern.
	std::vector<int> pointerOverrides;

	// Packs events with PolyTracker's field order.
	static std::vector<uint8_t> pack(const std::vector<S3MEvent>& events) { return S3MBuilder::pack(events, 0x80, 0x40); }

	std::vector<uint8_t> build() const;
	std::vector<FieldLocation> sizeFields() const;
};

#endif
