// Archives made by other LHA programs: every method the extractor knows,
// at every header level, decodes to the archived files byte for byte, and
// agrees with what lhasa and 7-Zip extract where they are installed.
#include "compression/ModuleIdentifyNotifier.h"

#include "support/archives/Crc16.h"
#include "support/archives/LhaFileExtraction.h"
#include "support/archives/LhaFixtures.h"
#include "support/archives/LhaHeaderBuilder.h"
#include "support/files/TempDirectory.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
	const std::string FIXTURES = lhaFixtureDirectory();

	struct FixtureArchive
	{
		const char* file;
		const char* method;
		bool lhasaExtracts;
		bool sevenZipExtracts;
	};

	// Made by tests/fixtures/lha/make-fixtures.sh; members module.mod, then
	// notes.txt (the larger).
	const FixtureArchive FIXTURE_ARCHIVES[] = {
		{"lh0-level0.lzh", "-lh0-", true, true},
		{"lh0-level1.lzh", "-lh0-", true, true},
		{"lh0-level2.lzh", "-lh0-", true, true},
		{"lh1.lzh", "-lh1-", true, false},
		{"lh2.lzh", "-lh2-", false, false},
		{"lh3.lzh", "-lh3-", false, false},
		{"lh4.lzh", "-lh4-", true, true},
		{"lh5-level0.lzh", "-lh5-", true, true},
		{"lh5-level1.lzh", "-lh5-", true, true},
		{"lh5-level2.lzh", "-lh5-", true, true},
		{"lzs.lzh", "-lzs-", true, false},
		{"lz5.lzh", "-lz5-", true, false},
		{"lz4.lzh", "-lz4-", true, true},
	};

	bool toolInstalled(const std::string& tool)
	{
		return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
	}

	bool run(const std::string& command)
	{
		return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
	}

	// The member as another program extracts it into a fresh directory.
	std::vector<uint8_t> extractedBy(const std::string& commandBeforeArchive, const std::string& archive,
		const std::string& member)
	{
		TempDirectory directory;
		EXPECT_TRUE(run("cd '" + directory.path() + "' && " + commandBeforeArchive + " '" + archive + "'"));
		return readFileBytes(directory.file(member));
	}

	// The text member of every fixture the tool reads, as the tool's
	// extract command writes it, equals ours.
	void expectSameAsTool(bool FixtureArchive::*toolExtracts, const std::string& command)
	{
		for (const FixtureArchive& fixture : FIXTURE_ARCHIVES)
		{
			if (!(fixture.*toolExtracts))
				continue;
			SCOPED_TRACE(fixture.file);
			const std::string path = FIXTURES + "/" + fixture.file;
			EXPECT_TRUE(extractedBy(command, path, "notes.txt") == extractLhaFile(path, nullptr).output);
		}
	}

	void expectMember(const LhaExtraction& result, const LhaMemberInfo& member, const std::vector<uint8_t>& input)
	{
		EXPECT_TRUE(result.extracted);
		EXPECT_EQ(member.originalSize, result.output.size());
		EXPECT_EQ(member.crc, crc16(result.output));
		EXPECT_TRUE(result.output == input);
	}
}

TEST(LhaFixtureTest, EveryMethodExtractsTheArchivedFiles)
{
	const std::vector<uint8_t> module = readFileBytes(FIXTURES + "/module.mod");
	const std::vector<uint8_t> text = readFileBytes(FIXTURES + "/notes.txt");
	ASSERT_FALSE(module.empty());
	ASSERT_GT(text.size(), 8192u);
	const ModuleIdentifyNotifier notifier;
	for (const FixtureArchive& fixture : FIXTURE_ARCHIVES)
	{
		SCOPED_TRACE(fixture.file);
		const std::string path = FIXTURES + "/" + fixture.file;
		const std::vector<LhaMemberInfo> members = parseLhaMembers(readFileBytes(path));
		ASSERT_EQ(2u, members.size());
		EXPECT_EQ(fixture.method, members[0].method);
		EXPECT_EQ(fixture.method, members[1].method);

		// The module stops the walk; without a judge the larger text stays.
		const LhaExtraction moduleResult = extractLhaFile(path, &notifier);
		EXPECT_TRUE(moduleResult.isArchive);
		expectMember(moduleResult, members[0], module);
		expectMember(extractLhaFile(path, nullptr), members[1], text);
	}
}

TEST(LhaFixtureTest, MethodsNotDecodedAreSkipped)
{
	for (const char* file : {"lh6.lzh", "lh7.lzh"})
	{
		const LhaExtraction result = extractLhaFile(FIXTURES + "/" + file, nullptr);
		EXPECT_TRUE(result.isArchive) << file;
		EXPECT_FALSE(result.extracted) << file;
	}
}

TEST(LhaFixtureTest, AgreesWithLhasa)
{
	if (!toolInstalled("lha"))
		GTEST_SKIP() << "lhasa is not installed";
	expectSameAsTool(&FixtureArchive::lhasaExtracts, "lha -xq");
}

TEST(LhaFixtureTest, AgreesWithSevenZip)
{
	if (!toolInstalled("7zz"))
		GTEST_SKIP() << "7-Zip is not installed";
	expectSameAsTool(&FixtureArchive::sevenZipExtracts, "7zz x -y");
}

// Archives made now from a built module, read from disk as the LHA front
// end reads them.
TEST(LhaFixtureTest, FreshJlhaArchivesYieldTheirModule)
{
	if (!toolInstalled("jlha"))
		GTEST_SKIP() << "jlha-utils is not installed";
	TempDirectory directory;
	const std::vector<uint8_t> module = lhaTestModule(3000);
	writeFileIn(directory, "song.mod", module);
	writeFileIn(directory, "readme.txt", lhaTestText(1500));
	const ModuleIdentifyNotifier notifier;
	for (const char* options : {"a0o5q", "a1o5q", "a2o5q", "a0zq", "a1zq", "a2zq"})
	{
		SCOPED_TRACE(options);
		const std::string archive = directory.file(std::string(options) + ".lzh");
		ASSERT_TRUE(run("cd '" + directory.path() + "' && jlha " + options + " '" + archive + "' readme.txt song.mod"));
		const LhaExtraction result = extractLhaFile(archive, &notifier);
		EXPECT_TRUE(result.isArchive);
		EXPECT_TRUE(result.output == module);
	}
}

// A file that ends inside packed data reads like the same bytes in memory:
// what lies past its end is zeros, for the bit input and for -lz5-.
TEST(LhaFixtureTest, CutArchiveFilesReadLikeMemory)
{
	TempDirectory directory;
	for (const char* file : {"lh5-level1.lzh", "lz5.lzh", "lh0-level2.lzh"})
	{
		SCOPED_TRACE(file);
		std::vector<uint8_t> bytes = readFileBytes(FIXTURES + "/" + file);
		bytes.resize(bytes.size() - 700);
		const std::string path = writeFileIn(directory, file, bytes);
		const LhaExtraction fromFile = extractLhaFile(path, nullptr);
		EXPECT_TRUE(fromFile.extracted);
		EXPECT_TRUE(fromFile.output == extractLha(bytes).output);
	}
}
