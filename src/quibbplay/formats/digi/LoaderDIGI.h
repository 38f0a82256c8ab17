// DIGI Booster 1.x modules: 31 instruments, up to 8 channels, MOD-style
// events in plain or row-masked packed patterns.
#ifndef QUIBBPLAY_LOADERDIGI_H
#define QUIBBPLAY_LOADERDIGI_H

#include "quibbplay/model/TXMCell.h"
#include "quibbplay/model/XModule.h"

class LoaderDIGI : public XModule::LoaderInterface
{
public:
	const char* identifyModule(const qb_ubyte* header) override;
	qb_sint32 load(XMFileBase& file, XModule* module) override;

	// One 4-byte event as a one-column cell (note, instrument, effect, operand).
	static void convertEvent(const qb_ubyte* event, TXMCell cell);

	// The replayer keeps pattern loops per channel: a loop whose start and
	// end lie on different channels moves onto one free channel (or, within
	// one row, is removed).
	static void joinPatternLoops(TXMPattern& pattern);
};

#endif
