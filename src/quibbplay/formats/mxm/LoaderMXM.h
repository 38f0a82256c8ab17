// MXM modules: XM songs repacked for a wavetable player, with sample
// positions in place of lengths, one pitch word for relative note and
// finetune, and the sample data in an 8-bit and a 16-bit area at the end.
#ifndef QUIBBPLAY_LOADERMXM_H
#define QUIBBPLAY_LOADERMXM_H

#include "quibbplay/model/XModule.h"

class LoaderMXM : public XModule::LoaderInterface
{
public:
	const char* identifyModule(const qb_ubyte* header) override;
	qb_sint32 load(XMFileBase& file, XModule* module) override;

	// A pitch word as relative note and finetune (−128..127 each); an odd
	// word stands for neither and gives 0 and 0.
	static void decodePitch(qb_uword pitch, qb_sint32& relativeNote, qb_sint32& finetune);
};

#endif
