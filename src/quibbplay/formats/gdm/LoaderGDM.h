// General Digimusic modules, a converter's format: the header points to
// the order list, the packed patterns, the sample headers and the sample
// data. A pattern keeps as many effect columns (one to four) as it uses.
#ifndef QUIBBPLAY_LOADERGDM_H
#define QUIBBPLAY_LOADERGDM_H

#include "quibbplay/model/XModule.h"

class LoaderGDM : public XModule::LoaderInterface
{
public:
	const char* identifyModule(const qb_ubyte* header) override;
	qb_sint32 load(XMFileBase& file, XModule* module) override;
};

#endif
