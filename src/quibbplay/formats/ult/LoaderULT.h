// UltraTracker modules, versions 1 to 4: patterns assembled from
// per-channel tracks with two effect columns and run-length repeats; tone
// portamento keeps running on rows without a note.
#ifndef QUIBBPLAY_LOADERULT_H
#define QUIBBPLAY_LOADERULT_H

#include "quibbplay/model/XModule.h"

class LoaderULT : public XModule::LoaderInterface
{
public:
	const char* identifyModule(const qb_ubyte* header) override;
	qb_sint32 load(XMFileBase& file, XModule* module) override;

	// One UltraTracker effect and its operand in the internal numbering, in place.
	static void convertULTEffects(qb_ubyte& effect, qb_ubyte& operand);
};

#endif
