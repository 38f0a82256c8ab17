// The precise sinc resampler: picks the sample width and hands the block to
// SincResamplerDummy.
#ifndef QUIBBPLAY_RESAMPLERSINC_H
#define QUIBBPLAY_RESAMPLERSINC_H

#include "quibbplay/mixer/SincResamplerDummy.h"

// Ramping and Taps pass straight through to SincResamplerDummy.
template <bool Ramping, int Taps>
class ResamplerSinc : public ChannelMixer::ResamplerBase
{
public:
	bool isRamping() override { return Ramping; }
	bool supportsNoChecking() override { return true; }
	// False, and no addBlockFull is defined here, so callers must use addBlockNoCheck.
	bool supportsFullChecking() override { return false; }
	void addBlockNoCheck(qb_sint32* buffer, ChannelMixer::TMixerChannel* channel, qb_uint32 count) override
	{
		// The flag is read on every block, so the sample width follows the voice's current data.
		// Without the flag, samples are read as signed 8-bit.
		if (channel->loadFlags() & ChannelMixer::TMixerChannel::FLAG_16BIT)
			SincResamplerDummy<Ramping, Taps, qb_sword, 16>::addBlock(buffer, channel, count);
		else
			SincResamplerDummy<Ramping, Taps, qb_sbyte, 8>::addBlock(buffer, channel, count);
	}
};

#endif
