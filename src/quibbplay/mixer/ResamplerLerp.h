// Linear interpolation between neighbouring samples, constant gains.
#ifndef QUIBBPLAY_RESAMPLERLERP_H
#define QUIBBPLAY_RESAMPLERLERP_H

#include "quibbplay/mixer/ChannelMixer.h"

// Has no ramping and offers both checking paths, so a caller may use either addBlockNoCheck or
// addBlockFull; it keeps no state of its own between blocks.
class ResamplerLerp : public ChannelMixer::ResamplerBase
{
public:
	bool isRamping() override { return false; }
	bool supportsNoChecking() override { return true; }
	bool supportsFullChecking() override { return true; }
	void addBlockNoCheck(qb_sint32* buffer, ChannelMixer::TMixerChannel* channel, qb_uint32 count) override;
	void addBlockFull(qb_sint32* buffer, ChannelMixer::TMixerChannel* channel, qb_uint32 count) override;
};

#endif
