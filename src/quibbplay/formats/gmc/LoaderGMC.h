// Game Music Creator modules: 15 instruments, 4 channels, Amiga pattern
// cells, and an order list of pattern byte offsets. Only a heuristic
// recognises them, so the reader is tried late.
#ifndef QUIBBPLAY_LOADERGMC_H
#define QUIBBPLAY_LOADERGMC_H

#include "quibbplay/model/TXMCell.h"
#include "quibbplay/model/XModule.h"

class LoaderGMC : public XModule::LoaderInterface
{
public:
	const char* identifyModule(const qb_ubyte* header) override;
	qb_sint32 load(XMFileBase& file, XModule* module) override;

	// One 4-byte cell as a one-column cell.
	static void convertCell(const qb_ubyte* bytes, TXMCell cell);
};

#endif
