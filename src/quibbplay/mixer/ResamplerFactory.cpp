/*
 * Maps each MixerSettings resampler kind to a function that heap-allocates the matching resampler.
 * createResampler scans KINDS in order, calls the creator of the first row whose type matches, and
 * hands ownership to the caller. Most ramping rows pick a template with its ramping flag set,
 * while each Amiga ramping row reuses the class of its plain row. The fast sinc rows touch the
 * shared 16-tap table before building the object.
 */
#include "quibbplay/mixer/ResamplerFactory.h"

#include "quibbplay/mixer/Resampler.h"
#include "quibbplay/mixer/ResamplerAmiga.h"
#include "quibbplay/mixer/ResamplerSinc.h"
#include "quibbplay/mixer/ResamplerSincTable.h"

#include <new>

namespace
{
	using ResamplerBlock::BSplineInterpolation;
	using ResamplerBlock::LagrangeInterpolation;
	using ResamplerBlock::LinearInterpolation;
	using ResamplerBlock::NewtonInterpolation;
	using ResamplerBlock::NearestInterpolation;

	// A creator returns a new resampler, or null if allocation fails.
	typedef ChannelMixer::ResamplerBase* (*Create)();

	template <class Kind>
	ChannelMixer::ResamplerBase* create()
	{
		// With nothrow, a failed allocation yields null instead of throwing, so the factory
		// returns null both for unknown kinds and for out-of-memory.
		return new (std::nothrow) Kind();
	}

	// The fast sinc kinds find their shared table built.
	template <class Kind>
	ChannelMixer::ResamplerBase* createWithTable()
	{
		// Called only for its effect of building the table before the first ResamplerSincTable
		// exists.
		ResamplerSincTableBase<16>::table();
		return create<Kind>();
	}

	struct Entry
	{
		MixerSettings::ResamplerTypes type;
		Create create;
	};

	// One row a kind; the Amiga kinds ignore the ramping bit.
	const Entry KINDS[] = {
		{MixerSettings::ResamplerNearest, create<Resampler<NearestInterpolation, false, false>>},
		{MixerSettings::ResamplerNearestRamping, create<Resampler<NearestInterpolation, true, false>>},
		{MixerSettings::ResamplerLinear, create<Resampler<LinearInterpolation, false, false>>},
		{MixerSettings::ResamplerLinearRamping, create<Resampler<LinearInterpolation, true, true>>},
		{MixerSettings::ResamplerLagrange, create<Resampler<LagrangeInterpolation, false, false>>},
		{MixerSettings::ResamplerLagrangeRamping, create<Resampler<LagrangeInterpolation, true, false>>},
		{MixerSettings::ResamplerSpline, create<Resampler<BSplineInterpolation, false, false>>},
		{MixerSettings::ResamplerSplineRamping, create<Resampler<BSplineInterpolation, true, false>>},
		{MixerSettings::ResamplerFastSinc, createWithTable<ResamplerSincTable<false, 16>>},
		{MixerSettings::ResamplerFastSincRamping, createWithTable<ResamplerSincTable<true, 16>>},
		{MixerSettings::ResamplerPreciseSinc, create<ResamplerSinc<false, 128>>},
		{MixerSettings::ResamplerPreciseSincRamping, create<ResamplerSinc<true, 128>>},
		{MixerSettings::ResamplerAmiga500, create<ResamplerAmiga<0>>},
		{MixerSettings::ResamplerAmiga500Ramping, create<ResamplerAmiga<0>>},
		{MixerSettings::ResamplerAmiga500Led, create<ResamplerAmiga<1>>},
		{MixerSettings::ResamplerAmiga500LedRamping, create<ResamplerAmiga<1>>},
		{MixerSettings::ResamplerAmiga1200, create<ResamplerAmiga<2>>},
		{MixerSettings::ResamplerAmiga1200Ramping, create<ResamplerAmiga<2>>},
		{MixerSettings::ResamplerAmiga1200Led, create<ResamplerAmiga<3>>},
		{MixerSettings::ResamplerAmiga1200LedRamping, create<ResamplerAmiga<3>>},
		{MixerSettings::ResamplerSpare, create<Resampler<NewtonInterpolation, false, false>>},
	};
}

ChannelMixer::ResamplerBase* ResamplerFactory::createResampler(MixerSettings::ResamplerTypes type)
{
	// A linear search over the rows; a duplicated type would resolve to its first row.
	for (const Entry& entry : KINDS)
	{
		if (entry.type == type)
			return entry.create();
	}
	// Any kind without a row, such as a value outside the table.
	return nullptr;
}
