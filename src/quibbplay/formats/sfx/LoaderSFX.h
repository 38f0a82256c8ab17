// SoundFX modules: 15 instruments, 4 channels, Amiga pattern cells with a
// few special codes, and the tempo given as a timer delay.
#ifndef QUIBBPLAY_LOADERSFX_H
#define QUIBBPLAY_LOADERSFX_H

#include "quibbplay/model/TXMCell.h"
#include "quibbplay/model/XModule.h"

class LoaderSFX : public XModule::LoaderInterface
{
public:
	const char* identifyModule(const qb_ubyte* header) override;
	qb_sint32 load(XMFileBase& file, XModule* module) override;

	// One 4-byte SoundFX cell as a one-column cell.
	static void convertCell(const qb_ubyte* bytes, TXMCell cell);
	// The tempo of a timer delay: 125 for 0, else held to 32..255.
	static qb_uword bpmOfDelay(qb_uword delay);
};

#endif
