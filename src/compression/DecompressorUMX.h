// Unreal packages: the module embedded in the package, found by its
// signature in the first 1500 bytes and copied to the package's end.
#ifndef QUIBBCOMPRESSION_DECOMPRESSORUMX_H
#define QUIBBCOMPRESSION_DECOMPRESSORUMX_H

#include "compression/DecompressorBase.h"

class DecompressorUMX : public DecompressorBase
{
public:
	explicit DecompressorUMX(const UxString& filename) : DecompressorBase(filename) {}

	bool identify(XMFile& file) override;
	using DecompressorBase::identify;
	bool doesServeHint(Hints hint) override;
	const UxSimpleVector<Descriptor>& getDescriptors(Hints hint) override;
	bool decompress(const UxString& outFilename, Hints hint) override;
	DecompressorBase* clone() override { return new DecompressorUMX(filename); }

	static constexpr qb_uint32 BUFFER_SIZE = 65536;
	static constexpr qb_uint32 SCAN_SIZE = 1500;
};

#endif
