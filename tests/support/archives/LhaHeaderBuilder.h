// Builds LHA members (header and packed data) of header levels 0, 1 and 2
// with extended headers, and parses the members of real archives back, for
// the extractor's tests and its fuzzer.
#ifndef QUIBBTESTS_LHAHEADERBUILDER_H
#define QUIBBTESTS_LHAHEADERBUILDER_H

#include <cstdint>
#include <string>
#include <vector>

struct LhaExtendedHeader
{
	uint8_t type;
	std::vector<uint8_t> data;
};

struct LhaMemberSpec
{
	std::string method = "-lh0-";
	std::vector<uint8_t> packed;
	uint32_t originalSize = 0;
	int level = 0;
	// 0 writes no OS identifier (level 0 then ends after the CRC); at level
	// 0 a minor version follows it.
	uint8_t os = 'U';
	// Written when set: the rest of the level-0 UNIX tail (times, mode and
	// ids), else a 0x50 extended header.
	int mode = -1;
	std::string name = "member.bin";
	std::vector<LhaExtendedHeader> extended;
	uint16_t crc = 0;
	bool wrongChecksum = false;
};

// A stored (-lh0-) member holding `data`, with its CRC.
LhaMemberSpec storedMember(const std::vector<uint8_t>& data, int level = 0);

class LhaHeaderBuilder
{
public:
	// Where the fields sit in every level's header.
	static constexpr size_t METHOD_OFFSET = 2;
	static constexpr size_t PACKED_OFFSET = 7;
	static constexpr size_t ORIGINAL_OFFSET = 11;
	static constexpr size_t LEVEL_OFFSET = 20;

	// The header alone; the packed-size field counts level-1 extended headers.
	static std::vector<uint8_t> header(const LhaMemberSpec& member);
	// The header followed by the packed data.
	static std::vector<uint8_t> member(const LhaMemberSpec& member);
	// The members one after another and the closing 0 byte.
	static std::vector<uint8_t> archive(const std::vector<LhaMemberSpec>& members);
};

// One member of an archive as written, read back from its headers.
struct LhaMemberInfo
{
	std::string method;
	uint32_t packedSize;
	uint32_t originalSize;
	uint16_t crc;
	int level;
	size_t headerOffset;
	size_t dataOffset;
	// The offsets of the level-1 and level-2 extended-header sizes.
	std::vector<size_t> extendedSizeOffsets;
};

// The members of a well-formed archive, in order.
std::vector<LhaMemberInfo> parseLhaMembers(const std::vector<uint8_t>& archive);

#endif
