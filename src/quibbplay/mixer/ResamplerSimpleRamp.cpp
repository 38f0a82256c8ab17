/*
 * Nearest-sample mixing through ResamplerBlock::withGains, which receives both ConstantGains and
 * RampedGains. The first flag selects the full-check or no-check path, and the second keeps
 * interpolation off.
 */
#include "quibbplay/mixer/ResamplerSimpleRamp.h"

#include "quibbplay/mixer/ResamplerBlock.h"

void ResamplerSimpleRamp::addBlockNoCheck(qb_sint32* buffer, ChannelMixer::TMixerChannel* channel, qb_uint32 count)
{
	ResamplerBlock::withGains<false, false, ResamplerBlock::ConstantGains, ResamplerBlock::RampedGains>(buffer, channel, count);
}

void ResamplerSimpleRamp::addBlockFull(qb_sint32* buffer, ChannelMixer::TMixerChannel* channel, qb_uint32 count)
{
	ResamplerBlock::withGains<true, false, ResamplerBlock::ConstantGains, ResamplerBlock::RampedGains>(buffer, channel, count);
}
