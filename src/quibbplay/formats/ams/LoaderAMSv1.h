// Extreme Tracker modules ("AMSv1"): sample instruments, 64-row patterns
// of AMS events and a message with blank runs.
#ifndef QUIBBPLAY_LOADERAMSV1_H
#define QUIBBPLAY_LOADERAMSV1_H

#include "quibbplay/model/XModule.h"

class LoaderAMSv1 : public XModule::LoaderInterface
{
public:
	const char* identifyModule(const qb_ubyte* header) override;
	qb_sint32 load(XMFileBase& file, XModule* module) override;
};

#endif
