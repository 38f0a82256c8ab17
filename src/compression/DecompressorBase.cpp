/*
 * Shared helpers for the format decompressors: identification of the own file by name, file
 * removal, one-pair descriptor lists and signature tests.
 */
#include "compression/DecompressorBase.h"

#include "quibbplay/core/XMFile.h"

bool DecompressorBase::identify()
{
	XMFile file(filename);
	return file.isOpen() && identify(file);
}

void DecompressorBase::setFilename(const UxString& name)
{
	filename = name;
}

bool DecompressorBase::removeFile(const UxString& name)
{
	return XMFile::remove(name);
}

const UxSimpleVector<Descriptor>& DecompressorBase::describe(const char* extension, const char* description)
{
	descriptors.clear();
	descriptors.add(new Descriptor(extension, description));
	return descriptors;
}

bool DecompressorBase::startsWith(XMFile& file, qb_uint32 signature, qb_uint32 mask)
{
	if (file.size() < 4)
		return false;
	// Example: the bytes 1F 8B 08 04 read as 0x04088B1F; the mask 0xE0FFFFFF turns that into
	// 0x00088B1F.
	file.seek(0);
	return (file.readDword() & mask) == signature;
}
