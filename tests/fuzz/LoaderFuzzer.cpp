// libFuzzer target: identifies and loads arbitrary bytes from memory through
// the registry; a song that loads must be consistent. See the README for
// how to build and run it.
#include "ModuleLoading.h"
#include "SongConsistency.h"
#include "XModule.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	std::vector<qb_ubyte> header(XModule::IDENTIFY_HEADER_SIZE, 0);
	std::memcpy(header.data(), data, size < header.size() ? size : header.size());
	XModule::identifyModule(header.data());

	// One song for all inputs, as the editor reuses its song: every load
	// must start from whatever the last one left.
	static XModule* module = new XModule();
	std::vector<qb_ubyte> bytes(data, data + size);
	if (ModuleLoading::fromBytes(*module, bytes) == MODULE_LOAD_OK)
	{
		std::string problem = SongConsistency::problems(*module);
		if (!problem.empty())
		{
			std::fprintf(stderr, "inconsistent song: %s\n", problem.c_str());
			std::abort();
		}
	}
	return 0;
}
