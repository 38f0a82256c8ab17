/*
 * Puts the registered decompressors behind one DecompressorBase. Each Decompressor clones every
 * prototype once, keeps the clones' file names equal to its own and passes each question to them
 * in registry order. Identification and hint checks stop at the first yes, while descriptors are
 * gathered from all serving members into its own list. Unpacking goes through the first member
 * that identifies its file, and any false result removes the output path.
 */
#include "compression/Decompressor.h"

#include "compression/DecompressorGZIP.h"
#include "compression/DecompressorLHA.h"
#include "compression/DecompressorPP20.h"
#include "compression/DecompressorUMX.h"
#include "compression/DecompressorZIP.h"

#include "quibbplay/core/OutOfMemory.h"

const UxSimpleVector<DecompressorBase>& Decompressor::decompressorList()
{
	// Built here rather than by registration objects: static objects across
	// translation units have no defined order, and a static library drops
	// the ones nothing references.
	static const struct Registry
	{
		UxSimpleVector<DecompressorBase> prototypes;

		Registry()
		{
			// Each clone gets the real file name from adjustFilenames right after cloning.
			prototypes.add(new DecompressorGZIP(""));
			prototypes.add(new DecompressorLHA(""));
			prototypes.add(new DecompressorPP20(""));
			prototypes.add(new DecompressorUMX(""));
			prototypes.add(new DecompressorZIP(""));
		}
	} registry;
	return registry.prototypes;
}

Decompressor::Decompressor(const UxString& name) : DecompressorBase(name)
{
	const UxSimpleVector<DecompressorBase>& prototypes = decompressorList();
	for (ux_int32 i = 0; i < prototypes.size(); i++)
		decompressors.add(prototypes.get(i)->clone());
	adjustFilenames(name);
}

void Decompressor::adjustFilenames(const UxString& name)
{
	for (ux_int32 i = 0; i < decompressors.size(); i++)
		decompressors.get(i)->setFilename(name);
}

void Decompressor::setFilename(const UxString& name)
{
	DecompressorBase::setFilename(name);
	adjustFilenames(name);
}

bool Decompressor::identify(XMFile& file)
{
	for (ux_int32 i = 0; i < decompressors.size(); i++)
		if (decompressors.get(i)->identify(file))
			return true;
	return false;
}

bool Decompressor::doesServeHint(Hints hint)
{
	for (ux_int32 i = 0; i < decompressors.size(); i++)
		if (decompressors.get(i)->doesServeHint(hint))
			return true;
	return false;
}

const UxSimpleVector<Descriptor>& Decompressor::getDescriptors(Hints hint)
{
	descriptors.clear();
	for (ux_int32 i = 0; i < decompressors.size(); i++)
	{
		DecompressorBase* decompressor = decompressors.get(i);
		if (!decompressor->doesServeHint(hint))
			continue;
		const UxSimpleVector<Descriptor>& own = decompressor->getDescriptors(hint);
		for (ux_int32 j = 0; j < own.size(); j++)
			descriptors.add(new Descriptor(*own.get(j)));
	}
	if (descriptors.size() >= 2)
		descriptors.sort(DescriptorSortRule());
	return descriptors;
}

bool Decompressor::decompress(const UxString& outFilename, Hints hint)
{
	if (OutOfMemory::failingWith(false, [&] { return unpackWithFirst(outFilename, hint); }))
		return true;
	// Runs on every false result, so a partly written output file does not remain.
	removeFile(outFilename);
	return false;
}

bool Decompressor::unpackWithFirst(const UxString& outFilename, Hints hint)
{
	// The hint does not choose: a decompressor that recognises the file is
	// asked even when it does not serve the hint.
	for (ux_int32 i = 0; i < decompressors.size(); i++)
	{
		DecompressorBase* decompressor = decompressors.get(i);
		// Each member opens the file anew by name through identify(), so no file position passes
		// from one member to the next.
		if (decompressor->identify())
			return decompressor->decompress(outFilename, hint);
	}
	return false;
}

DecompressorBase* Decompressor::clone()
{
	// A new combination with fresh clones of the prototypes, not of this object's members.
	return new Decompressor(filename);
}
