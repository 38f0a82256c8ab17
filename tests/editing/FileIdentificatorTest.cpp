// File identification in its fixed order, and the extension tables with the
// archive formats appended to the dialog lists.
#include "editing/FileExtProvider.h"
#include "editing/FileIdentificator.h"

#include "allocation/FailingAllocations.h"
#include "support/archives/ArchiveFixtures.h"
#include "support/archives/LhaFixtures.h"
#include "support/archives/UnpackFixtures.h"
#include "support/files/TempDirectory.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
	std::vector<uint8_t> patternFile(uint16_t version)
	{
		// A 4-byte header is followed by 64 * 160 = 10240 bytes of 0x11. Byte 0 carries the low
		// byte of version, then the bytes are 0, 64 and 0.
		std::vector<uint8_t> bytes(4 + 64 * 160, 0x11);
		bytes[0] = (uint8_t)version;
		bytes[1] = 0;
		bytes[2] = 64;
		bytes[3] = 0;
		return bytes;
	}

	std::vector<uint8_t> text(const std::string& value)
	{
		return std::vector<uint8_t>(value.begin(), value.end());
	}

	struct TypeCase
	{
		const char* name;
		std::vector<uint8_t> bytes;
		FileIdentificator::IdentifiedTypes type;
	};

	FileIdentificator::IdentifiedTypes typeOf(const std::string& path)
	{
		return FileIdentificator(path.c_str()).getFileType();
	}
}

TEST(FileIdentificatorTest, TypesInTheTestOrder)
{
	TempDirectory dir;
	// Pattern and track need version 1 and the full length; the extension check ignores case, as
	// "Song.XT" shows. The instrument header must be complete, including its trailing space. Any
	// other readable file, even an empty one, counts as a sample.
	const TypeCase cases[] = {
		{"song.xp", patternFile(1), FileIdentificator::IdentifiedTypePattern},
		{"song.bin", patternFile(1), FileIdentificator::IdentifiedTypeSample},
		{"Song.XT", patternFile(1), FileIdentificator::IdentifiedTypeTrack},
		{"wrong-version.xp", patternFile(2), FileIdentificator::IdentifiedTypeSample},
		{"cut.xp", {1, 0, 0}, FileIdentificator::IdentifiedTypeSample},
		{"instrument.xi", text("Extended Instrument: "), FileIdentificator::IdentifiedTypeInstrument},
		{"short.xi", text("Extended Instrument:"), FileIdentificator::IdentifiedTypeSample},
		{"tune.mod", tuneModule(), FileIdentificator::IdentifiedTypeModule},
		{"empty", {}, FileIdentificator::IdentifiedTypeSample},
		{"readme.txt", readmeText(), FileIdentificator::IdentifiedTypeSample},
	};
	for (const TypeCase& file : cases)
	{
		SCOPED_TRACE(file.name);
		EXPECT_EQ(typeOf(writeFileIn(dir, file.name, file.bytes)), file.type);
	}
	// Only a file that cannot be read is unknown.
	EXPECT_EQ(typeOf(dir.file("missing")), FileIdentificator::IdentifiedTypeUnknown);
}

TEST(FileIdentificatorTest, ArchivesAndPatchesBeforeThem)
{
	// The archives are made by the installed tools, so the test is skipped without them.
	if (!toolAvailable("gzip") || !toolAvailable("zip"))
		GTEST_SKIP() << "gzip or zip is not installed";
	TempDirectory dir;
	writeFileIn(dir, "tune.mod", tuneModule());
	writeFileIn(dir, "patch.zip", text("GF1PATCH110 patch header"));
	// named.gz keeps the file name and plain.gz omits it (-n). patch.zip is a patch header
	// followed by the zip, with its offsets adjusted by zip -A.
	ASSERT_TRUE(runIn(dir, "gzip -c tune.mod > named.gz && gzip -nc tune.mod > plain.gz && "
						   "zip -q tune.zip tune.mod && cat tune.zip >> patch.zip && zip -q -A patch.zip"));
	EXPECT_EQ(typeOf(dir.file("named.gz")), FileIdentificator::IdentifiedTypeArchive);
	EXPECT_EQ(typeOf(dir.file("plain.gz")), FileIdentificator::IdentifiedTypeArchive);
	EXPECT_EQ(typeOf(dir.file("tune.zip")), FileIdentificator::IdentifiedTypeArchive);
	EXPECT_TRUE(FileIdentificator(dir.file("patch.zip").c_str()).isCompressed());
	// The patch header is tested before the archive, so a compressed file with one is an
	// instrument.
	EXPECT_EQ(typeOf(dir.file("patch.zip")), FileIdentificator::IdentifiedTypeInstrument);
}

// Telling a sample takes a song's tables: when memory runs out on the way,
// each allocation failing in turn, the kind is unknown, never another.
TEST(FileIdentificatorTest, WithoutMemoryEnoughTheKindIsUnknown)
{
	TempDirectory dir;
	// Cases are the text sample, every unpack fixture and one LHA archive.
	std::vector<TypeCase> cases = {{"readme.txt", readmeText(), FileIdentificator::IdentifiedTypeSample}};
	const std::vector<UnpackFixture> archives = unpackFixtures();
	for (const UnpackFixture& archive : archives)
		cases.push_back({archive.name.c_str(), archive.bytes, FileIdentificator::IdentifiedTypeArchive});
	cases.push_back({"tune.lzh", readFileBytes(lhaFixtureDirectory() + "/lh5-level1.lzh"), FileIdentificator::IdentifiedTypeArchive});
	for (const TypeCase& file : cases)
	{
		SCOPED_TRACE(file.name);
		const UxString path(writeFileIn(dir, file.name, file.bytes).c_str());
		// The loop ends once a run makes fewer than n allocations. Failure n was then never
		// reached, so the type must be the expected one.
		for (qb_uint64 n = 1;; n++)
		{
			// A new identificator for each n, so no run reuses state from an earlier one.
			FileIdentificator identificator(path);
			FileIdentificator::IdentifiedTypes type;
			qb_uint64 made;
			{
				// The failing scope closes before the checks, so the checks' own allocations are
				// not counted.
				const FailingAllocations failing(n);
				type = identificator.getFileType();
				made = failing.made();
			}
			if (made < n)
			{
				EXPECT_EQ(file.type, type);
				break;
			}
			// While an allocation fails, the only allowed answers are unknown or the expected
			// type.
			if (type != FileIdentificator::IdentifiedTypeUnknown)
			{
				EXPECT_EQ(file.type, type) << "allocation " << n;
			}
		}
	}
}

TEST(FileExtProviderTest, TablesAndListsWithArchives)
{
	EXPECT_STREQ(FileExtProvider::getModuleExtension(FileExtProvider::ModuleExtensionCBA), "cba");
	EXPECT_STREQ(FileExtProvider::getModuleDescription(FileExtProvider::ModuleExtensionCBA), "CBA Module");
	EXPECT_STREQ(FileExtProvider::getModuleDescription(FileExtProvider::ModuleExtensionXM), "Fasttracker 2");
	EXPECT_STREQ(FileExtProvider::getSampleExtension(FileExtProvider::SampleExtension8SVX), "8svx");
	EXPECT_STREQ(FileExtProvider::getColorDescription(FileExtProvider::ColorExtensionQCT), "QuibbTracker colors");
	// The table holds extension and description pairs, so index LAST * 2 is its terminating null.
	EXPECT_EQ(FileExtProvider::moduleExtensions[FileExtProvider::ModuleExtensionLAST * 2], nullptr);

	FileExtProvider provider;
	const char* const* modules = provider.getModuleExtensions();
	size_t count = 0;
	while (modules[count] != nullptr)
		count++;
	// 52 module strings plus 12 archive strings (six pairs) come before the first null.
	ASSERT_EQ(count, 52u + 12u);
	// The list ends with two nulls.
	EXPECT_EQ(modules[count + 1], nullptr);
	EXPECT_STREQ(modules[0], "669");
	// The provider returns its own copy of the list, not the static table.
	EXPECT_NE(modules[0], FileExtProvider::moduleExtensions[0]);
	const std::vector<std::string> archives(modules + 52, modules + 64);
	EXPECT_EQ(archives, (std::vector<std::string>{"gz", "GZIP Archive", "lha", "LHA Archive", "pp",
							"Powerpacker Archive", "umx", "Unreal Data File", "zip", "ZIP Archive", "mdz",
							"Zipped Module"}));

	const char* const* samples = provider.getSampleExtensions();
	// The sample list has two archive pairs after its first 10 strings, then two nulls.
	const std::vector<std::string> sampleTexts(samples + 10, samples + 14);
	EXPECT_EQ(sampleTexts, (std::vector<std::string>{"gz", "GZIP Archive", "pp", "Powerpacker Archive"}));
	EXPECT_EQ(samples[14], nullptr);
	EXPECT_EQ(samples[15], nullptr);
	// The color list is the static table, returned without archives appended.
	EXPECT_EQ(FileExtProvider::getColorExtensions(), FileExtProvider::colorExtensions);
}
