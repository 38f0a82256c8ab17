// LHA archives: the first member that is a module.
#ifndef QUIBBCOMPRESSION_DECOMPRESSORLHA_H
#define QUIBBCOMPRESSION_DECOMPRESSORLHA_H

#include "compression/DecompressorBase.h"

// Decompressor for LHA archives. Its methods are declared here and defined elsewhere, and clone
// gives a fresh object for the same file name.
class DecompressorLHA : public DecompressorBase
{
public:
	explicit DecompressorLHA(const UxString& filename) : DecompressorBase(filename) {}

	// The using declaration keeps the base class's other identify overloads visible beside this
	// override.
	bool identify(XMFile& file) override;
	using DecompressorBase::identify;
	bool doesServeHint(Hints hint) override;
	const UxSimpleVector<Descriptor>& getDescriptors(Hints hint) override;
	bool decompress(const UxString& outFilename, Hints hint) override;
	// Returns a new object on the heap, which the caller then owns.
	DecompressorBase* clone() override { return new DecompressorLHA(filename); }
};

#endif
