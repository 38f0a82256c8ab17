// Digibooster Pro modules: big-endian chunks of instruments, samples,
// envelopes, packed patterns and songs. Samples are bound to the
// instruments that name them once every chunk is read.
#ifndef QUIBBPLAY_LOADERDBM_H
#define QUIBBPLAY_LOADERDBM_H

#include "quibbplay/model/XModule.h"

class LoaderDBM : public XModule::LoaderInterface
{
public:
	const char* identifyModule(const qb_ubyte* header) override;
	qb_sint32 load(XMFileBase& file, XModule* module) override;
};

// One Digibooster effect and its operand in the internal numbering, in place.
void convertDBMffects(qb_ubyte& effect, qb_ubyte& operand);
// A 134-byte envelope record (flags, last point, sustain point, loop start
// and end, a spare byte, 32 big-endian points of position and value 0..64)
// as an envelope with values 0..256.
void convertDBMEnvelope(TEnvelope& envelope, const qb_ubyte* record);

#endif
