// Digital Tracker modules: a flat list of big-endian chunks holding the
// header, orders, pattern layout, instruments, one chunk per pattern and
// one per sample. Pattern cells are MOD-like period cells or, from
// version 2.04 on, note cells with a volume.
#ifndef QUIBBPLAY_LOADERDTM_2_H
#define QUIBBPLAY_LOADERDTM_2_H

#include "quibbplay/model/XModule.h"

class LoaderDTM_2 : public XModule::LoaderInterface
{
public:
	const char* identifyModule(const qb_ubyte* header) override;
	qb_sint32 load(XMFileBase& file, XModule* module) override;
};

#endif
