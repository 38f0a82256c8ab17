// CBA modules: a fixed header with channel pannings and orders, instrument
// records, unpacked patterns of 5-byte cells, delta-coded 8-bit sample data
// and the song message at the end of the file.
#ifndef QUIBBPLAY_LOADERCBA_H
#define QUIBBPLAY_LOADERCBA_H

#include "quibbplay/model/XModule.h"

class LoaderCBA : public XModule::LoaderInterface
{
public:
	const char* identifyModule(const qb_ubyte* header) override;
	qb_sint32 load(XMFileBase& file, XModule* module) override;
};

#endif
