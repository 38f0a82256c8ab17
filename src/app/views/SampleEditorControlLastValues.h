// The values last entered in the sample tool dialogs, kept by the sample
// view and stored as one nested setting. The markers mean "not entered
// yet"; floats travel as the integers of their bit patterns so that they
// come back exactly.
#ifndef TRACKER_SAMPLEEDITORCONTROLLASTVALUES_H
#define TRACKER_SAMPLEEDITORCONTROLLASTVALUES_H

#include "base/UxTypes.h"

#include <memory>

class UxDictionary;

struct SampleEditorControlLastValues
{
	static constexpr ux_int32 INT_NOT_SET = -12345678;
	static constexpr float FLOAT_NOT_SET = -12345678.0f;
	static constexpr int NUM_THREE_BAND_VALUES = 3;
	static constexpr int NUM_TEN_BAND_VALUES = 10;

	ux_int32 newSampleSize = INT_NOT_SET;
	float boostSampleVolume = FLOAT_NOT_SET;
	float fadeSampleVolumeStart = FLOAT_NOT_SET;
	float fadeSampleVolumeEnd = FLOAT_NOT_SET;
	float DCOffset = FLOAT_NOT_SET;
	ux_int32 silenceSize = INT_NOT_SET;
	float waveFormVolume = FLOAT_NOT_SET;
	float waveFormNumPeriods = FLOAT_NOT_SET;
	// The equalisers' values are kept for the session only.
	bool hasEQ3BandValues = false;
	float EQ3BandValues[NUM_THREE_BAND_VALUES] = {};
	bool hasEQ10BandValues = false;
	float EQ10BandValues[NUM_TEN_BAND_VALUES] = {};
	ux_int32 resampleInterpolationType = INT_NOT_SET;
	bool adjustFtAndRelnote = true;

	// The ten stored fields in order.
	std::unique_ptr<UxDictionary> convertToDictionary() const;
	// Known keys set their fields; unknown keys are ignored and fields
	// without a key keep their values. A float that is not finite and a
	// resampler index that names no resampler read as not entered.
	void restoreFromDictionary(UxDictionary& dictionary);
};

#endif
