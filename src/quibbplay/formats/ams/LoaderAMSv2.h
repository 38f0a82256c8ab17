// Velvet Studio modules ("AMSv2"): multi-sample instruments with volume,
// panning and vibrato envelopes, shadow instruments that play copies of
// another instrument's samples, patterns of their own size and a
// run-length packed message.
#ifndef QUIBBPLAY_LOADERAMSV2_H
#define QUIBBPLAY_LOADERAMSV2_H

#include "quibbplay/model/XModule.h"

class LoaderAMSv2 : public XModule::LoaderInterface
{
public:
	const char* identifyModule(const qb_ubyte* header) override;
	qb_sint32 load(XMFileBase& file, XModule* module) override;
};

#endif
