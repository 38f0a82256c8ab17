// PolyTracker modules: the Scream Tracker 3 layout (parapointers, packed
// patterns, 80-byte sample headers) with MOD-numbered effects and
// delta-coded sample data.
#ifndef QUIBBPLAY_LOADERPTM_H
#define QUIBBPLAY_LOADERPTM_H

#include "quibbplay/model/XModule.h"

class LoaderPTM : public XModule::LoaderInterface
{
public:
	const char* identifyModule(const qb_ubyte* header) override;
	qb_sint32 load(XMFileBase& file, XModule* module) override;
};

#endif
