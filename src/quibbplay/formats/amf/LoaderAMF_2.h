// The track-based AMF modules of versions 10 to 14: the files DSMI's
// programs wrote, which begin with "AMF" and carry a title, names and
// channel panning, and the compact kind that begins with "DMF". Every order
// names one shared track per channel, tracks hold 3-byte events, and
// orders whose tracks make the same pattern share it.
#ifndef QUIBBPLAY_LOADERAMF_2_H
#define QUIBBPLAY_LOADERAMF_2_H

#include "quibbplay/model/XModule.h"

class LoaderAMF_2 : public XModule::LoaderInterface
{
public:
	const char* identifyModule(const qb_ubyte* header) override;
	qb_sint32 load(XMFileBase& file, XModule* module) override;

	// One track entry (code 1..23 and its argument) in the internal
	// numbering; false for an entry that stores nothing.
	static bool convertEntry(qb_ubyte code, qb_ubyte argument, qb_ubyte& effect, qb_ubyte& operand);
};

#endif
