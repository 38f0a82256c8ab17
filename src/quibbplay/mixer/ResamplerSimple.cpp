/*
 * Nearest-sample mixing with constant gains. Both entry points call ResamplerBlock::anyWidth with
 * interpolation off and differ only in the checking flag.
 */
#include "quibbplay/mixer/ResamplerSimple.h"

#include "quibbplay/mixer/ResamplerBlock.h"

void ResamplerSimple::addBlockNoCheck(qb_sint32* buffer, ChannelMixer::TMixerChannel* channel, qb_uint32 count)
{
	ResamplerBlock::anyWidth<false, false, ResamplerBlock::ConstantGains>(buffer, channel, count);
}

void ResamplerSimple::addBlockFull(qb_sint32* buffer, ChannelMixer::TMixerChannel* channel, qb_uint32 count)
{
	ResamplerBlock::anyWidth<true, false, ResamplerBlock::ConstantGains>(buffer, channel, count);
}
