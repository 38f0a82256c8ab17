/*
 * Defines the equaliser's band tables: three bands at 80, 2500 and 12000 Hz, and ten bands whose
 * centres double from 31.25 to 16000 Hz, each with its bandwidth in Hz at the same index.
 */
#include "editing/EQConstants.h"

const float EQConstants::EQ3bands[EQ3_BANDS] = {80.0f, 2500.0f, 12000.0f};
const float EQConstants::EQ3bandwidths[EQ3_BANDS] = {625.0f, 1250.0f, 2500.0f};
const float EQConstants::EQ10bands[EQ10_BANDS] = {31.25f, 62.5f, 125.0f, 250.0f, 500.0f, 1000.0f, 2000.0f, 4000.0f,
	8000.0f, 16000.0f};
const float EQConstants::EQ10bandwidths[EQ10_BANDS] = {5.86f, 14.061f, 32.8125f, 75.0f, 168.75f, 375.0f, 825.0f,
	1500.0f, 1800.0001f, 3000.0f};
