/*
 * A resampler with constant gains: both entry points forward to the shared block templates,
 * passing true as the first template argument where ResamplerSimpleRamp passes false.
 */
#include "ResamplerLerp.h"

#include "ResamplerBlock.h"

void ResamplerLerp::addBlockNoCheck(qb_sint32* buffer, ChannelMixer::TMixerChannel* channel, qb_uint32 count)
{
	ResamplerBlock::noCheckAnyWidth<true, ResamplerBlock::ConstantGains>(buffer, channel, count);
}

void ResamplerLerp::addBlockFull(qb_sint32* buffer, ChannelMixer::TMixerChannel* channel, qb_uint32 count)
{
	ResamplerBlock::fullAnyWidth<true, ResamplerBlock::ConstantGains>(buffer, channel, count);
}
