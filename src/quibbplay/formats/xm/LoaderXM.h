// Reads extended modules (XM) of versions 0x102, 0x103 and 0x104, the
// system's native format: every song the editor works on passes through here.
#ifndef QUIBBPLAY_LOADERXM_H
#define QUIBBPLAY_LOADERXM_H

#include "quibbplay/model/XModule.h"

class LoaderXM : public XModule::LoaderInterface
{
public:
	const char* identifyModule(const qb_ubyte* header) override;
	qb_sint32 load(XMFileBase& file, XModule* module) override;
};

#endif
