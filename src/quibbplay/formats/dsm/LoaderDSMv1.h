// Digisound Interface Kit modules in their flat layout: the header points
// in 16-byte paragraphs to instrument records, packed patterns whose flag
// bytes are XOR-coded by position, and sample data.
#ifndef QUIBBPLAY_LOADERDSMV1_H
#define QUIBBPLAY_LOADERDSMV1_H

#include "quibbplay/model/XModule.h"

class LoaderDSMv1 : public XModule::LoaderInterface
{
public:
	const char* identifyModule(const qb_ubyte* header) override;
	qb_sint32 load(XMFileBase& file, XModule* module) override;
};

#endif
