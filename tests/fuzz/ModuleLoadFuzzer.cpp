// libFuzzer target: any bytes loaded as a module from memory must give a
// clean result and, on success, a consistent song. With QB_FUZZ_SEEDS set
// to a directory, the reader fixtures (and the files no reader takes) are written there as a starting
// corpus first.
#include "support/formats/ReaderFixtures.h"
#include "support/formats/ReaderTestSupport.h"
#include "support/files/TempDirectory.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
	const char* directory = std::getenv("QB_FUZZ_SEEDS");
	if (!directory)
		return 0;
	int index = 0;
	for (const ReaderFixture& fixture : everyFixture())
		TempDirectory::writeFile(std::string(directory) + "/fixture" + std::to_string(index++), fixture.bytes);
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if (!loadsCleanly(std::vector<uint8_t>(data, data + size)))
		std::abort();
	return 0;
}
