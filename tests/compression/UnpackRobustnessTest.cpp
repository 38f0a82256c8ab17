// Damaged containers through the composite decompressor and file
// identification: cuts, extreme sizes, counts, offsets and flags, and seeded
// byte changes must end in a clean result: output within the cap, no file
// after a failure, nothing written beside the output, no handle left open.
#include "compression/CappedOutput.h"
#include "compression/Decompressor.h"
#include "compression/ZipExtractor.h"
#include "editing/FileIdentificator.h"

#include "support/archives/ArchiveFixtures.h"
#include "support/files/TempDirectory.h"
#include "support/archives/UnpackFixtures.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>

namespace
{
	std::vector<std::vector<uint8_t>> mutations(const UnpackFixture& fixture)
	{
		// Five cut lengths, then four values per listed field, then 40 seeded random copies, each
		// mutation starting from the unchanged bytes.
		const std::vector<uint8_t>& good = fixture.bytes;
		std::vector<std::vector<uint8_t>> all;
		// good.size() - 1 assumes a non-empty fixture. Cuts at 0, 1 and 4 leave no room for any
		// container signature.
		for (size_t cut : {(size_t)0, (size_t)1, (size_t)4, good.size() / 2, good.size() - 1})
			all.emplace_back(good.begin(), good.begin() + (long)cut);
		for (const FieldLocation& field : fixture.fields)
		{
			// Width 4 is special-cased because shifting 1u by 32 is undefined.
			const uint32_t max = field.width == 4 ? 0xFFFFFFFFu : (1u << (8 * field.width)) - 1;
			for (uint32_t value : {0u, 1u, max, max / 2})
			{
				all.push_back(good);
				putField(all.back(), field.offset, value, field.width, field.bigEndian);
			}
		}
		// A fixed seed makes the same mutations every run. Each copy gets 1 to 4 changed bytes (1
		// + i % 4).
		std::mt19937 random(1234);
		for (int i = 0; i < 40; i++)
		{
			all.push_back(good);
			for (int changes = 0; changes < 1 + i % 4; changes++)
				all.back()[random() % good.size()] = (uint8_t)random();
		}
		return all;
	}
}

TEST(UnpackRobustness, FixturesUnpackToTheModule)
{
	TempDirectory dir;
	for (const UnpackFixture& fixture : unpackFixtures())
	{
		SCOPED_TRACE(fixture.name);
		const std::string path = writeFileIn(dir, fixture.name, fixture.bytes);
		// The undamaged fixture must identify as an archive and unpack exactly to the tune module.
		EXPECT_EQ(FileIdentificator(path.c_str()).getFileType(), FileIdentificator::IdentifiedTypeArchive);
		ASSERT_TRUE(Decompressor(path.c_str()).decompress(dir.file("out").c_str(), DecompressorBase::HintModules));
		EXPECT_EQ(readFileBytes(dir.file("out")), tuneModule());
	}
}

TEST(UnpackRobustness, DamagedContainersEndCleanly)
{
	TempDirectory work;
	TempDirectory out;
	const std::string output = out.file("unpacked");
	for (const UnpackFixture& fixture : unpackFixtures())
	{
		int index = 0;
		for (const std::vector<uint8_t>& bytes : mutations(fixture))
		{
			SCOPED_TRACE(fixture.name + " mutation " + std::to_string(index++));
			const std::string path = writeFileIn(work, fixture.name, bytes);
			// The result is ignored; identification only has to end without crashing on the
			// damaged file.
			FileIdentificator(path.c_str()).getFileType();
			const bool ok = Decompressor(path.c_str()).decompress(output.c_str(), DecompressorBase::HintModules);
			// Success and the output file's existence must agree, so a failure leaves no partial
			// file behind.
			EXPECT_EQ(fileExists(output), ok);
			EXPECT_LE(readFileBytes(output).size(), CappedOutput::MAX_OUTPUT_SIZE);
			// Only the input file may remain in the work directory, which rules out temporary
			// files left beside it.
			EXPECT_EQ(work.entries(), std::vector<std::string>{fixture.name});
			EXPECT_TRUE(out.entries().empty() || out.entries() == std::vector<std::string>{"unpacked"});
			EXPECT_EQ(ZipExtractor::openHandleCount(), 0u);
			// Both files are removed so the next mutation starts from empty directories under the
			// same names.
			std::remove(output.c_str());
			std::remove(path.c_str());
		}
	}
}
