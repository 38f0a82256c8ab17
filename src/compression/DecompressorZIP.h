// ZIP archives and MDZ zipped modules, known by their name's extension:
// the first member that is a module.
#ifndef QUIBBCOMPRESSION_DECOMPRESSORZIP_H
#define QUIBBCOMPRESSION_DECOMPRESSORZIP_H

#include "compression/DecompressorBase.h"

class DecompressorZIP : public DecompressorBase
{
public:
	explicit DecompressorZIP(const UxString& filename) : DecompressorBase(filename) {}

	bool identify(XMFile& file) override;
	using DecompressorBase::identify;
	bool doesServeHint(Hints hint) override;
	const UxSimpleVector<Descriptor>& getDescriptors(Hints hint) override;
	bool decompress(const UxString& outFilename, Hints hint) override;
	DecompressorBase* clone() override { return new DecompressorZIP(filename); }
};

#endif
