// DisorderTracker 2 modules. Their song is a sheet on which each order
// entry places a pattern of any size at a row and a first channel; the
// reader flattens the sheet into consecutive 64-row patterns.
#ifndef QUIBBPLAY_LOADERPLM_H
#define QUIBBPLAY_LOADERPLM_H

#include "quibbplay/model/XModule.h"

class LoaderPLM : public XModule::LoaderInterface
{
public:
	const char* identifyModule(const qb_ubyte* header) override;
	qb_sint32 load(XMFileBase& file, XModule* module) override;
};

#endif
