/*
 * Opens the file and streams it into the extractor without explicit size limits. Output is copied
 * whenever getOutput returns a buffer, even if extraction failed. A file that cannot be opened
 * leaves every field false or empty.
 */
#include "LhaFileExtraction.h"

#include "compression/XMFileStreamer.h"
#include "quibbplay/core/XMFile.h"

LhaExtraction extractLhaFile(const std::string& path, const CLhaArchive::IDNotifier* notifier)
{
	LhaExtraction result;
	XMFile file(path.c_str());
	if (!file.isOpen())
		return result;
	XMFileStreamer streamer(file);
	CLhaArchive lha(streamer, file.size(), notifier);
	result.isArchive = lha.IsArchive();
	result.extracted = lha.ExtractFile();
	if (lha.getOutput())
		result.output.assign(lha.getOutput(), lha.getOutput() + lha.getOutputSize());
	return result;
}
