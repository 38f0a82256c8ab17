// A decompressor of one container format: recognises a file, names the
// formats it offers in file dialogs and unpacks the file to the caller's
// output path (the only file it writes; names stored inside archives are
// never used as paths).
#ifndef QUIBBCOMPRESSION_DECOMPRESSORBASE_H
#define QUIBBCOMPRESSION_DECOMPRESSORBASE_H

#include "compression/Descriptor.h"
#include "quibbplay/core/BasicTypes.h"

class XMFile;

class DecompressorBase
{
public:
	// The kind of file the caller wants (the kinds of the file-extension
	// lists).
	enum Hints
	{
		HintAll = 0,
		HintModules = 1,
		HintInstruments = 2,
		HintSamples = 3,
		HintPatterns = 4,
		HintTracks = 5
	};

	explicit DecompressorBase(const UxString& filename) : filename(filename) {}
	virtual ~DecompressorBase() = default;

	DecompressorBase(const DecompressorBase&) = delete;
	DecompressorBase& operator=(const DecompressorBase&) = delete;

	virtual bool identify(XMFile& file) = 0;
	// Opens the own file and identifies it.
	virtual bool identify();
	virtual bool doesServeHint(Hints hint) = 0;
	// The object's own list, valid until the next call.
	virtual const UxSimpleVector<Descriptor>& getDescriptors(Hints hint) = 0;
	virtual bool decompress(const UxString& outFilename, Hints hint) = 0;
	virtual void setFilename(const UxString& filename);
	virtual DecompressorBase* clone() = 0;

	static bool removeFile(const UxString& filename);

protected:
	UxString filename;
	UxSimpleVector<Descriptor> descriptors;

	// Replaces the own list with one pair.
	const UxSimpleVector<Descriptor>& describe(const char* extension, const char* description);
	// Whether the file is at least four bytes long and its first little-endian
	// 32-bit word is `signature` in the bits of `mask`.
	static bool startsWith(XMFile& file, qb_uint32 signature, qb_uint32 mask = 0xFFFFFFFF);
	static bool servesModulesOnly(Hints hint) { return hint == HintAll || hint == HintModules; }
};

#endif
