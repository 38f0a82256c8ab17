/*
 * Linear interpolation with constant gains. Both entry points call ResamplerBlock::anyWidth with
 * interpolation on, and the first flag selects the full-check or no-check path.
 */
#include "quibbplay/mixer/ResamplerLerp.h"

#include "quibbplay/mixer/ResamplerBlock.h"

void ResamplerLerp::addBlockNoCheck(qb_sint32* buffer, ChannelMixer::TMixerChannel* channel, qb_uint32 count)
{
	ResamplerBlock::anyWidth<false, true, ResamplerBlock::ConstantGains>(buffer, channel, count);
}

void ResamplerLerp::addBlockFull(qb_sint32* buffer, ChannelMixer::TMixerChannel* channel, qb_uint32 count)
{
	ResamplerBlock::anyWidth<true, true, ResamplerBlock::ConstantGains>(buffer, channel, count);
}
