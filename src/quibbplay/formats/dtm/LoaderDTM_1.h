// Digitrekker songs: a tree of little-endian chunks. Patterns are lists of
// track numbers, one per channel; each track stores its event fields
// column by column.
#ifndef QUIBBPLAY_LOADERDTM_1_H
#define QUIBBPLAY_LOADERDTM_1_H

#include "quibbplay/model/XModule.h"

class LoaderDTM_1 : public XModule::LoaderInterface
{
public:
	const char* identifyModule(const qb_ubyte* header) override;
	qb_sint32 load(XMFileBase& file, XModule* module) override;
};

#endif
