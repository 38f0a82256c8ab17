// Cut and changed archives: every run ends with a bounded result, and the
// sanitizer build sees no read or write outside a buffer or table.
#include "support/formats/ByteWriter.h"
#include "support/archives/LhaFixtures.h"
#include "support/archives/LhaHeaderBuilder.h"
#include "support/archives/LhaTesting.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
	void expectBoundedResult(const std::vector<uint8_t>& bytes, const std::string& what)
	{
		// The only assertion is the size bound on the output; reads or writes outside a buffer
		// show up in the sanitizer build instead.
		const LhaExtraction result = extractLha(bytes, nullptr, LHA_TEST_MEMBER_LIMIT, LHA_TEST_TOTAL_LIMIT);
		EXPECT_LE(result.output.size(), LHA_TEST_MEMBER_LIMIT) << what;
	}

	// Where the headers of a fixture keep their lengths and sizes.
	std::vector<FieldLocation> headerFields(const std::vector<uint8_t>& bytes)
	{
		std::vector<FieldLocation> fields;
		for (const LhaMemberInfo& member : parseLhaMembers(bytes))
		{
			const size_t at = member.headerOffset;
			// Both size fields are 4 bytes at fixed offsets from every header's start, whatever
			// its level.
			fields.push_back({"packed size", at + 7, 4, false});
			fields.push_back({"unpacked size", at + 11, 4, false});
			// Level 2 keeps a 2-byte total length at the header start, while levels 0 and 1 keep H
			// at byte 0 and N at byte 21.
			if (member.level == 2)
				fields.push_back({"level-2 length", at, 2, false});
			else
			{
				fields.push_back({"H", at, 1, false});
				fields.push_back({"N", at + 21, 1, false});
			}
			for (size_t offset : member.extendedSizeOffsets)
				fields.push_back({"extended size", offset, 2, false});
		}
		return fields;
	}
}

TEST(LhaRobustnessTest, CutArchives)
{
	for (const LhaFixture& fixture : lhaFixtures())
	{
		const size_t size = fixture.bytes.size();
		// Cuts at bytes 20 to 22 straddle N, 26 is the shortest level-2 header, and std::set drops
		// cuts that coincide.
		std::set<size_t> cuts = {0, 1, 20, 21, 22, 26, size - 1};
		for (size_t part = 1; part < 32; part++)
			cuts.insert(size * part / 32);
		for (const LhaMemberInfo& member : parseLhaMembers(fixture.bytes))
			cuts.insert({member.dataOffset - 1, member.dataOffset, member.dataOffset + 1});
		for (size_t cut : cuts)
		{
			// Drops cuts that are not below the size, such as dataOffset + 1 at the very end, or
			// size - 1 wrapped around on an empty fixture.
			if (cut < size)
				expectBoundedResult(std::vector<uint8_t>(fixture.bytes.begin(), fixture.bytes.begin() + cut),
					fixture.name + " cut at " + std::to_string(cut));
		}
	}
}

TEST(LhaRobustnessTest, HeaderFieldsAtTheirExtremes)
{
	for (const LhaFixture& fixture : lhaFixtures())
	{
		const std::vector<FieldLocation> fields = headerFields(fixture.bytes);
		ASSERT_FALSE(fields.empty()) << fixture.name;
		for (const FieldLocation& field : fields)
		{
			// A 32-bit shift is undefined, so width 4 is special-cased. Width 2 gives 0xFFFF and
			// tests 0, 1, 0xFFFF and 0x7FFF.
			const uint32_t maximum = field.width == 4 ? 0xFFFFFFFFu : (1u << (8 * field.width)) - 1;
			for (uint32_t value : {0u, 1u, maximum, maximum / 2})
			{
				// A fresh copy for each value, so exactly one field differs from the fixture.
				std::vector<uint8_t> bytes = fixture.bytes;
				putField(bytes, field.offset, value, field.width);
				expectBoundedResult(bytes, fixture.name + " " + field.name + " = " + std::to_string(value));
			}
		}
	}
}

// Fixed seeds: the same bytes of the packed data change on every run, so
// every decoder meets damaged input.
TEST(LhaRobustnessTest, DeterministicChangesInPackedData)
{
	for (const LhaFixture& fixture : lhaFixtures())
	{
		const std::vector<LhaMemberInfo> members = parseLhaMembers(fixture.bytes);
		// xorshift32 from a fixed seed: the sequence, and so every changed byte, is the same on
		// each run.
		uint32_t state = 0x2545F491u;
		const auto next = [&state]() {
			state ^= state << 13;
			state ^= state >> 17;
			state ^= state << 5;
			return state;
		};
		for (int round = 0; round < 60; round++)
		{
			std::vector<uint8_t> bytes = fixture.bytes;
			for (const LhaMemberInfo& member : members)
			{
				// Skips members with no packed data, which would otherwise take a modulo by zero.
				if (member.packedSize == 0)
					continue;
				// Rounds change 1 to 8 bytes per member: round 0 changes 1 byte, round 7 changes
				// 8, and round 8 changes 1 again.
				for (int change = 0; change <= round % 8; change++)
					bytes[member.dataOffset + next() % member.packedSize] = (uint8_t)next();
			}
			expectBoundedResult(bytes, fixture.name + " round " + std::to_string(round));
		}
	}
}
