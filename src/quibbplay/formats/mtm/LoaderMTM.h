// MultiTracker modules: patterns built from tracks that several patterns
// and channels share, MOD effects, 8-bit unsigned samples.
#ifndef QUIBBPLAY_LOADERMTM_H
#define QUIBBPLAY_LOADERMTM_H

#include "quibbplay/model/XModule.h"

class LoaderMTM : public XModule::LoaderInterface
{
public:
	const char* identifyModule(const qb_ubyte* header) override;
	qb_sint32 load(XMFileBase& file, XModule* module) override;
};

#endif
