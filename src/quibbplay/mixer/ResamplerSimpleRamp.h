// Nearest sample with per-frame gain ramps.
#ifndef QUIBBPLAY_RESAMPLERSIMPLERAMP_H
#define QUIBBPLAY_RESAMPLERSIMPLERAMP_H

#include "quibbplay/mixer/ChannelMixer.h"

// Has ramping and offers both checking paths. Each entry point forwards the whole block to
// withGains, so the class holds no state between calls.
class ResamplerSimpleRamp : public ChannelMixer::ResamplerBase
{
public:
	bool isRamping() override { return true; }
	bool supportsNoChecking() override { return true; }
	bool supportsFullChecking() override { return true; }
	void addBlockNoCheck(qb_sint32* buffer, ChannelMixer::TMixerChannel* channel, qb_uint32 count) override;
	void addBlockFull(qb_sint32* buffer, ChannelMixer::TMixerChannel* channel, qb_uint32 count) override;
};

#endif
