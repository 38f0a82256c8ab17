// Member headers of levels 0, 1 and 2: which ones are read, which end the
// walk, and which members they let through.
#include "compression/LhaArchive.h"

#include "support/formats/ByteWriter.h"
#include "support/archives/LhaHeaderBuilder.h"
#include "support/archives/LhaTesting.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
	// The two texts differ in length (600 and 700 bytes), so a case's expected output shows
	// whether the walk stopped on the first member or went on to the one after it.
	const std::vector<uint8_t> TEXT = lhaTestText(600);
	const std::vector<uint8_t> LATER_TEXT = lhaTestText(700);

	// A data-less stored member with method -lhd-; in the directory cases it is followed by a
	// regular member, whose TEXT must then be the output.
	LhaMemberSpec directory(int level)
	{
		LhaMemberSpec member = storedMember({}, level);
		member.method = "-lhd-";
		member.mode = 0x41ED;
		return member;
	}

	// The extended header's S counts its data plus 3 bytes, as the case names show: 255 data bytes
	// make "S 258" and 1024 make "S 1027". Filling with 'n' keeps the data printable.
	LhaMemberSpec withExtended(LhaMemberSpec member, uint8_t type, size_t dataSize)
	{
		member.extended.push_back({type, std::vector<uint8_t>(dataSize, 'n')});
		return member;
	}

	// The archive of one member whose header is changed by `patch`.
	std::vector<uint8_t> patched(const LhaMemberSpec& member, const std::function<void(std::vector<uint8_t>&)>& patch)
	{
		// Building a valid archive and then editing its bytes gives field values the builder would
		// never write on its own.
		std::vector<uint8_t> bytes = LhaHeaderBuilder::archive({member});
		patch(bytes);
		return bytes;
	}

	// One table row: isArchive is compared with LhaExtraction::isArchive, and output with the
	// extracted bytes.
	struct HeaderCase
	{
		const char* name;
		std::vector<uint8_t> archive;
		bool isArchive;
		// The member extracted; empty for none.
		std::vector<uint8_t> output;
	};

	std::vector<HeaderCase> headerCases()
	{
		// The checksum mismatch is paired with two size orders. With packed 600 and unpacked 600
		// the member is still read. With unpacked 599 (600 - 1) the packed size exceeds the
		// unpacked size, and the archive is rejected.
		LhaMemberSpec wrongSum = storedMember(TEXT);
		wrongSum.wrongChecksum = true;
		LhaMemberSpec wrongSumLarger = wrongSum;
		wrongSumLarger.originalSize = (uint32_t)TEXT.size() - 1;
		// Built with no changes; its case checks that the member is still extracted as a regular
		// file.
		LhaMemberSpec unixShortTail = storedMember(TEXT);
		LhaMemberSpec unixDirectory = directory(0);
		LhaMemberSpec noDashes = storedMember(TEXT);
		noDashes.method = "xlh0x";
		// 231 data bytes make a 260-byte header, which is 0x104. Its low length byte is 4, not 0,
		// so the walk goes on and the second member's LATER_TEXT is the result.
		LhaMemberSpec level2Long = withExtended(storedMember(TEXT, 2), 0x3F, 260 - 26 - 3);
		LhaMemberSpec tooLarge = storedMember(TEXT);
		// 0x4000001 is one byte past 64 MiB (0x4000000). Its case puts this member second and
		// expects the first member's TEXT with isArchive still true.
		tooLarge.originalSize = 0x4000001;
		LhaMemberSpec level1 = storedMember(TEXT, 1);
		level1.mode = 0x81A4;

		// Gives the offset of the first member's extended-size fields as parsed from the built
		// bytes, so the S cases can overwrite the first size with 1 or 2.
		const auto level1Chain = [](std::vector<uint8_t>& bytes) { return parseLhaMembers(bytes)[0].extendedSizeOffsets; };
		// Byte 21 holds N, so raising it lowers H - N. Adding 3 gives 21, which is rejected, and
		// adding 4 gives 20, which is accepted; the built header therefore starts at H - N = 24.
		// Offset 24 is overwritten with 8 for a level-2 extended chain that runs past its header.
		// Offset 0 is set to 25 for the too-short level-2 length. Offset 7 is set to 3 so the
		// extended headers outrun the packed size.
		return {
			{"level 0 wrong checksum, packed <= unpacked", LhaHeaderBuilder::archive({wrongSum}), true, TEXT},
			{"level 0 wrong checksum, packed > unpacked", LhaHeaderBuilder::archive({wrongSumLarger}), false, {}},
			{"level 1 with UNIX mode header", LhaHeaderBuilder::archive({level1}), true, TEXT},
			{"level 0 UNIX directory", LhaHeaderBuilder::archive({unixDirectory, storedMember(TEXT)}), true, TEXT},
			{"level 1 directory", LhaHeaderBuilder::archive({directory(1), storedMember(TEXT, 1)}), true, TEXT},
			{"level 2 directory", LhaHeaderBuilder::archive({directory(2), storedMember(TEXT, 2)}), true, TEXT},
			{"level 0 U with short tail keeps a regular file", LhaHeaderBuilder::archive({unixShortTail}), true, TEXT},
			{"file name of S 258", LhaHeaderBuilder::archive({withExtended(storedMember(TEXT, 1), 0x01, 255)}), true, TEXT},
			{"file name of S 259", LhaHeaderBuilder::archive({withExtended(storedMember(TEXT, 1), 0x01, 256)}), false, {}},
			{"directory name of S 1027", LhaHeaderBuilder::archive({withExtended(storedMember(TEXT, 2), 0x02, 1024)}), false,
				{}},
			{"level 2 header of length 260", LhaHeaderBuilder::archive({level2Long, storedMember(LATER_TEXT, 2)}), true,
				LATER_TEXT},
			{"level 2 chain past its header",
				patched(withExtended(storedMember(TEXT, 2), 0x3F, 4), [](std::vector<uint8_t>& b) { putField(b, 24, 8, 2); }),
				false, {}},
			{"level 2 header shorter than 26 bytes",
				patched(storedMember(TEXT, 2), [](std::vector<uint8_t>& b) { putField(b, 0, 25, 2); }), false, {}},
			{"unpacked size above 64 MB ends the walk", LhaHeaderBuilder::archive({storedMember(TEXT), tooLarge}), true,
				TEXT},
			{"no dashes around the method", LhaHeaderBuilder::archive({noDashes}), false, {}},
			{"H of 1", patched(storedMember(TEXT), [](std::vector<uint8_t>& b) { b[0] = 1; }), false, {}},
			{"H of 5", patched(storedMember(TEXT), [](std::vector<uint8_t>& b) { b[0] = 5; }), false, {}},
			{"H of 19", patched(storedMember(TEXT), [](std::vector<uint8_t>& b) { b[0] = 19; }), false, {}},
			{"H - N of 21", patched(storedMember(TEXT), [](std::vector<uint8_t>& b) { b[21] += 3; }), false, {}},
			{"H - N of 20", patched(storedMember(TEXT), [](std::vector<uint8_t>& b) { b[21] += 4; }), true, TEXT},
			{"S of 1",
				patched(withExtended(storedMember(TEXT, 1), 0x3F, 4),
					[&](std::vector<uint8_t>& b) { putField(b, level1Chain(b)[0], 1, 2); }),
				false, {}},
			{"S of 2",
				patched(withExtended(storedMember(TEXT, 1), 0x3F, 4),
					[&](std::vector<uint8_t>& b) { putField(b, level1Chain(b)[0], 2, 2); }),
				false, {}},
			{"level 1 extended headers longer than the packed size",
				patched(withExtended(storedMember({}, 1), 0x3F, 4), [](std::vector<uint8_t>& b) { putField(b, 7, 3, 4); }),
				false, {}},
		};
	}
}

TEST(LhaHeaderTest, HeadersAreReadOrRejectedByTheirFields)
{
	for (const HeaderCase& c : headerCases())
	{
		// Names the failing row in gtest output, since every case shares the same two
		// expectations.
		SCOPED_TRACE(c.name);
		const LhaExtraction result = extractLha(c.archive);
		// isArchive and output are checked separately, because a member can be rejected after an
		// earlier member has already given output.
		EXPECT_EQ(c.isArchive, result.isArchive);
		EXPECT_EQ(c.output, result.output);
	}
}

// A header of level 0 with H = 0 ends the walk like the end of the
// archive; so does a level-2 header whose length has a low byte of 0.
TEST(LhaHeaderTest, ZeroLowLengthByteEndsTheWalk)
{
	// 227 data bytes plus 3 for the extended header and 26 for the rest make 256 = 0x100, whose
	// low byte is 0. The assertion below fails first if the builder's sizes change.
	LhaMemberSpec level2 = withExtended(storedMember(LATER_TEXT, 2), 0x3F, 256 - 26 - 3);
	ASSERT_EQ(256u, LhaHeaderBuilder::header(level2).size());
	const LhaExtraction result = extractLha(LhaHeaderBuilder::archive({storedMember(TEXT), level2}));
	// Only the first member's TEXT is expected, because the 256-byte header ends the walk before
	// LATER_TEXT.
	EXPECT_EQ(TEXT, result.output);
}
