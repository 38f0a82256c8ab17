/*
 * Saves and restores the sample tool dialogs' last values through a dictionary, driven by one
 * table that pairs each stored key with a member pointer. convertToDictionary walks the table and
 * writes every field as an unsigned integer. restoreFromDictionary walks the dictionary's keys
 * and, for each one, scans the table for the entry with that key, so both directions share one key
 * set. Floats pass through the dictionary's non-lossy conversion both ways.
 */
#include "app/views/SampleEditorControlLastValues.h"

#include "base/UxDictionary.h"
#include "base/UxDictionaryKey.h"
#include "editing/ResamplerHelper.h"

#include <cmath>

namespace
{
	typedef SampleEditorControlLastValues LastValues;

	// A stored field: an integer, a float or a bool member.
	struct Field
	{
		const char* key;
		// Exactly one of these three pointers is set in each FIELDS entry. Both methods test
		// integer, then real, then flag, so the non-null one decides how the value is coded.
		ux_int32 LastValues::*integer;
		float LastValues::*real;
		bool LastValues::*flag;
	};

	// A value the dialogs could not take (a hand-edited file, another
	// program's) reads as not entered, so that the defaults apply.
	float finiteOrNotSet(float value)
	{
		return std::isfinite(value) ? value : LastValues::FLOAT_NOT_SET;
	}

	ux_int32 resamplerOrNotSet(ux_int32 index)
	{
		// A negative index, or one at NUM_RESAMPLERS or above, becomes INT_NOT_SET; for example -1
		// and NUM_RESAMPLERS itself both do.
		return index >= 0 && (ux_uint32)index < ResamplerHelper::NUM_RESAMPLERS ? index : LastValues::INT_NOT_SET;
	}

	// Ten entries, written in this order; restoring matches by key, so the order only affects the
	// order of stores.
	const Field FIELDS[] = {
		{ "newSampleSize", &LastValues::newSampleSize, nullptr, nullptr },
		{ "boostSampleVolume", nullptr, &LastValues::boostSampleVolume, nullptr },
		{ "fadeSampleVolumeStart", nullptr, &LastValues::fadeSampleVolumeStart, nullptr },
		{ "fadeSampleVolumeEnd", nullptr, &LastValues::fadeSampleVolumeEnd, nullptr },
		{ "DCOffset", nullptr, &LastValues::DCOffset, nullptr },
		{ "silenceSize", &LastValues::silenceSize, nullptr, nullptr },
		{ "waveFormVolume", nullptr, &LastValues::waveFormVolume, nullptr },
		{ "waveFormNumPeriods", nullptr, &LastValues::waveFormNumPeriods, nullptr },
		{ "resampleInterpolationType", &LastValues::resampleInterpolationType, nullptr, nullptr },
		{ "adjustFtAndRelnote", nullptr, nullptr, &LastValues::adjustFtAndRelnote },
	};
}

std::unique_ptr<UxDictionary> SampleEditorControlLastValues::convertToDictionary() const
{
	std::unique_ptr<UxDictionary> dictionary(new UxDictionary());
	for (const Field& field : FIELDS)
	{
		ux_uint32 value;
		if (field.integer)
			value = (ux_uint32)(this->*field.integer);
		else if (field.real)
			value = UxDictionary::convertFloatToIntNonLossy(this->*field.real);
		else
			value = (this->*field.flag) ? 1u : 0u;
		dictionary->store(field.key, value);
	}
	return dictionary;
}

void SampleEditorControlLastValues::restoreFromDictionary(UxDictionary& dictionary)
{
	for (UxDictionaryKey* key = dictionary.getFirstKey(); key; key = dictionary.getNextKey())
	{
		for (const Field& field : FIELDS)
		{
			if (key->getKey() != field.key)
				continue;
			// The value is read once as a signed integer and then reinterpreted according to the
			// field's type.
			const ux_int32 value = key->getIntValue();
			if (field.integer)
				this->*field.integer = field.integer == &LastValues::resampleInterpolationType
				                           ? resamplerOrNotSet(value)
				                           : value;
			else if (field.real)
				this->*field.real = finiteOrNotSet(UxDictionary::convertIntToFloatNonLossy((ux_uint32)value));
			else
				this->*field.flag = value != 0;
		}
	}
}
