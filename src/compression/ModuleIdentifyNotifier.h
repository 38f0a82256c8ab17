// Accepts an extracted LHA member when its first 2048 bytes identify as a
// module, as the module loaders judge a file.
#ifndef QUIBBCOMPRESSION_MODULEIDENTIFYNOTIFIER_H
#define QUIBBCOMPRESSION_MODULEIDENTIFYNOTIFIER_H

#include "compression/LhaArchive.h"

class ModuleIdentifyNotifier : public CLhaArchive::IDNotifier
{
public:
	static constexpr qb_uint32 IDENTIFY_BYTES = 2048;

	bool identify(const qb_ubyte* data, qb_uint32 length) const override;
};

#endif
