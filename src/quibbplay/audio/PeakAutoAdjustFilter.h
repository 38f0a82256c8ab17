// A filter for the master mixer's sum that only watches: it records the
// largest absolute value of everything rendered, so that a master volume
// can be proposed after an offline render.
#ifndef QUIBBPLAY_PEAKAUTOADJUSTFILTER_H
#define QUIBBPLAY_PEAKAUTOADJUSTFILTER_H

#include "quibbplay/audio/Mixable.h"

class PeakAutoAdjustFilter : public Mixable
{
public:
	PeakAutoAdjustFilter() : sampleShift(0), masterVolume(256), peak(0) {}

	// Leaves the buffer as it is.
	void mix(qb_sint32* buffer, qb_uint32 frames) override;

	qb_sint32 sampleShift;
	qb_sint32 masterVolume;
	// The largest absolute value seen, at most 2^31 - 1.
	qb_sint32 peak;
};

#endif
