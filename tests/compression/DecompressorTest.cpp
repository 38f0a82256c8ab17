// The composite decompressor and its five front ends: descriptor lists,
// recognition, unpacking to the caller's path only, and no output file
// after any failure.
#include "compression/Decompressor.h"
#include "compression/DecompressorUMX.h"

#include "compression/CappedOutput.h"
#include "support/archives/ArchiveFixtures.h"
#include "support/archives/LhaHeaderBuilder.h"
#include "support/archives/PP20Cruncher.h"
#include "support/files/MemoryFile.h"
#include "support/files/TempDirectory.h"
#include "support/archives/UmxBuilder.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

namespace
{
	using Pairs = std::vector<std::pair<std::string, std::string>>;

	// Builds a composite with an empty path only to read its merged descriptor list for a hint,
	// flattened into (extension, description) pairs.
	Pairs descriptorsOf(DecompressorBase::Hints hint)
	{
		Decompressor composite("");
		const UxSimpleVector<Descriptor>& list = composite.getDescriptors(hint);
		Pairs pairs;
		for (ux_int32 i = 0; i < list.size(); i++)
			pairs.emplace_back(list.get(i)->extension.getStrBuffer(), list.get(i)->description.getStrBuffer());
		return pairs;
	}

	class DecompressorTest : public ::testing::Test
	{
	protected:
		TempDirectory work;
		TempDirectory out;

		// Every unpack in a test writes this one path, so a later call overwrites it or, on
		// failure, must leave it absent.
		std::string output() const { return out.file("unpacked"); }

		// Unpacks through the composite; a failure must leave no file.
		bool unpack(const std::string& path, DecompressorBase::Hints hint = DecompressorBase::HintModules)
		{
			// After every call the output exists exactly when decompress returned true.
			const bool ok = Decompressor(path.c_str()).decompress(output().c_str(), hint);
			EXPECT_EQ(fileExists(output()), ok);
			// The output directory may hold nothing but that file, so no temporary file or stored
			// name lands beside it.
			EXPECT_TRUE(out.entries().empty() || out.entries() == std::vector<std::string>{"unpacked"});
			return ok;
		}

		bool recognised(const std::string& path) { return Decompressor(path.c_str()).identify(); }

		std::vector<uint8_t> unpacked() const { return readFileBytes(output()); }
	};
}

TEST(DecompressorRegistryTest, DescriptorsSortedByDescription)
{
	// The list is ordered by description in byte order, which is why "ZIP Archive" comes before
	// "Zipped Module" ('I' sorts below 'i'). The extensions come out in a different order from the
	// descriptions.
	const Pairs modules = {{"gz", "GZIP Archive"}, {"lha", "LHA Archive"}, {"pp", "Powerpacker Archive"},
		{"umx", "Unreal Data File"}, {"zip", "ZIP Archive"}, {"mdz", "Zipped Module"}};
	EXPECT_EQ(descriptorsOf(DecompressorBase::HintModules), modules);
	EXPECT_EQ(descriptorsOf(DecompressorBase::HintAll), modules);
	const Pairs samples = {{"gz", "GZIP Archive"}, {"pp", "Powerpacker Archive"}};
	EXPECT_EQ(descriptorsOf(DecompressorBase::HintSamples), samples);
	EXPECT_TRUE(Decompressor("").doesServeHint(DecompressorBase::HintTracks));
	const UxSimpleVector<DecompressorBase>& prototypes = Decompressor::decompressorList();
	// Five prototypes make up the composite; the first offers "gz" first, and the fifth offers
	// exactly one descriptor for samples.
	ASSERT_EQ(prototypes.size(), 5);
	EXPECT_EQ(prototypes.get(0)->getDescriptors(DecompressorBase::HintAll).get(0)->extension, "gz");
	EXPECT_EQ(prototypes.get(4)->getDescriptors(DecompressorBase::HintSamples).size(), 1);
}

// With a stored name or without one (gzip -n, or fed from a pipe); flags
// gzip reserves make no gzip file.
TEST_F(DecompressorTest, GzipWithOrWithoutAStoredName)
{
	if (!toolAvailable("gzip"))
		GTEST_SKIP() << "gzip is not installed";
	writeFileIn(work, "tune.mod", tuneModule());
	ASSERT_TRUE(runIn(work, "gzip -c tune.mod > named.gz && gzip -nc tune.mod > plain.gz && gzip -c < tune.mod > stdin.gz"));
	ASSERT_TRUE(runIn(work, "gzip -dc named.gz > peer.mod"));
	ASSERT_EQ(readFileBytes(work.file("peer.mod")), tuneModule());
	for (const char* name : {"named.gz", "plain.gz", "stdin.gz"})
	{
		SCOPED_TRACE(name);
		EXPECT_TRUE(recognised(work.file(name)));
		EXPECT_TRUE(unpack(work.file(name)));
		EXPECT_EQ(unpacked(), tuneModule());
	}
	std::vector<uint8_t> reserved = readFileBytes(work.file("plain.gz"));
	// Byte 3 of a gzip header is its flag byte, which is 0 for output from -n. Setting 0x20 turns
	// on a bit that gzip reserves, and the file must then not be recognised.
	ASSERT_EQ(reserved[3], 0);
	reserved[3] = 0x20;
	EXPECT_FALSE(recognised(writeFileIn(work, "reserved.gz", reserved)));
}

TEST_F(DecompressorTest, DamagedOrHostileGzipLeavesNoFile)
{
	if (!toolAvailable("gzip"))
		GTEST_SKIP() << "gzip is not installed";
	writeFileIn(work, "tune.mod", tuneModule());
	std::vector<uint8_t> bomb = tuneModule();
	// Seventy million zero bytes compress into a small file, which the test expects the output cap
	// to refuse when unpacked.
	bomb.resize(70 * 1000 * 1000, 0);
	writeFileIn(work, "bomb.mod", bomb);
	ASSERT_TRUE(runIn(work, "gzip -c tune.mod > tune.gz && gzip -c bomb.mod > bomb.gz && rm bomb.mod"));
	const std::vector<uint8_t> good = readFileBytes(work.file("tune.gz"));
	// Cutting 20 bytes removes the end of the stream. The gzip trailer is a 4-byte CRC-32 and then
	// a 4-byte size, so size - 8 is the first CRC byte.
	std::vector<uint8_t> truncated(good.begin(), good.end() - 20);
	std::vector<uint8_t> crcFlipped = good;
	crcFlipped[good.size() - 8] ^= 0xFF;
	for (const auto& damaged : {std::make_pair("cut.gz", truncated), std::make_pair("crc.gz", crcFlipped)})
	{
		SCOPED_TRACE(damaged.first);
		EXPECT_FALSE(unpack(writeFileIn(work, damaged.first, damaged.second)));
	}
	EXPECT_FALSE(unpack(work.file("bomb.gz")));
	// A stored name that climbs out of the directory is never used.
	std::vector<uint8_t> evil(good.begin(), good.begin() + 10);
	const std::string name = "../../evil.mod";
	evil.insert(evil.end(), name.begin(), name.end() + 1);
	evil.insert(evil.end(), good.begin() + 10 + std::string("tune.mod").size() + 1, good.end());
	const std::vector<std::string> before = work.entries();
	EXPECT_TRUE(unpack(writeFileIn(work, "evil.gz", evil)));
	EXPECT_EQ(unpacked(), tuneModule());
	// The work directory gains only evil.gz itself; the unpacked data goes to the output path
	// alone.
	EXPECT_EQ(work.entries().size(), before.size() + 1);
}

TEST_F(DecompressorTest, ZipByNameOnly)
{
	if (!toolAvailable("zip") || !toolAvailable("gzip"))
		GTEST_SKIP() << "zip or gzip is not installed";
	writeFileIn(work, "readme.txt", readmeText());
	writeFileIn(work, "song.mod", tuneModule());
	ASSERT_TRUE(runIn(work, "zip -q song.zip readme.txt song.mod && cp song.zip song.bin && gzip -c song.mod > gz.zip"));
	EXPECT_TRUE(unpack(work.file("song.zip")));
	EXPECT_EQ(unpacked(), tuneModule());
	// The same zip bytes under a .bin name are not recognised, so zip is chosen by extension.
	EXPECT_FALSE(recognised(work.file("song.bin")));
	EXPECT_FALSE(unpack(work.file("song.bin")));
	// A gzip file named .zip goes to the gzip front end, first in order.
	EXPECT_TRUE(unpack(work.file("gz.zip")));
	EXPECT_EQ(unpacked(), tuneModule());
}

TEST_F(DecompressorTest, PowerPackedModule)
{
	// A PowerPacker file unpacks under the samples hint. Altering two bytes near the end of the
	// crunched data must make the unpack fail.
	const std::string path = writeFileIn(work, "tune.pp", pp20Crunch(tuneModule()));
	EXPECT_TRUE(unpack(path, DecompressorBase::HintSamples));
	EXPECT_EQ(unpacked(), tuneModule());
	std::vector<uint8_t> damaged = pp20Crunch(tuneModule());
	damaged[damaged.size() - 1] = 40;
	damaged[damaged.size() - 5] ^= 0x55;
	EXPECT_FALSE(unpack(writeFileIn(work, "bad.pp", damaged)));
}

TEST_F(DecompressorTest, LhaFirstModuleMember)
{
	// The first member is text, so the module comes from the second. An archive holding only text
	// is still recognised but yields nothing.
	const std::vector<uint8_t> archive = LhaHeaderBuilder::archive(
		{storedMember(readmeText()), storedMember(tuneModule())});
	EXPECT_TRUE(unpack(writeFileIn(work, "tune.lha", archive)));
	EXPECT_EQ(unpacked(), tuneModule());
	const std::string textOnly = writeFileIn(work, "text.lha", LhaHeaderBuilder::archive({storedMember(readmeText())}));
	EXPECT_TRUE(recognised(textOnly));
	EXPECT_FALSE(unpack(textOnly));
}

TEST_F(DecompressorTest, UmxPackageToItsEnd)
{
	const std::vector<uint8_t> package = umxPackage(tuneModule());
	EXPECT_TRUE(unpack(writeFileIn(work, "tune.umx", package)));
	EXPECT_EQ(unpacked(), tuneModule());
	// The UMX front end refuses the instruments hint, and a package that holds text instead of a
	// module fails.
	EXPECT_FALSE(unpack(work.file("tune.umx"), DecompressorBase::HintInstruments));
	EXPECT_FALSE(unpack(writeFileIn(work, "text.umx", umxPackage(readmeText()))));
}

TEST_F(DecompressorTest, UmxScanFindsTheModuleStart)
{
	struct ScanCase
	{
		const char* name;
		std::string signature;
		size_t at;
		size_t start;
	};
	// Each case puts a signature at an offset in blanks and gives where the unpacked module must
	// start. "SCRM" at 100 gives 56, 44 bytes earlier. "M.K." at 1200 gives 120, 1080 bytes
	// earlier. "IMPM" and "Extended Module:" start where they are found.
	const ScanCase cases[] = {
		{"SCRM", "SCRM", 100, 56},
		{"Extended Module", "Extended Module:", 0, 0},
		{"M.K.", "M.K.", 1200, 120},
		{"IMPM", "IMPM", 300, 300},
		{"SCRM too early", "SCRM", 44, 0},
		{"beyond the scan", "IMPM", 1500, 0},
	};
	for (const ScanCase& scan : cases)
	{
		SCOPED_TRACE(scan.name);
		std::vector<uint8_t> package(3000, 0x20);
		std::copy(scan.signature.begin(), scan.signature.end(), package.begin() + (long)scan.at);
		const std::string path = writeFileIn(work, "scan.umx", package);
		DecompressorUMX umx(path.c_str());
		const bool found = umx.decompress(output().c_str(), DecompressorBase::HintAll);
		// A signature is found unless it sits at 44 or at or beyond SCAN_SIZE.
		EXPECT_EQ(found, scan.at != 44 && scan.at < DecompressorUMX::SCAN_SIZE);
		if (found)
		{
			EXPECT_EQ(unpacked(), std::vector<uint8_t>(package.begin() + (long)scan.start, package.end()));
		}
		// Removing the output keeps a found case from leaving a file for the next case.
		DecompressorBase::removeFile(output().c_str());
	}
}

TEST_F(DecompressorTest, NothingRecognisedRemovesTheOutput)
{
	// A stale output file exists before each call, and every failure must remove it: unrecognised
	// text, a missing file, and a two-byte "PP" file.
	TempDirectory::writeFile(output(), {1, 2, 3});
	EXPECT_FALSE(unpack(writeFileIn(work, "readme.txt", readmeText())));
	EXPECT_FALSE(unpack(work.file("missing.gz")));
	EXPECT_FALSE(unpack(writeFileIn(work, "tiny.pp", {'P', 'P'})));
}

// A package is measured in 64 bits: one larger than the output cap is
// refused before its output file is made, also where its size taken
// modulo 2^32 would pass. The files are sparse.
TEST_F(DecompressorTest, UmxPackageBeyondTheCapIsRefusedAtOnce)
{
	const std::vector<uint8_t> package = umxPackage(tuneModule());
	const std::string path = writeFileIn(work, "huge.umx", package);
	// truncate grows the file sparsely. 4 GiB is 2^32, so 4 * gib + wrapsSmall taken modulo 2^32
	// is the package size plus 4096, a size that alone would pass; 16 GiB wraps the same way.
	const qb_uint64 gib = (qb_uint64)1 << 30;
	const qb_uint64 wrapsSmall = package.size() + 4096;
	for (qb_uint64 size : {CappedOutput::MAX_OUTPUT_SIZE + 4096, 4 * gib + wrapsSmall, 16 * gib + wrapsSmall})
	{
		SCOPED_TRACE(size);
		ASSERT_EQ(::truncate(path.c_str(), (off_t)size), 0);
		EXPECT_FALSE(DecompressorUMX(path.c_str()).decompress(output().c_str(), DecompressorBase::HintModules));
		// Each oversized package is refused before its output file is created.
		EXPECT_FALSE(fileExists(output()));
	}
}

// The copy ends at the first write that fails and reads no further.
TEST(CappedOutputTest, FailedWriteStopsTheCopy)
{
	TempDirectory out;
	MemoryFile in(std::vector<qb_ubyte>(16 * CappedOutput::COPY_PIECE, 7));
	// While full is in scope, the test expects the first write to fail. The input has then been
	// read exactly one COPY_PIECE, and close reports failure too.
	FileSizeLimit full(100);
	CappedOutput output(out.file("copy").c_str());
	ASSERT_TRUE(output.isOpen());
	EXPECT_FALSE(output.copyRest(in));
	EXPECT_EQ(in.pos(), CappedOutput::COPY_PIECE);
	EXPECT_FALSE(output.close());
}

TEST(CappedOutputTest, CopiesTheRestOfTheFile)
{
	TempDirectory out;
	// Two full pieces plus 5 bytes make the last read partial, and the i * 7 pattern shows any
	// byte that is misplaced.
	std::vector<qb_ubyte> bytes(2 * CappedOutput::COPY_PIECE + 5);
	for (size_t i = 0; i < bytes.size(); i++)
		bytes[i] = (qb_ubyte)(i * 7);
	// The input starts at position 3, so copyRest must copy from there: all but the first three
	// bytes.
	MemoryFile in(bytes, 3);
	CappedOutput output(out.file("copy").c_str());
	EXPECT_TRUE(output.copyRest(in));
	EXPECT_TRUE(output.close());
	EXPECT_EQ(readFileBytes(out.file("copy")), std::vector<qb_ubyte>(bytes.begin() + 3, bytes.end()));
}
