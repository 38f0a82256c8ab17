// The shapes of a band-limited step on the Amiga's output stages: for each
// model, the part of a unit step (131072) not yet heard that many clock
// ticks after the step, 2048 ticks long. Built once, on first need, from a
// model of each machine's output filter: a Kaiser-windowed sinc made
// minimum phase, the machine's one-pole low-pass and, with the LED filter,
// its two-pole Butterworth-like low-pass, integrated into a step.
#ifndef QUIBBPLAY_AMIGASTEPTABLES_H
#define QUIBBPLAY_AMIGASTEPTABLES_H

#include "quibbplay/core/BasicTypes.h"

class AmigaStepTables
{
public:
	static constexpr int TABLE_COUNT = 5;
	static constexpr int TABLE_LENGTH = 2048;
	// The PAL clock the tables count in.
	static constexpr qb_sint32 PAL_CLOCK = 3546895;
	// A unit step.
	static constexpr qb_sint32 UNIT_STEP = 131072;

	// Table 0 Amiga 500, 1 Amiga 500 with the LED filter, 2 Amiga 1200,
	// 3 Amiga 1200 with the LED filter, 4 the windowed sinc alone.
	static const qb_sint32* table(int model);
};

#endif
