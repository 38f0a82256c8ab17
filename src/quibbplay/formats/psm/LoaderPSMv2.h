// Epic MegaGames MASI modules of the chunked kind: pattern bodies named
// "Pnnn" or "PATTnnnn", and one or more songs, each with its order data
// and samples. The songs share one order list, each after the first
// behind a one-row marker pattern that starts a subsong.
#ifndef QUIBBPLAY_LOADERPSMV2_H
#define QUIBBPLAY_LOADERPSMV2_H

#include "quibbplay/model/XModule.h"

class LoaderPSMv2 : public XModule::LoaderInterface
{
public:
	const char* identifyModule(const qb_ubyte* header) override;
	qb_sint32 load(XMFileBase& file, XModule* module) override;
};

// Whether `p` holds a pattern name: "P", a digit and two blanks or digits
// (`length` 4), or "PATT", a digit and three blanks or digits (`length` 8).
// Reads up to 8 bytes.
bool PATTTest(const qb_ubyte* p, qb_sint32& length);

#endif
