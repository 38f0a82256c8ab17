/*
 * Wraps the bytes in a MemoryFile and hands it, with buildSubsongs, to the module's loader.
 */
#include "ModuleLoading.h"

#include "MemoryFile.h"

qb_sint32 ModuleLoading::fromBytes(XModule& module, const std::vector<qb_ubyte>& bytes, qb_uint32 offset, bool buildSubsongs)
{
	MemoryFile file(bytes, offset);
	return module.loadModule(file, buildSubsongs);
}
