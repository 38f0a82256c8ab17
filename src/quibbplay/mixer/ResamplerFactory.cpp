#include "quibbplay/mixer/ResamplerFactory.h"

#include "quibbplay/mixer/ResamplerLerp.h"
#include "quibbplay/mixer/ResamplerLerpRampFilter.h"
#include "quibbplay/mixer/ResamplerSimple.h"
#include "quibbplay/mixer/ResamplerSimpleRamp.h"
#include "quibbplay/mixer/ResamplerSincTableBase.h"

#include <new>

ChannelMixer::ResamplerBase* ResamplerFactory::createResampler(MixerSettings::ResamplerTypes type)
{
	switch ((qb_uint32)type)
	{
		case MixerSettings::ResamplerNearest:
			return new (std::nothrow) ResamplerSimple();
		case MixerSettings::ResamplerNearestRamping:
			return new (std::nothrow) ResamplerSimpleRamp();
		case MixerSettings::ResamplerLinear:
			return new (std::nothrow) ResamplerLerp();
		case MixerSettings::ResamplerLinearRamping:
			return new (std::nothrow) ResamplerLerpRampFilter();
		case MixerSettings::ResamplerFastSinc:
		case MixerSettings::ResamplerFastSincRamping:
			// The table is ready before any sinc resampler exists; the sinc
			// resamplers themselves are not built yet.
			ResamplerSincTableBase<16>::table();
			return nullptr;
		default:
			// The cubic, sinc, Amiga and spare kinds are not built yet.
			return nullptr;
	}
}
