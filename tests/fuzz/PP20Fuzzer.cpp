// libFuzzer target: any bytes decrunched as a PowerPacker file in memory
// must give 0 or exactly the announced length.
#include "compression/PP20.h"

#include "UnpackFuzzSeeds.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
	writeUnpackSeeds([](const std::string&) { return std::vector<uint8_t>(); });
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	PP20 pp;
	qb_ubyte* output = nullptr;
	const qb_uint32 length = pp.decompress(data, (qb_uint32)size, &output);
	if ((length == 0) != (output == nullptr) || (length > 0 && length != ((uint32_t)data[size - 4] << 16 |
		(uint32_t)data[size - 3] << 8 | data[size - 2])))
		std::abort();
	delete[] output;
	return 0;
}
