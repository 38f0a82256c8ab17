// Stands for every registered decompressor: the first that recognises a
// file unpacks it, and a failed unpacking (memory running out included)
// leaves no output file.
#ifndef QUIBBCOMPRESSION_DECOMPRESSOR_H
#define QUIBBCOMPRESSION_DECOMPRESSOR_H

#include "compression/DecompressorBase.h"

class Decompressor : public DecompressorBase
{
public:
	explicit Decompressor(const UxString& filename);

	bool identify(XMFile& file) override;
	using DecompressorBase::identify;
	bool doesServeHint(Hints hint) override;
	// Every serving decompressor's pairs, sorted by description.
	const UxSimpleVector<Descriptor>& getDescriptors(Hints hint) override;
	bool decompress(const UxString& outFilename, Hints hint) override;
	void setFilename(const UxString& filename) override;
	DecompressorBase* clone() override;

	// The prototypes, in the order that decides which decompressor handles
	// a file more than one recognises: GZIP, LHA, PP20, UMX, ZIP.
	static const UxSimpleVector<DecompressorBase>& decompressorList();

private:
	UxSimpleVector<DecompressorBase> decompressors;

	void adjustFilenames(const UxString& filename);
	// The first decompressor that recognises the file unpacks it.
	bool unpackWithFirst(const UxString& outFilename, Hints hint);
};

#endif
