/*
 * Dispatches sample operations to one format class chosen per call. getReadingFormat tries a fresh
 * loader for each output type in turn and returns the first whose identifySample accepts the file.
 * getAccordingLoader turns that type into another new loader, which then receives the call. Loads
 * and saves run inside OutOfMemory::failingWith, so running out of memory reports -7.
 */
#include "quibbplay/samples/SampleLoaderGeneric.h"

#include "quibbplay/core/OutOfMemory.h"
#include "quibbplay/samples/SampleLoaderAIFF.h"
#include "quibbplay/samples/SampleLoaderALL.h"
#include "quibbplay/samples/SampleLoaderIFF.h"
#include "quibbplay/samples/SampleLoaderWAV.h"

SampleLoaderGeneric::SampleLoaderGeneric(const SYSCHAR* fileName, XModule& song) :
	SampleLoaderAbstract(fileName, song)
{
}

// Each loader is new and bound to this object's file name and song; a type outside the four yields
// null, which saveSample reports as -9999.
std::unique_ptr<SampleLoaderAbstract> SampleLoaderGeneric::createLoader(qb_sint32 type) const
{
	switch (type)
	{
		case OutputFiletypeWAV: return std::unique_ptr<SampleLoaderAbstract>(new SampleLoaderWAV(fileName, song));
		case OutputFiletypeIFF: return std::unique_ptr<SampleLoaderAbstract>(new SampleLoaderIFF(fileName, song));
		case OutputFiletypeAIFF: return std::unique_ptr<SampleLoaderAbstract>(new SampleLoaderAIFF(fileName, song));
		case OutputFiletypeRAW: return std::unique_ptr<SampleLoaderAbstract>(new SampleLoaderALL(fileName, song));
		default: return nullptr;
	}
}

// Each candidate lives only for its identifySample call. The first acceptance wins, so a file that
// both the WAV and raw readers take gives 0.
qb_sint32 SampleLoaderGeneric::getReadingFormat() const
{
	// The trial order matches the output types: WAV, IFF, AIFF, raw.
	for (qb_sint32 type = OutputFiletypeWAV; type <= OutputFiletypeRAW; type++)
		if (createLoader(type)->identifySample())
			return type;
	return -1;
}

std::unique_ptr<SampleLoaderAbstract> SampleLoaderGeneric::getAccordingLoader() const
{
	// The file is identified first, and the chosen class is then constructed a second time to do
	// the work.
	const qb_sint32 type = getReadingFormat();
	return type < 0 ? nullptr : createLoader(type);
}

bool SampleLoaderGeneric::identifySample()
{
	return getAccordingLoader() != nullptr;
}

qb_sint32 SampleLoaderGeneric::getNumChannels()
{
	return getAccordingLoader()->getNumChannels();
}

const char* SampleLoaderGeneric::getChannelName(qb_sint32 index)
{
	return getAccordingLoader()->getChannelName(index);
}

qb_sint32 SampleLoaderGeneric::loadSample(qb_sint32 index, qb_sint32 channel)
{
	return OutOfMemory::failingWith(MODULE_LOAD_OUT_OF_MEMORY, [&] {
		std::unique_ptr<SampleLoaderAbstract> loader = getAccordingLoader();
		// The name must be passed on before loading, since the format loader names the sample from
		// its own copy of the pointer.
		loader->setPreferredDefaultName(preferredDefaultName);
		return loader->loadSample(index, channel);
	});
}

qb_sint32 SampleLoaderGeneric::saveSample(const SYSCHAR* fileName, qb_sint32 index, OutputFiletypes type)
{
	// A caller may give a number outside the types: it is read as a number.
	const qb_sint32 kind = type;
	return OutOfMemory::failingWith(MODULE_LOAD_OUT_OF_MEMORY, [&] {
		std::unique_ptr<SampleLoaderAbstract> saver = createLoader(kind);
		if (!saver)
			return RESULT_UNKNOWN_TYPE;
		return saver->saveSample(fileName, index);
	});
}
