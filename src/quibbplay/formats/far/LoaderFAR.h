// Farandole Composer modules: 16 channels, patterns that end at a break
// row, up to 64 samples that follow their headers. The effect byte is kept
// whole for the replayer.
#ifndef QUIBBPLAY_LOADERFAR_H
#define QUIBBPLAY_LOADERFAR_H

#include "quibbplay/model/XModule.h"

class LoaderFAR : public XModule::LoaderInterface
{
public:
	const char* identifyModule(const qb_ubyte* header) override;
	qb_sint32 load(XMFileBase& file, XModule* module) override;
};

#endif
