// UNI modules (versions 4 and 5), the internal format of another player
// library: every pattern is a track number per channel, and a track a
// run-length coded stream of opcodes. Each pattern gets as many effect
// columns as its busiest row needs.
#ifndef QUIBBPLAY_LOADERUNI_H
#define QUIBBPLAY_LOADERUNI_H

#include "quibbplay/model/XModule.h"

class LoaderUNI : public XModule::LoaderInterface
{
public:
	const char* identifyModule(const qb_ubyte* header) override;
	qb_sint32 load(XMFileBase& file, XModule* module) override;
};

#endif
