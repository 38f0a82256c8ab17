/*
 * Ramping resampler: both entry points forward to the ramping block templates with false as the
 * template argument.
 */
#include "ResamplerSimpleRamp.h"

#include "ResamplerBlock.h"

void ResamplerSimpleRamp::addBlockNoCheck(qb_sint32* buffer, ChannelMixer::TMixerChannel* channel, qb_uint32 count)
{
	ResamplerBlock::noCheckRamping<false>(buffer, channel, count);
}

void ResamplerSimpleRamp::addBlockFull(qb_sint32* buffer, ChannelMixer::TMixerChannel* channel, qb_uint32 count)
{
	ResamplerBlock::fullRamping<false>(buffer, channel, count);
}
