// PowerPacker files from our test cruncher, read by programs nobody here
// wrote: ancient decrunches them to our bytes, openmpt123 and xmp load the
// crunched module with its title; both name an Unreal package as they name
// the module we unpack from it.
#include "compression/Decompressor.h"

#include "support/archives/ArchiveFixtures.h"
#include "support/archives/PP20Cruncher.h"
#include "support/formats/ReaderFixtures.h"
#include "support/formats/SampleTesting.h"
#include "support/files/TempDirectory.h"
#include "support/archives/UmxBuilder.h"

#include <gtest/gtest.h>

namespace
{
	// Unpacks path with our Decompressor into the file "ours" in dir and returns that file's
	// bytes. A failed decompress is recorded as a non-fatal failure, and the file is read anyway.
	std::vector<uint8_t> ourUnpack(const TempDirectory& dir, const std::string& path)
	{
		// Every call writes the same name, so a later call in the same directory replaces the
		// earlier output.
		const std::string output = dir.file("ours");
		EXPECT_TRUE(Decompressor(path.c_str()).decompress(output.c_str(), DecompressorBase::HintModules));
		return readFileBytes(output);
	}
}

TEST(UnpackPeer, AncientDecrunchesToOurBytes)
{
	if (!toolAvailable("ancient"))
		GTEST_SKIP() << "ancient is not installed";
	TempDirectory dir;
	int index = 0;
	// Each preset crunches both a module and seeded generated data, so ancient meets several
	// efficiencies and kinds of input.
	for (const PP20Efficiency& efficiency : PP20_PRESETS)
		for (const std::vector<uint8_t>& data : {tuneModule(), pp20SeededData(20000, 5)})
		{
			SCOPED_TRACE(index);
			// index counts preset and data pairs, which gives each crunched file its own name and
			// each trace its own number.
			const std::string name = "file" + std::to_string(index++) + ".pp";
			const std::string path = writeFileIn(dir, name, pp20Crunch(data, efficiency));
			ASSERT_TRUE(runIn(dir, "ancient decompress " + name + " peer.bin"));
			// Both ancient's output and ours must equal the original bytes, not merely each other.
			EXPECT_EQ(readFileBytes(dir.file("peer.bin")), data);
			EXPECT_EQ(ourUnpack(dir, path), data);
		}
}

TEST(UnpackPeer, PlayersLoadTheCrunchedModule)
{
	if (!toolAvailable("openmpt123") || !toolAvailable("xmp"))
		GTEST_SKIP() << "openmpt123 or xmp is not installed";
	TempDirectory dir;
	const std::string path = writeFileIn(dir, "tune.pp", pp20Crunch(tuneModule()));
	const std::string info = commandOutput("openmpt123 --info '" + path + "'");
	EXPECT_NE(info.find("PowerPack PP20"), std::string::npos) << info;
	EXPECT_NE(info.find("Title......: tune"), std::string::npos) << info;
	// stderr is merged into the captured text so that xmp's report is found whichever stream it
	// uses.
	const std::string xmp = commandOutput("xmp --load-only '" + path + "' 2>&1 | cat");
	EXPECT_NE(xmp.find("Module name  : tune"), std::string::npos) << xmp;
}

TEST(UnpackPeer, PlayersNameTheUnrealPackageAsWeUnpackIt)
{
	if (!toolAvailable("openmpt123") || !toolAvailable("xmp"))
		GTEST_SKIP() << "openmpt123 or xmp is not installed";
	TempDirectory dir;
	// Joins xmp's "Module name" line with openmpt123's "Title" line, so one string comparison
	// covers both players.
	const auto moduleName = [](const std::string& path) {
		const std::string xmp = commandOutput("xmp --load-only '" + path + "' 2>&1 | grep 'Module name'");
		const std::string openmpt = commandOutput("openmpt123 --info '" + path + "' 2>&1 | grep Title");
		return xmp + openmpt;
	};
	const std::pair<std::string, std::vector<uint8_t>> modules[] = {
		{"MOD", tuneModule()}, {"S3M", readerFixtureBytes("S3M")}, {"XM", readerFixtureBytes("XM 0x104")}};
	for (const auto& [format, module] : modules)
	{
		SCOPED_TRACE(format);
		// Each format overwrites music.umx and unpacked from the previous round in the same
		// directory.
		const std::string package = writeFileIn(dir, "music.umx", umxPackage(module, "music", format));
		const std::string unpacked = writeFileIn(dir, "unpacked", ourUnpack(dir, package));
		const std::string names = moduleName(package);
		// Both players must report a name; otherwise two empty outputs would still pass the
		// equality below.
		EXPECT_NE(names.find("Module name"), std::string::npos) << names;
		EXPECT_NE(names.find("Title"), std::string::npos) << names;
		EXPECT_EQ(names, moduleName(unpacked));
	}
}
