// Scream Tracker 3 modules: sample instruments, packed patterns and the
// effects; AdLib instruments, the file's channel settings and its panning
// data are not used.
#ifndef QUIBBPLAY_LOADERS3M_H
#define QUIBBPLAY_LOADERS3M_H

#include "quibbplay/model/XModule.h"

class LoaderS3M : public XModule::LoaderInterface
{
public:
	const char* identifyModule(const qb_ubyte* header) override;
	qb_sint32 load(XMFileBase& file, XModule* module) override;
};

#endif
