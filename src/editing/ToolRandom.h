// The random numbers of the noise generators: a 32-bit linear congruential
// state whose top 23 bits become the mantissa of a float in [2, 4), moved
// to [-0.5, 0.5).
#ifndef TRACKER_EDITING_TOOLRANDOM_H
#define TRACKER_EDITING_TOOLRANDOM_H

#include "quibbplay/core/BasicTypes.h"

class ToolRandom
{
public:
	explicit ToolRandom(qb_uint32 seed) : state(seed) {}

	// Advances the state, then draws from it.
	float draw();

	// The seed of each noise run: the time in seconds, unless a test fixed it.
	static qb_uint32 runSeed();
	// For tests: every run seeds with `seed` while `fixed` is set.
	static void fixSeed(bool fixed, qb_uint32 seed = 0);

private:
	qb_uint32 state;
};

#endif
