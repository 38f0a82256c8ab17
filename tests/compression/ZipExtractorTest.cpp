// ZIP extraction over archives made at test time by zip, 7zz and Python's
// zipfile: the first module member is found and written to the output path
// only, and every failure has its code.
#include "compression/ZipExtractor.h"

#include "compression/CappedOutput.h"

#include "quibbplay/model/XModule.h"

#include "support/archives/ArchiveFixtures.h"
#include "support/formats/SampleTesting.h"
#include "support/files/TempDirectory.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace
{
	// work holds the inputs and archives the tools build, and out receives only tune.out, so a
	// stray file in either directory is visible.
	class ZipExtractorTest : public ::testing::Test
	{
	protected:
		TempDirectory work;
		TempDirectory out;

		void SetUp() override
		{
			// GTEST_SKIP in SetUp skips the test body, so the case tables never run without the
			// external tools.
			for (const char* tool : {"zip", "unzip", "7zz", "python3"})
				if (!toolAvailable(tool))
					GTEST_SKIP() << tool << " is not installed";
			writeFileIn(work, "readme.txt", readmeText());
			writeFileIn(work, "tune.mod", tuneModule());
		}

		qb_sint32 parse(const std::string& archive, bool extract = true)
		{
			// Starts at -1 so a result left unset by parseZip cannot pass as a real code.
			qb_sint32 result = -1;
			// With extract false the archive is only examined, and nothing should be written to
			// the output path.
			const bool ok = ZipExtractor(archive.c_str()).parseZip(result, extract, out.file("tune.out").c_str());
			// The bool return and the success code must agree, and no ZIP handle may stay open
			// after any call.
			EXPECT_EQ(ok, result == ZipExtractor::ResultSuccess);
			EXPECT_EQ(ZipExtractor::openHandleCount(), 0u);
			return result;
		}
	};

	struct ArchiveCase
	{
		const char* name;
		const char* command;
		qb_sint32 code;
	};
}

TEST(ArchiveFixturesTest, MembersIdentifyAsMeant)
{
	std::vector<uint8_t> module = tuneModule();
	std::vector<uint8_t> text = readmeText();
	// The module is checked to be smaller than the buffer, so the resizes pad with zeros instead
	// of cutting.
	ASSERT_LT(module.size(), ZipExtractor::BUFFER_SIZE);
	module.resize(ZipExtractor::BUFFER_SIZE);
	text.resize(ZipExtractor::BUFFER_SIZE);
	EXPECT_STREQ(XModule::identifyModule(module.data()), "MOD");
	EXPECT_EQ(XModule::identifyModule(text.data()), nullptr);
}

TEST_F(ZipExtractorTest, ArchivesMadeByTools)
{
	// Code 0 cases must yield the module bytes. Text-only and password-protected archives give 5,
	// bzip2 and Deflate64 members give 7, and an emptied ZIP or a plain text file gives 2.
	const ArchiveCase cases[] = {
		{"a.zip", "zip -q a.zip readme.txt tune.mod", 0},
		{"stored.zip", "zip -q -0 stored.zip readme.txt tune.mod", 0},
		{"SONG.MDZ", "zip -q SONG.MDZ tune.mod", 0},
		{"seven.zip", "7zz a -tzip seven.zip readme.txt tune.mod", 0},
		{"text.zip", "zip -q text.zip readme.txt", 5},
		{"bzip2.zip", "zip -q -Z bzip2 bzip2.zip tune.mod", 7},
		{"deflate64.zip", "7zz a -tzip -mm=Deflate64 deflate64.zip tune.mod", 7},
		{"crypt.zip", "zip -q -P secret crypt.zip tune.mod", 5},
		{"empty.zip", "zip -q empty.zip readme.txt && zip -q -d empty.zip readme.txt", 2},
		{"plain.zip", "cp readme.txt plain.zip", 2},
	};
	for (const ArchiveCase& archive : cases)
	{
		SCOPED_TRACE(archive.name);
		ASSERT_TRUE(runIn(work, archive.command));
		EXPECT_EQ(parse(work.file(archive.name)), archive.code);
		if (archive.code == 0)
		{
			EXPECT_EQ(readFileBytes(out.file("tune.out")), tuneModule());
		}
		// Removed between cases so one success's output cannot satisfy a later case.
		std::remove(out.file("tune.out").c_str());
	}
	EXPECT_EQ(parse(work.file("missing.zip")), ZipExtractor::ResultCannotOpen);
}

TEST_F(ZipExtractorTest, OutputEqualsUnzipAndIdentifyingWritesNothing)
{
	// unzip -p gives the reference bytes for tune.mod, independent of ZipExtractor.
	ASSERT_TRUE(runIn(work, "zip -q a.zip readme.txt tune.mod && unzip -p a.zip tune.mod > expected"));
	// Identifying only, with extract false, must leave out empty.
	EXPECT_EQ(parse(work.file("a.zip"), false), 0);
	EXPECT_TRUE(out.entries().empty());
	EXPECT_EQ(parse(work.file("a.zip")), 0);
	EXPECT_EQ(readFileBytes(out.file("tune.out")), readFileBytes(work.file("expected")));
}

TEST_F(ZipExtractorTest, MemberNamesNeverFormPaths)
{
	const std::string archive = work.file("evil.zip");
	// pythonZip stores the member names exactly as given, including traversal and absolute forms,
	// which the other tools may alter.
	ASSERT_TRUE(pythonZip(archive, {{"../../evil.mod", tuneModule()}, {"/etc/evil.mod", tuneModule()}}));
	const std::vector<std::string> before = work.entries();
	EXPECT_EQ(parse(archive), 0);
	EXPECT_EQ(out.entries(), std::vector<std::string>{"tune.out"});
	EXPECT_EQ(work.entries(), before);
	EXPECT_FALSE(fileExists("/etc/evil.mod"));
	EXPECT_EQ(readFileBytes(out.file("tune.out")), tuneModule());
}

TEST_F(ZipExtractorTest, BombAndFullDiskFailTheCopy)
{
	std::vector<uint8_t> bomb = tuneModule();
	// 70,000,000 bytes, mostly zeros, pack into a small ZIP; their unpacked size exceeds the
	// output cap, so the copy must end with a write error.
	bomb.resize(70 * 1000 * 1000, 0);
	writeFileIn(work, "bomb.mod", bomb);
	// bomb.mod is deleted after zipping, leaving only archives in work.
	ASSERT_TRUE(runIn(work, "zip -q bomb.zip bomb.mod && rm bomb.mod && zip -q tune.zip tune.mod"));
	EXPECT_EQ(parse(work.file("bomb.zip")), ZipExtractor::ResultWriteError);
	// The partial file written before the error still stays within the cap.
	EXPECT_LE(readFileBytes(out.file("tune.out")).size(), CappedOutput::MAX_OUTPUT_SIZE);
	{
		// The limit lasts only for this scope, so writing the module fails and later writes are
		// unaffected.
		FileSizeLimit limit(1000);
		EXPECT_EQ(parse(work.file("tune.zip")), ZipExtractor::ResultWriteError);
	}
	qb_sint32 result = -1;
	// An output path in a directory that does not exist also counts as a write error.
	EXPECT_FALSE(ZipExtractor(work.file("tune.zip").c_str()).parseZip(result, true, work.file("no/such/dir").c_str()));
	EXPECT_EQ(result, ZipExtractor::ResultWriteError);
}
