// The one sample-file class the editing core talks to. Every operation
// picks the format class anew: WAV, then IFF, then AIFF, then raw data
// (which takes any file), and hands the call on to the first that reads the
// file.
#ifndef QUIBBPLAY_SAMPLELOADERGENERIC_H
#define QUIBBPLAY_SAMPLELOADERGENERIC_H

#include "quibbplay/samples/SampleLoaderAbstract.h"

#include <memory>

class SampleLoaderGeneric : public SampleLoaderAbstract
{
public:
	enum OutputFiletypes
	{
		OutputFiletypeWAV = 0,
		OutputFiletypeIFF = 1,
		OutputFiletypeAIFF = 2,
		OutputFiletypeRAW = 3
	};

	// Result of saveSample for a type outside OutputFiletypes.
	static constexpr qb_sint32 RESULT_UNKNOWN_TYPE = -9999;

	SampleLoaderGeneric(const SYSCHAR* fileName, XModule& song);

	// Always true: raw data take any file.
	bool identifySample() override;
	// The format (OutputFiletypes) whose class reads the file; -1 when
	// none does. Callers that must not take just any file as a sample ask
	// whether only the raw reader would.
	qb_sint32 getReadingFormat() const;
	qb_sint32 getNumChannels() override;
	const char* getChannelName(qb_sint32 index) override;
	qb_sint32 loadSample(qb_sint32 index, qb_sint32 channel) override;

	// Writes sample `index` in the given format; -9999 for an unknown type,
	// -7 when memory runs out.
	qb_sint32 saveSample(const SYSCHAR* fileName, qb_sint32 index, OutputFiletypes type);
	using SampleLoaderAbstract::saveSample;

private:
	// The first format class that reads the file.
	std::unique_ptr<SampleLoaderAbstract> getAccordingLoader() const;
	std::unique_ptr<SampleLoaderAbstract> createLoader(qb_sint32 type) const;
};

#endif
