// Containers of the test module built in memory, for the robustness tests
// and the fuzzers' seeds: a PowerPacker file, a gzip file storing its name,
// an Unreal package and a stored ZIP archive (readme.txt, then tune.mod),
// with where their damageable fields sit.
#ifndef QUIBBTESTS_UNPACKFIXTURES_H
#define QUIBBTESTS_UNPACKFIXTURES_H

#include "support/formats/ByteWriter.h"

#include <cstdint>
#include <string>
#include <vector>

struct UnpackFixture
{
	std::string name;
	std::vector<uint8_t> bytes;
	// Sizes, counts, offsets and flags worth setting to extreme values.
	std::vector<FieldLocation> fields;
};

// A gzip file with FLG 08 storing `storedName`.
std::vector<uint8_t> gzipNamed(const std::vector<uint8_t>& data, const std::string& storedName);
// A ZIP archive of stored members, in the given order.
std::vector<uint8_t> storedZip(const std::vector<std::pair<std::string, std::vector<uint8_t>>>& members);

std::vector<UnpackFixture> unpackFixtures();

#endif
