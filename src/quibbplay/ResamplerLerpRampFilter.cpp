/*
 * A resampler that adds a filter when a voice needs one. A filtered voice goes through a Filtered
 * output with ramped or constant gains; an unfiltered voice uses the plain ramping blocks. Both
 * entry points choose the same way and differ only in calling the no-check or the full block.
 */
#include "ResamplerLerpRampFilter.h"

#include "ResamplerBlock.h"

namespace
{
	typedef ChannelMixer::TMixerChannel Voice;

	bool isFiltered(const Voice& voice)
	{
		// A voice counts as filtered only when neither cutoff nor resonance is FILTER_OFF.
		return voice.filterCutoff != Voice::FILTER_OFF && voice.filterResonance != Voice::FILTER_OFF;
	}

	template <bool Full, class Gains>
	void addFilteredWith(qb_sint32* buffer, Voice* voice, qb_uint32 count)
	{
		typedef ResamplerBlock::Filtered<Gains> Output;
		if (Full)
			ResamplerBlock::fullAnyWidth<true, Output>(buffer, voice, count);
		else
			ResamplerBlock::noCheckAnyWidth<true, Output>(buffer, voice, count);
	}

	template <bool Full>
	void addFiltered(qb_sint32* buffer, Voice* voice, qb_uint32 count)
	{
		// A nonzero step on either side selects the ramped gains.
		if (voice->gainLeftStep || voice->gainRightStep)
			addFilteredWith<Full, ResamplerBlock::FilterRampedGains>(buffer, voice, count);
		else
			addFilteredWith<Full, ResamplerBlock::FilterConstantGains>(buffer, voice, count);
	}
}

void ResamplerLerpRampFilter::addBlockNoCheck(qb_sint32* buffer, ChannelMixer::TMixerChannel* channel, qb_uint32 count)
{
	if (isFiltered(*channel))
		addFiltered<false>(buffer, channel, count);
	else
		ResamplerBlock::noCheckRamping<true>(buffer, channel, count);
}

void ResamplerLerpRampFilter::addBlockFull(qb_sint32* buffer, ChannelMixer::TMixerChannel* channel, qb_uint32 count)
{
	if (isFiltered(*channel))
		addFiltered<true>(buffer, channel, count);
	else
		ResamplerBlock::fullRamping<true>(buffer, channel, count);
}
