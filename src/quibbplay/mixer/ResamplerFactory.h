// Builds resamplers by kind number (MixerSettings::ResamplerTypes).
#ifndef QUIBBPLAY_RESAMPLERFACTORY_H
#define QUIBBPLAY_RESAMPLERFACTORY_H

#include "quibbplay/mixer/ChannelMixer.h"

class ResamplerFactory
{
public:
	// A new resampler owned by the caller, or null for a kind that has
	// none. Kinds whose list entry has no ramping variant ignore the
	// ramping bit. The fast sinc kinds build the shared sinc table first.
	static ChannelMixer::ResamplerBase* createResampler(MixerSettings::ResamplerTypes type);
};

#endif
