/*
 * Maps a resampler menu index to its display name and to a mixer resampler. Names come straight
 * from a table in menu order. The resampler is built by the factory from the non-ramping type of
 * the index.
 */
#include "editing/ResamplerHelper.h"

#include "quibbplay/mixer/ResamplerFactory.h"

namespace
{
struct ResamplerNames
{
	const char* longName;
	const char* shortName;
};

// One entry per menu index, in menu order; the size ties the table to NUM_RESAMPLERS.
const ResamplerNames NAMES[ResamplerHelper::NUM_RESAMPLERS] = {
	{"No interpolation", "None"},
	{"Linear interpolation", "Linear"},
	{"Cubic Lagrange", "Lagrange"},
	{"Cubic Spline", "Spline"},
	{"Fast Sinc", "Fast Sinc"},
	{"Precise Sinc", "Precise Sinc"},
	{"Amiga 500", "A500"},
	{"Amiga 500 LED", "A500LED"},
	{"Amiga 1200", "A1200"},
	{"Amiga 1200 LED", "A1200LED"},
};
}

const char* ResamplerHelper::getResamplerName(unsigned index, bool shortName)
{
	if (index >= NUM_RESAMPLERS)
		return nullptr;
	return shortName ? NAMES[index].shortName : NAMES[index].longName;
}

ChannelMixer::ResamplerBase* ResamplerHelper::createResamplerFromIndex(unsigned index)
{
	if (index >= NUM_RESAMPLERS)
		return nullptr;
	// The type is index × 2, so index 3 asks the factory for type 6.
	return ResamplerFactory::createResampler((MixerSettings::ResamplerTypes)getResamplerType(index, false));
}
