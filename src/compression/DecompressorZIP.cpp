#include "compression/DecompressorZIP.h"

#include "compression/ZipExtractor.h"
#include "quibbplay/core/XMFile.h"

#include <cstring>
#include <strings.h>

namespace
{
	// The text from the last "." standing after the last "/" or "\", or "".
	const char* extensionOf(const char* name)
	{
		const char* dot = strrchr(name, '.');
		if (dot == nullptr || strchr(dot, '/') != nullptr || strchr(dot, '\\') != nullptr)
			return "";
		return dot;
	}
}

bool DecompressorZIP::identify(XMFile& file)
{
	const char* name = file.getFileName();
	const char* extension = extensionOf(name);
	if (strcasecmp(extension, ".ZIP") != 0 && strcasecmp(extension, ".MDZ") != 0)
		return false;
	qb_sint32 result = -1;
	return ZipExtractor(name).parseZip(result, false, nullptr) && result == ZipExtractor::ResultSuccess;
}

bool DecompressorZIP::doesServeHint(Hints hint)
{
	return servesModulesOnly(hint);
}

const UxSimpleVector<Descriptor>& DecompressorZIP::getDescriptors(Hints hint)
{
	describe("zip", "ZIP Archive");
	if (servesModulesOnly(hint))
		descriptors.add(new Descriptor("mdz", "Zipped Module"));
	return descriptors;
}

bool DecompressorZIP::decompress(const UxString& outFilename, Hints)
{
	qb_sint32 result = -1;
	return ZipExtractor(filename).parseZip(result, true, outFilename) && result == ZipExtractor::ResultSuccess;
}
