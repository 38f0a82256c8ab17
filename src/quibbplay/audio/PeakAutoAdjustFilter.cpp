/*
 * Folds every buffer into a running maximum of absolute values without changing the samples.
 */
#include "quibbplay/audio/PeakAutoAdjustFilter.h"

void PeakAutoAdjustFilter::mix(qb_sint32* buffer, qb_uint32 frames)
{
	qb_sint64 largest = peak;
	for (qb_uint32 i = 0; i < frames * 2; i++)
	{
		// Widened first, since negating -2^31 overflows 32 bits.
		const qb_sint64 value = buffer[i] < 0 ? -(qb_sint64)buffer[i] : buffer[i];
		if (value > largest)
			largest = value;
	}
	peak = largest > 0x7FFFFFFF ? 0x7FFFFFFF : (qb_sint32)largest;
}
