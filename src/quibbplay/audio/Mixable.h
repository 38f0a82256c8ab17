// Anything the master mixer pulls sound from: a player, or a filter run
// over the summed buffer.
#ifndef QUIBBPLAY_MIXABLE_H
#define QUIBBPLAY_MIXABLE_H

#include "quibbplay/core/BasicTypes.h"

class Mixable
{
public:
	virtual ~Mixable() {}

	// Adds the next `frames` stereo frames into buffer, interleaved left and
	// right as 32-bit values, summing with what is there.
	virtual void mix(qb_sint32* buffer, qb_uint32 frames) = 0;
};

#endif
