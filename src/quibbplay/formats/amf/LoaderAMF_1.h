// ASYLUM modules (the AMF files of Crusader's music): eight channels of
// MOD-like cells in fixed 64-row patterns, 64 sample slots, 8-bit samples.
#ifndef QUIBBPLAY_LOADERAMF_1_H
#define QUIBBPLAY_LOADERAMF_1_H

#include "quibbplay/model/TXMCell.h"
#include "quibbplay/model/XModule.h"

class LoaderAMF_1 : public XModule::LoaderInterface
{
public:
	const char* identifyModule(const qb_ubyte* header) override;
	qb_sint32 load(XMFileBase& file, XModule* module) override;

	// One 4-byte cell (note, instrument, effect, operand) as a one-column cell.
	static void convertCell(const qb_ubyte* bytes, TXMCell cell);
};

#endif
