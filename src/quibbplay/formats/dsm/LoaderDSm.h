// Dynamic Studio modules: a fixed header with channel pannings, the order
// list, instrument records, patterns of 4-byte cells and the sample data.
#ifndef QUIBBPLAY_LOADERDSM_H
#define QUIBBPLAY_LOADERDSM_H

#include "quibbplay/model/XModule.h"

class LoaderDSm : public XModule::LoaderInterface
{
public:
	const char* identifyModule(const qb_ubyte* header) override;
	qb_sint32 load(XMFileBase& file, XModule* module) override;
};

#endif
