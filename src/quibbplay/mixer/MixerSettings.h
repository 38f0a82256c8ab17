// The numbering of the resampler kinds: the index of the interpolation in
// the user's list times two, plus one when volume ramping is wanted.
#ifndef QUIBBPLAY_MIXERSETTINGS_H
#define QUIBBPLAY_MIXERSETTINGS_H

class MixerSettings
{
public:
	enum ResamplerTypes
	{
		ResamplerNearest = 0,
		ResamplerNearestRamping = 1,
		ResamplerLinear = 2,
		ResamplerLinearRamping = 3,
		ResamplerLagrange = 4,
		ResamplerLagrangeRamping = 5,
		ResamplerSpline = 6,
		ResamplerSplineRamping = 7,
		ResamplerFastSinc = 8,
		ResamplerFastSincRamping = 9,
		ResamplerPreciseSinc = 10,
		ResamplerPreciseSincRamping = 11,
		ResamplerAmiga500 = 12,
		ResamplerAmiga500Ramping = 13,
		ResamplerAmiga500Led = 14,
		ResamplerAmiga500LedRamping = 15,
		ResamplerAmiga1200 = 16,
		ResamplerAmiga1200Ramping = 17,
		ResamplerAmiga1200Led = 18,
		ResamplerAmiga1200LedRamping = 19,
		ResamplerSpare = 20,
		// The channel mixer's value while no resampler is selected.
		ResamplerNone = 21
	};

	// Kinds 0 .. ResamplerTypeCount - 1 can be built.
	static constexpr int ResamplerTypeCount = 21;
};

#endif
