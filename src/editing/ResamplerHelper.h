// The ten resamplers the user chooses from, by menu index: their names and
// the mixer's resampler kind (index x 2 + ramping bit).
#ifndef TRACKER_EDITING_RESAMPLERHELPER_H
#define TRACKER_EDITING_RESAMPLERHELPER_H

#include "quibbplay/mixer/ChannelMixer.h"

class ResamplerHelper
{
public:
	static constexpr unsigned NUM_RESAMPLERS = 10;

	static unsigned getNumResamplers() { return NUM_RESAMPLERS; }
	// Null for an index of 10 or more.
	static const char* getResamplerName(unsigned index, bool shortName);
	static int getResamplerType(unsigned index, bool ramping) { return (int)(index * 2 + (ramping ? 1 : 0)); }
	// The non-ramping resampler of the index, owned by the caller; null
	// where the factory builds none.
	static ChannelMixer::ResamplerBase* createResamplerFromIndex(unsigned index);
};

#endif
