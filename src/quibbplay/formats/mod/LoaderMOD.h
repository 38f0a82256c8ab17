// Amiga modules: the 31-instrument file with a channel ID at offset 1080
// ("MOD") and the older 15-instrument file without one ("M15"), which only
// a heuristic recognises; that is why this reader is tried last.
#ifndef QUIBBPLAY_LOADERMOD_H
#define QUIBBPLAY_LOADERMOD_H

#include "quibbplay/model/XModule.h"

class LoaderMOD : public XModule::LoaderInterface
{
public:
	const char* identifyModule(const qb_ubyte* header) override;
	qb_sint32 load(XMFileBase& file, XModule* module) override;

	// Channels of the 4-byte ID at `id`, 0 when it is no known ID.
	static qb_sint32 getPTnumchannels(const char* id);
};

#endif
