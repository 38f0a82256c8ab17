/*
 * Each block chooses between filtered and plain gain policies, so a voice's filter can switch on
 * or off between blocks. ResamplerBlock::withGains receives both a constant and a ramped policy,
 * and interpolation stays on in both paths.
 */
#include "quibbplay/mixer/ResamplerLerpRampFilter.h"

#include "quibbplay/mixer/ResamplerBlock.h"

namespace
{
	typedef ChannelMixer::TMixerChannel Voice;

	bool isFiltered(const Voice& voice)
	{
		// If either value is FILTER_OFF the filter stays off, so a cutoff with no resonance plays
		// unfiltered.
		return voice.filterCutoff != Voice::FILTER_OFF && voice.filterResonance != Voice::FILTER_OFF;
	}

	template <bool Full>
	void addBlock(qb_sint32* buffer, Voice* voice, qb_uint32 count)
	{
		using namespace ResamplerBlock;
		if (isFiltered(*voice))
			withGains<Full, true, Filtered<FilterConstantGains>, Filtered<FilterRampedGains>>(buffer, voice, count);
		else
			withGains<Full, true, ConstantGains, RampedGains>(buffer, voice, count);
	}
}

void ResamplerLerpRampFilter::addBlockNoCheck(qb_sint32* buffer, ChannelMixer::TMixerChannel* channel, qb_uint32 count)
{
	addBlock<false>(buffer, channel, count);
}

void ResamplerLerpRampFilter::addBlockFull(qb_sint32* buffer, ChannelMixer::TMixerChannel* channel, qb_uint32 count)
{
	addBlock<true>(buffer, channel, count);
}
