// Loads a module through the registry from bytes in memory, as the editor
// loads a file: the module may start anywhere inside the bytes.
#ifndef QUIBBTEST_MODULELOADING_H
#define QUIBBTEST_MODULELOADING_H

#include "XModule.h"

#include <vector>

class ModuleLoading
{
public:
	static qb_sint32 fromBytes(XModule& module, const std::vector<qb_ubyte>& bytes, qb_uint32 offset = 0, bool buildSubsongs = true);
};

#endif
