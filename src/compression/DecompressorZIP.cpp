/*
 * Recognises ZIP and MDZ files first by their extension, compared without regard to case, and then
 * by a trial parse with ZipExtractor. decompress runs the parse again, this time with extraction
 * into the output name. Both count as success only when parseZip returns true and reports
 * ResultSuccess.
 */
#include "compression/DecompressorZIP.h"

#include "compression/ZipExtractor.h"
#include "quibbplay/core/XMFile.h"
#include "base/UxTools.h"

#include <strings.h>

bool DecompressorZIP::identify(XMFile& file)
{
	const char* name = file.getFileName();
	const char* extension = UxTools::getFileExtension(name);
	// Any other extension is refused before the file is opened for parsing.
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
	// The MDZ entry is offered only for hints that ask for modules.
	if (servesModulesOnly(hint))
		descriptors.add(new Descriptor("mdz", "Zipped Module"));
	return descriptors;
}

bool DecompressorZIP::decompress(const UxString& outFilename, Hints)
{
	qb_sint32 result = -1;
	return ZipExtractor(filename).parseZip(result, true, outFilename) && result == ZipExtractor::ResultSuccess;
}
