// Writes the unpacking fixtures (PP20, gzip, UMX, ZIP) as a starting corpus
// to the directory QB_FUZZ_SEEDS names, each behind the first byte the
// decompressor fuzzer reads as its file-name choice.
#ifndef QUIBBTESTS_UNPACKFUZZSEEDS_H
#define QUIBBTESTS_UNPACKFUZZSEEDS_H

#include "support/files/TempDirectory.h"
#include "support/archives/UnpackFixtures.h"

#include <cstdlib>
#include <string>

// `prefix(name)` gives the bytes written before a fixture's own.
template<class Prefix>
void writeUnpackSeeds(Prefix prefix)
{
	const char* directory = std::getenv("QB_FUZZ_SEEDS");
	if (!directory)
		return;
	for (const UnpackFixture& fixture : unpackFixtures())
	{
		std::vector<uint8_t> bytes = prefix(fixture.name);
		bytes.insert(bytes.end(), fixture.bytes.begin(), fixture.bytes.end());
		TempDirectory::writeFile(std::string(directory) + "/" + fixture.name, bytes);
	}
}

#endif
