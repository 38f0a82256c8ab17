// Composer 669 modules: 8 tracks a pattern with a tempo and a break row
// each, unsigned 8-bit samples. The song gets 9 channels: channel 0 carries
// each pattern's tempo, channels 1..8 the file's tracks. The identification
// is strict, as this reader is tried first.
#ifndef QUIBBPLAY_LOADER669_H
#define QUIBBPLAY_LOADER669_H

#include "quibbplay/model/XModule.h"

class Loader669 : public XModule::LoaderInterface
{
public:
	const char* identifyModule(const qb_ubyte* header) override;
	qb_sint32 load(XMFileBase& file, XModule* module) override;
};

#endif
