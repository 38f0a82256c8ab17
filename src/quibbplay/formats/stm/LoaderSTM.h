// Scream Tracker 2 modules: 31 instruments, 4 channels, 64-row patterns
// of 4-byte cells, 8-bit signed samples at paragraph offsets.
#ifndef QUIBBPLAY_LOADERSTM_H
#define QUIBBPLAY_LOADERSTM_H

#include "quibbplay/model/XModule.h"

class LoaderSTM : public XModule::LoaderInterface
{
public:
	const char* identifyModule(const qb_ubyte* header) override;
	qb_sint32 load(XMFileBase& file, XModule* module) override;
};

#endif
