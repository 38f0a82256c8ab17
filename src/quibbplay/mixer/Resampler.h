// The resampler of one kind: an interpolation, gains that ramp or are held
// for the packet, and, with Filter, the voice's resonant low-pass while the
// voice carries an active cutoff and resonance.
#ifndef QUIBBPLAY_RESAMPLER_H
#define QUIBBPLAY_RESAMPLER_H

#include "quibbplay/mixer/ChannelMixer.h"
#include "quibbplay/mixer/ResamplerBlock.h"

template <class Interpolation, bool Ramping, bool Filter>
class Resampler : public ChannelMixer::ResamplerBase
{
public:
	bool isRamping() override { return Ramping; }
	bool supportsNoChecking() override { return true; }
	bool supportsFullChecking() override { return Interpolation::FULL_BLOCKS; }
	void addBlockNoCheck(qb_sint32* buffer, ChannelMixer::TMixerChannel* channel, qb_uint32 count) override
	{
		addBlock<false>(buffer, channel, count);
	}
	void addBlockFull(qb_sint32* buffer, ChannelMixer::TMixerChannel* channel, qb_uint32 count) override
	{
		if constexpr (Interpolation::FULL_BLOCKS)
			addBlock<true>(buffer, channel, count);
		else
			ChannelMixer::ResamplerBase::addBlockFull(buffer, channel, count);
	}

private:
	typedef ChannelMixer::TMixerChannel Voice;
	typedef ResamplerBlock::PlainGains<Interpolation::WIDE_PRODUCTS> Plain;

	static bool isFiltered(const Voice& voice)
	{
		return voice.filterCutoff != Voice::FILTER_OFF && voice.filterResonance != Voice::FILTER_OFF;
	}

	template <bool Full>
	static void addBlock(qb_sint32* buffer, Voice* voice, qb_uint32 count)
	{
		using namespace ResamplerBlock;
		if constexpr (Filter)
		{
			if (isFiltered(*voice))
			{
				withGains<Full, Interpolation, ResonantFilter>(buffer, voice, count);
				return;
			}
		}
		// Without ramping the gains hold for the packet, whatever steps a
		// fade at a sample's end leaves.
		if constexpr (Ramping)
			withGains<Full, Interpolation, Plain>(buffer, voice, count);
		else
			anyWidth<Full, Interpolation, Output<Plain, false>>(buffer, voice, count);
	}
};

#endif
