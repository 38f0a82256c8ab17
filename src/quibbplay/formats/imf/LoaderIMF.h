// Imago Orpheus modules: up to 32 channels, packed patterns of two effect
// columns, instruments with a 120-note sample map, 16-point volume and
// panning envelopes and their own samples.
#ifndef QUIBBPLAY_LOADERIMF_H
#define QUIBBPLAY_LOADERIMF_H

#include "quibbplay/model/XModule.h"

class LoaderIMF : public XModule::LoaderInterface
{
public:
	const char* identifyModule(const qb_ubyte* header) override;
	qb_sint32 load(XMFileBase& file, XModule* module) override;
};

#endif
