/*
 * Tries libxmp on the file in a throwaway context, freeing everything before returning the result.
 */
#include "ModulePeers.h"

#include <xmp.h>

bool xmpLoadsModule(const std::string& path)
{
	xmp_context context = xmp_create_context();
	const bool loaded = xmp_load_module(context, path.c_str()) == 0;
	if (loaded)
		xmp_release_module(context);
	xmp_free_context(context);
	return loaded;
}
