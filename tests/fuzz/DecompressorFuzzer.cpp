// libFuzzer target: the first byte picks the file's name (.gz, .zip, .mdz,
// .umx, .lha, .pp or none), the rest is the file; identification,
// unpacking through the composite and file identification must end
// cleanly: output within the cap and no file after a failure.
#include "compression/CappedOutput.h"
#include "compression/Decompressor.h"
#include "editing/FileIdentificator.h"

#include "UnpackFuzzSeeds.h"

namespace
{
	const char* const NAMES[] = {"in.gz", "in.zip", "in.mdz", "in.umx", "in.lha", "in.pp", "in"};
	constexpr size_t NAME_COUNT = sizeof(NAMES) / sizeof(NAMES[0]);
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
	writeUnpackSeeds([](const std::string& name) {
		const std::string extension = name.substr(name.find('.'));
		for (size_t i = 0; i < NAME_COUNT; i++)
			if (std::string(NAMES[i]).substr(2) == extension)
				return std::vector<uint8_t>{(uint8_t)i};
		return std::vector<uint8_t>{(uint8_t)(NAME_COUNT - 1)};
	});
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if (size == 0)
		return 0;
	TempDirectory dir;
	const std::string path = writeFileIn(dir, NAMES[data[0] % NAME_COUNT], std::vector<uint8_t>(data + 1, data + size));
	const std::string output = dir.file("out");
	Decompressor decompressor(path.c_str());
	decompressor.identify();
	const bool ok = decompressor.decompress(output.c_str(), DecompressorBase::HintModules);
	FileIdentificator(path.c_str()).getFileType();
	if (fileExists(output) != ok || readFileBytes(output).size() > CappedOutput::MAX_OUTPUT_SIZE)
		std::abort();
	return 0;
}
