/*
 * Recognises and unpacks LHA archives through CLhaArchive, which reads the file through an
 * XMFileStreamer. Unpacking extracts into the archive's memory first. The output file is created
 * only after the extracted bytes pass the notifier's identify check, so a rejected member leaves
 * no file.
 */
#include "compression/DecompressorLHA.h"

#include "compression/CappedOutput.h"
#include "compression/LhaArchive.h"
#include "compression/ModuleIdentifyNotifier.h"
#include "compression/XMFileStreamer.h"

namespace
{
	// LHA headers hold 32-bit offsets and sizes: a larger file is no archive
	// this reader can walk.
	bool walkable(XMFile& file)
	{
		return file.size() <= UINT32_MAX;
	}
}

bool DecompressorLHA::identify(XMFile& file)
{
	if (!walkable(file))
		return false;
	// Rewinds, because an earlier identify on the same file may have moved its position.
	file.seek(0);
	XMFileStreamer streamer(file);
	return CLhaArchive(streamer, (qb_uint32)file.size(), nullptr).IsArchive();
}

bool DecompressorLHA::doesServeHint(Hints hint)
{
	return servesModulesOnly(hint);
}

const UxSimpleVector<Descriptor>& DecompressorLHA::getDescriptors(Hints)
{
	return describe("lha", "LHA Archive");
}

bool DecompressorLHA::decompress(const UxString& outFilename, Hints)
{
	XMFile in(filename);
	if (!in.isOpen() || !walkable(in))
		return false;
	XMFileStreamer streamer(in);
	const ModuleIdentifyNotifier notifier;
	CLhaArchive archive(streamer, (qb_uint32)in.size(), &notifier);
	if (!archive.IsArchive() || !archive.ExtractFile() ||
		!notifier.identify(archive.getOutput(), archive.getOutputSize()))
		return false;
	CappedOutput out(outFilename);
	// A failed write sets the failure flag, so close returns false.
	out.write(archive.getOutput(), archive.getOutputSize());
	return out.close();
}
