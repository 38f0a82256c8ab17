// libFuzzer target: any bytes read as an LHA archive, and as the packed
// data of one of the nine methods (chosen by the first byte) behind a
// built header, must end with an output within the limits. With
// QB_FUZZ_SEEDS set to a directory, the LHA fixtures are written there as a
// starting corpus first.
#include "support/archives/LhaFixtures.h"
#include "support/archives/LhaHeaderBuilder.h"
#include "support/archives/LhaTesting.h"
#include "support/files/TempDirectory.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace
{
	// Small limits keep every run short.
	constexpr uint32_t MEMBER_LIMIT = 1 << 16;
	constexpr uint64_t TOTAL_LIMIT = 1 << 18;
	const char* const METHODS[] = {"-lh0-", "-lh1-", "-lh2-", "-lh3-", "-lh4-", "-lh5-", "-lzs-", "-lz5-", "-lz4-"};

	void expectBounded(const std::vector<uint8_t>& archive)
	{
		const LhaExtraction result = extractLha(archive, nullptr, MEMBER_LIMIT, TOTAL_LIMIT);
		if (result.output.size() > MEMBER_LIMIT)
			std::abort();
	}
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
	const char* directory = std::getenv("QB_FUZZ_SEEDS");
	if (!directory)
		return 0;
	for (const LhaFixture& fixture : lhaFixtures())
		TempDirectory::writeFile(std::string(directory) + "/" + fixture.name, fixture.bytes);
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	const std::vector<uint8_t> bytes(data, data + size);
	expectBounded(bytes);
	if (size == 0)
		return 0;
	LhaMemberSpec member;
	member.method = METHODS[data[0] % 9];
	member.packed.assign(data + 1, data + size);
	member.originalSize = (uint32_t)std::min<size_t>(8 * size + 256, MEMBER_LIMIT);
	expectBounded(LhaHeaderBuilder::archive({member}));
	return 0;
}
