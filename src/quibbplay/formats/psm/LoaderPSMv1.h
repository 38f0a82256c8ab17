// Epic MegaGames MASI modules of the older kind: a fixed header pointing
// to the order list, packed pattern blocks and 64-byte sample headers;
// sample data delta-coded.
#ifndef QUIBBPLAY_LOADERPSMV1_H
#define QUIBBPLAY_LOADERPSMV1_H

#include "quibbplay/model/XModule.h"

class LoaderPSMv1 : public XModule::LoaderInterface
{
public:
	const char* identifyModule(const qb_ubyte* header) override;
	qb_sint32 load(XMFileBase& file, XModule* module) override;
};

#endif
