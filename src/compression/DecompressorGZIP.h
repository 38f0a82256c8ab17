// gzip files: the whole decompressed stream. A stored name is never used.
#ifndef QUIBBCOMPRESSION_DECOMPRESSORGZIP_H
#define QUIBBCOMPRESSION_DECOMPRESSORGZIP_H

#include "compression/DecompressorBase.h"

class DecompressorGZIP : public DecompressorBase
{
public:
	explicit DecompressorGZIP(const UxString& filename) : DecompressorBase(filename) {}

	bool identify(XMFile& file) override;
	using DecompressorBase::identify;
	// Every hint is served, so this format's descriptors are offered for any kind of file.
	bool doesServeHint(Hints hint) override;
	const UxSimpleVector<Descriptor>& getDescriptors(Hints hint) override;
	bool decompress(const UxString& outFilename, Hints hint) override;
	// The clone copies only the file name; its descriptor list starts empty until getDescriptors
	// fills it.
	DecompressorBase* clone() override { return new DecompressorGZIP(filename); }
};

#endif
