/*
 * Stores each parameter in a 32-bit word: integers by conversion, floats by copying their bits, so
 * a float read returns exactly the float stored. Writes to indexes outside the list are ignored.
 */
#include "editing/FilterParameters.h"

#include <cstring>

static_assert(sizeof(float) == sizeof(qb_uint32), "a float parameter shares its word with an integer");

FilterParameters::FilterParameters(qb_sint32 count) : words(count > 0 ? (size_t)count : 0, 0) {}

void FilterParameters::setParameter(qb_sint32 index, qb_sint32 value)
{
	if (holds(index))
		words[(size_t)index] = (qb_uint32)value;
}

void FilterParameters::setParameter(qb_sint32 index, float value)
{
	if (holds(index))
		std::memcpy(&words[(size_t)index], &value, sizeof(value));
}

qb_sint32 FilterParameters::getParameterInt(qb_sint32 index) const
{
	// Reading a float-stored word as an integer gives its bit pattern, not its value.
	return holds(index) ? (qb_sint32)words[(size_t)index] : 0;
}

float FilterParameters::getParameterFloat(qb_sint32 index) const
{
	float value = 0.0f;
	if (holds(index))
		std::memcpy(&value, &words[(size_t)index], sizeof(value));
	return value;
}
