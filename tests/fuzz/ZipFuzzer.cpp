// libFuzzer target: any bytes parsed as a ZIP archive with extraction into
// a temporary directory must end with no open handle and at most the one
// output file, within the cap.
#include "compression/CappedOutput.h"
#include "compression/ZipExtractor.h"

#include "UnpackFuzzSeeds.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
	writeUnpackSeeds([](const std::string&) { return std::vector<uint8_t>(); });
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	TempDirectory dir;
	const std::string archive = writeFileIn(dir, "in.zip", std::vector<uint8_t>(data, data + size));
	qb_sint32 result = -1;
	ZipExtractor(archive.c_str()).parseZip(result, true, dir.file("out").c_str());
	const std::vector<std::string> entries = dir.entries();
	if (ZipExtractor::openHandleCount() != 0 || entries.size() > 2 ||
		readFileBytes(dir.file("out")).size() > CappedOutput::MAX_OUTPUT_SIZE)
		std::abort();
	return 0;
}
