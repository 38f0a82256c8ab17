#include "quibbplay/mixer/ResamplerFactory.h"

#include "quibbplay/mixer/Resampler.h"
#include "quibbplay/mixer/ResamplerSincTableBase.h"

#include <new>

namespace
{
	using ResamplerBlock::LinearInterpolation;
	using ResamplerBlock::NearestInterpolation;

	typedef ChannelMixer::ResamplerBase* (*Create)();

	template <class Kind>
	ChannelMixer::ResamplerBase* create()
	{
		return new (std::nothrow) Kind();
	}

	// The table is ready before any sinc resampler exists; the sinc
	// resamplers themselves are not built yet.
	ChannelMixer::ResamplerBase* prepareSincTable()
	{
		ResamplerSincTableBase<16>::table();
		return nullptr;
	}

	struct Entry
	{
		MixerSettings::ResamplerTypes type;
		Create create;
	};

	// One row a kind; the cubic, sinc, Amiga and spare kinds are not built yet.
	const Entry KINDS[] = {
		{MixerSettings::ResamplerNearest, create<Resampler<NearestInterpolation, false, false>>},
		{MixerSettings::ResamplerNearestRamping, create<Resampler<NearestInterpolation, true, false>>},
		{MixerSettings::ResamplerLinear, create<Resampler<LinearInterpolation, false, false>>},
		{MixerSettings::ResamplerLinearRamping, create<Resampler<LinearInterpolation, true, true>>},
		{MixerSettings::ResamplerFastSinc, prepareSincTable},
		{MixerSettings::ResamplerFastSincRamping, prepareSincTable},
	};
}

ChannelMixer::ResamplerBase* ResamplerFactory::createResampler(MixerSettings::ResamplerTypes type)
{
	for (const Entry& entry : KINDS)
	{
		if (entry.type == type)
			return entry.create();
	}
	return nullptr;
}
