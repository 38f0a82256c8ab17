// Linear interpolation with per-frame gain ramps and, while a voice carries an
// active cutoff and resonance, its two-pole resonant low-pass.
#ifndef QUIBBPLAY_RESAMPLERLERPRAMPFILTER_H
#define QUIBBPLAY_RESAMPLERLERPRAMPFILTER_H

#include "quibbplay/mixer/ChannelMixer.h"

class ResamplerLerpRampFilter : public ChannelMixer::ResamplerBase
{
public:
	bool isRamping() override { return true; }
	bool supportsNoChecking() override { return true; }
	bool supportsFullChecking() override { return true; }
	void addBlockNoCheck(qb_sint32* buffer, ChannelMixer::TMixerChannel* channel, qb_uint32 count) override;
	void addBlockFull(qb_sint32* buffer, ChannelMixer::TMixerChannel* channel, qb_uint32 count) override;
};

#endif
