// Resamples one sample to a new C-4 rate by playing it once through a
// private mixer voice and the chosen resampler, so that the result sounds
// as the mixer would play the sample at that rate.
#ifndef TRACKER_EDITING_SAMPLEEDITORRESAMPLER_H
#define TRACKER_EDITING_SAMPLEEDITORRESAMPLER_H

#include "quibbplay/core/BasicTypes.h"

class XModule;
struct TXMSample;

class SampleEditorResampler
{
public:
	// type: an index of the resampler list the user chooses from.
	SampleEditorResampler(XModule& module, TXMSample& sample, unsigned type);
	virtual ~SampleEditorResampler() = default;

	// Replaces the sample's values and length. False, leaving the sample
	// as it was, for a rate that is not positive and finite, a step the
	// mixer cannot take, a result beyond the largest sample, a resampler
	// that cannot be built, or when memory runs out.
	bool resample(float oldRate, float newRate);

private:
	// Values mixed per call of the resampler.
	static constexpr qb_uint32 BLOCK_FRAMES = 64;

	XModule& module;
	TXMSample& sample;
	unsigned type;

	qb_ubyte* makePaddedCopy() const;
};

#endif
