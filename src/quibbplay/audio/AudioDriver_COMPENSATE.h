// Base of drivers with a real device: counts the stereo frames handed to it.
#ifndef QUIBBPLAY_AUDIODRIVER_COMPENSATE_H
#define QUIBBPLAY_AUDIODRIVER_COMPENSATE_H

#include "quibbplay/audio/AudioDriverBase.h"

#include <atomic>

class AudioDriver_COMPENSATE : public AudioDriverBase
{
public:
	AudioDriver_COMPENSATE() : numPlayedSamples(0) {}

	qb_sint32 getNumPlayedSamples() const override { return numPlayedSamples.load(std::memory_order_relaxed); }

protected:
	// Written by the audio thread, read by the UI thread.
	std::atomic<qb_sint32> numPlayedSamples;
};

#endif
