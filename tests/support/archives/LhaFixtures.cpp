/*
 * Collects the LHA fixtures: the committed archives read from the fixture directory, one archive
 * built in memory from stored members of header levels 0, 1 and 2, and every file in the
 * regressions subdirectory.
 */
#include "LhaFixtures.h"

#include "LhaHeaderBuilder.h"
#include "LhaTesting.h"
#include "support/files/TempDirectory.h"

#include <filesystem>

std::string lhaFixtureDirectory()
{
	return QB_LHA_FIXTURES;
}

std::vector<LhaFixture> lhaFixtures()
{
	std::vector<LhaFixture> fixtures;
	for (const char* file : {"lh0-level0.lzh", "lh0-level1.lzh", "lh0-level2.lzh", "lh1.lzh", "lh2.lzh", "lh3.lzh",
			 "lh4.lzh", "lh5-level0.lzh", "lh5-level1.lzh", "lh5-level2.lzh", "lh6.lzh", "lh7.lzh", "lzs.lzh",
			 "lz5.lzh", "lz4.lzh"})
		fixtures.push_back({file, readFileBytes(lhaFixtureDirectory() + "/" + file)});

	// The level-2 member carries three extended headers, plus the mode header that the builder
	// appends. The level-1 copy shares them. The level-0 member puts its mode into the UNIX tail
	// instead.
	LhaMemberSpec withExtended = storedMember(lhaTestText(700), 2);
	withExtended.mode = 0x81A4;
	withExtended.extended = {{0x01, {'n', 'a', 'm', 'e'}}, {0x02, {'d', 0xFF}}, {0x54, {1, 2, 3, 4}}};
	LhaMemberSpec levelOne = withExtended;
	levelOne.level = 1;
	LhaMemberSpec unixLevelZero = storedMember(lhaTestModule(1500));
	unixLevelZero.mode = 0x81A4;
	fixtures.push_back({"built levels", LhaHeaderBuilder::archive({unixLevelZero, levelOne, withExtended})});

	// Inputs that once broke the extractor, found by the fuzzer.
	std::error_code error;
	// This form of the iterator takes an error code, so a missing regressions directory throws
	// nothing and adds no fixtures.
	for (const auto& entry : std::filesystem::directory_iterator(lhaFixtureDirectory() + "/regressions", error))
		fixtures.push_back({entry.path().filename().string(), readFileBytes(entry.path().string())});
	return fixtures;
}
