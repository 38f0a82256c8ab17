/*
 * One state step per draw, bit-cast to a float. A fixed seed set for tests lives in file-level
 * statics that every generator reads.
 */
#include "editing/ToolRandom.h"

#include <cstring>
#include <ctime>

namespace
{
	const qb_uint32 MULTIPLIER = 196314165u;
	const qb_uint32 INCREMENT = 907633515u;
	// The exponent of 2.0: with any mantissa, a float in [2, 4).
	const qb_uint32 EXPONENT_OF_TWO = 0x40000000u;
	const qb_uint32 MANTISSA_SHIFT = 9;
	const float CENTRE = 3.0f;

	bool seedFixed = false;
	qb_uint32 fixedSeed = 0;
}

float ToolRandom::draw()
{
	state = state * MULTIPLIER + INCREMENT;
	// Shifting by 9 leaves the top 23 state bits as the mantissa.
	const qb_uint32 bits = (state >> MANTISSA_SHIFT) | EXPONENT_OF_TWO;
	float value;
	std::memcpy(&value, &bits, sizeof(value));
	// Subtracting 3 maps [2, 4) to [-1, 1), and halving gives [-0.5, 0.5).
	return (value - CENTRE) * 0.5f;
}

qb_uint32 ToolRandom::runSeed()
{
	return seedFixed ? fixedSeed : (qb_uint32)std::time(nullptr);
}

void ToolRandom::fixSeed(bool fixed, qb_uint32 seed)
{
	seedFixed = fixed;
	fixedSeed = seed;
}
