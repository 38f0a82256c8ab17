// Oktalyzer modules: "OKTASONG" and a run of big-endian chunks; each of the
// four Amiga channels may be split in two, so a song has 4 to 8 channels.
#ifndef QUIBBPLAY_LOADEROKT_H
#define QUIBBPLAY_LOADEROKT_H

#include "quibbplay/model/TXMCell.h"
#include "quibbplay/model/XModule.h"

class LoaderOKT : public XModule::LoaderInterface
{
public:
	const char* identifyModule(const qb_ubyte* header) override;
	qb_sint32 load(XMFileBase& file, XModule* module) override;

	// One 4-byte Oktalyzer cell (note, 0-based instrument, effect, operand)
	// as a one-column cell.
	static void convertCell(const qb_ubyte* bytes, TXMCell cell);
};

#endif
