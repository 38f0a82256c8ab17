#include "compression/DecompressorLHA.h"

#include "compression/CappedOutput.h"
#include "compression/LhaArchive.h"
#include "compression/ModuleIdentifyNotifier.h"
#include "compression/XMFileStreamer.h"

bool DecompressorLHA::identify(XMFile& file)
{
	file.seek(0);
	XMFileStreamer streamer(file);
	return CLhaArchive(streamer, file.size(), nullptr).IsArchive();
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
	if (!in.isOpen())
		return false;
	XMFileStreamer streamer(in);
	const ModuleIdentifyNotifier notifier;
	CLhaArchive archive(streamer, in.size(), &notifier);
	if (!archive.IsArchive() || !archive.ExtractFile() ||
		!notifier.identify(archive.getOutput(), archive.getOutputSize()))
		return false;
	CappedOutput out(outFilename);
	out.write(archive.getOutput(), archive.getOutputSize());
	return out.close();
}
