// PowerPacker files: the decrunched data.
#ifndef QUIBBCOMPRESSION_DECOMPRESSORPP20_H
#define QUIBBCOMPRESSION_DECOMPRESSORPP20_H

#include "compression/DecompressorBase.h"

// identify checks for the leading PP20 word. Every hint is served. decompress refuses files larger
// than the output cap.
class DecompressorPP20 : public DecompressorBase
{
public:
	explicit DecompressorPP20(const UxString& filename) : DecompressorBase(filename) {}

	bool identify(XMFile& file) override;
	using DecompressorBase::identify;
	bool doesServeHint(Hints hint) override;
	const UxSimpleVector<Descriptor>& getDescriptors(Hints hint) override;
	bool decompress(const UxString& outFilename, Hints hint) override;
	// Returns a new heap object for the same file name, owned by the caller.
	DecompressorBase* clone() override { return new DecompressorPP20(filename); }
};

#endif
