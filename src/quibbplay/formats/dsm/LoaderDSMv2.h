// Digisound Interface Kit modules in their RIFF layout: a song chunk of
// fixed size, then instrument chunks carrying their sample data and packed
// pattern chunks, read field by field.
#ifndef QUIBBPLAY_LOADERDSMV2_H
#define QUIBBPLAY_LOADERDSMV2_H

#include "quibbplay/model/XModule.h"

class LoaderDSMv2 : public XModule::LoaderInterface
{
public:
	const char* identifyModule(const qb_ubyte* header) override;
	qb_sint32 load(XMFileBase& file, XModule* module) override;
};

#endif
